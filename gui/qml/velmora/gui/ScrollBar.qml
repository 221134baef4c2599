// A classic scroll bar with arrow buttons at both ends, for a flickable.
import QtQuick

Item {
    id: root
    property Flickable flickable: null
    property int handleSize: 20
    readonly property int __border: 1
    readonly property real __range: flickable ? Math.max(0, flickable.contentHeight - flickable.height) : 0
    readonly property real __maxHandle: Math.max(0, groove.height - handle.height)

    function scrollDown() {
        if (flickable)
            flickable.contentY = Math.min(flickable.contentY + flickable.height / 4, __range)
    }
    function scrollUp() {
        if (flickable)
            flickable.contentY = Math.max(flickable.contentY - flickable.height / 4, 0)
    }

    width: handleSize + 2 * (__border + 1)
    visible: !!flickable && flickable.visibleArea.heightRatio < 1
    anchors.top: flickable ? flickable.top : undefined
    anchors.right: flickable ? flickable.right : undefined
    anchors.bottom: flickable ? flickable.bottom : undefined
    anchors.margins: 1

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: Qt.rgba(0.5, 0.5, 0.5, 0.85)
        border.width: root.__border
        border.color: "darkgrey"
        MouseArea { anchors.fill: parent }
    }

    component ArrowButton: Rectangle {
        id: button
        signal activated()
        property bool flipped: false
        x: root.__border + 1
        width: root.handleSize
        height: width
        color: "transparent"
        Text {
            anchors.centerIn: parent
            text: "V"
            rotation: button.flipped ? 180 : 0
            color: buttonArea.pressed ? "blue" : "black"
        }
        MouseArea { id: buttonArea; anchors.fill: parent; onClicked: button.activated() }
    }

    ArrowButton { id: upButton; y: root.__border + 1; flipped: true; onActivated: root.scrollUp() }
    ArrowButton { id: downButton; y: root.height - height - root.__border - 1; onActivated: root.scrollDown() }

    Item {
        id: groove
        x: root.__border + 1
        y: upButton.y + upButton.height + 1
        width: root.handleSize
        height: Math.max(0, downButton.y - 1 - y)

        MouseArea {
            anchors.fill: parent
            onClicked: function(mouse) {
                if (root.flickable && groove.height > 0)
                    root.flickable.contentY = mouse.y / groove.height * root.__range
            }
        }

        Rectangle {
            id: handle
            width: parent.width
            height: root.flickable ? Math.max(20, root.flickable.visibleArea.heightRatio * groove.height) : 20
            color: handleArea.pressed ? "blue" : "black"
            opacity: root.flickable && root.flickable.moving ? 0.65 : 0.35
            Behavior on opacity { NumberAnimation { duration: 150 } }

            Binding on y {
                when: !handleArea.drag.active && !handleArea.pressed
                value: root.__range > 0 ? root.flickable.contentY * root.__maxHandle / root.__range : 0
            }
            onYChanged: {
                if ((handleArea.drag.active || handleArea.pressed) && root.__maxHandle > 0)
                    root.flickable.contentY = y * root.__range / root.__maxHandle
            }
            MouseArea {
                id: handleArea
                anchors.fill: parent
                drag.target: handle
                drag.axis: Drag.YAxis
                drag.minimumY: 0
                drag.maximumY: root.__maxHandle
            }
        }
    }
}
