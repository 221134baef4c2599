// A scrolling page: its children scroll vertically with a Nesko scroll bar and fade out at the bottom.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

FocusScope {
    id: root
    default property alias content: pageArea.data
    property bool interactive: true
    readonly property alias flickable: flickableItem
    property alias scrollVisible: scrollBar.visible

    implicitWidth: 600
    implicitHeight: flickableItem.contentHeight

    function positionViewAtBeginning() {
        flickableItem.contentX = 0
        flickableItem.contentY = 0
    }

    Flickable {
        id: flickableItem
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height && root.interactive
        contentHeight: pageArea.childrenRect.height + 16
        contentWidth: width

        MouseArea {
            id: pageArea
            width: flickableItem.width
            height: flickableItem.contentHeight
            preventStealing: true
            onClicked: flickableItem.forceActiveFocus()
        }
        ScrollBar.vertical: NeskoGui.ScrollBar { id: scrollBar }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: scrollBar.visibleWidth
        height: 60
        radius: 4
        gradient: Gradient {
            GradientStop { position: 0.48; color: "transparent" }
            GradientStop { position: 1; color: Gui.Theme.palette.lightBaseColor }
        }
    }
}
