// The icon button of version 1.1: theme colours, a tooltip, and an image that shows its own pixels
// in any state whose colour is transparent.
import QtQuick
import QtQuick.Window
import velmora.gui 1.0 as Gui

Item {
    id: root
    property alias iconSource: icon.source
    property alias iconWidth: icon.width
    property alias iconHeight: icon.height
    property alias iconSourceWidth: icon.sourceSize.width
    property alias iconSourceHeight: icon.sourceSize.height
    property real iconRotation: 0
    property alias cursorShape: mouseArea.cursorShape
    property color normalColor: Gui.Theme.palette.textSecondaryColor
    property color hoveredColor: Gui.Theme.palette.textColor
    property color pressedColor: Gui.Theme.palette.textColor
    property alias propagateComposedEvents: mouseArea.propagateComposedEvents
    readonly property alias containsMouse: mouseArea.containsMouse
    readonly property alias containsPress: mouseArea.containsPress
    property string tooltipText: ""
    property int tooltipAlign: Qt.AlignHCenter
    property int tooltipVAlign: 0
    signal clicked(var mouse)

    function showTooltip() {
        if (typeof windowTooltip !== "undefined" && windowTooltip && tooltipText !== "")
            windowTooltip.showTooltip(tooltipText, root, tooltipAlign, tooltipVAlign)
    }
    function hideTooltip() {
        if (typeof windowTooltip !== "undefined" && windowTooltip)
            windowTooltip.hideTooltip()
    }
    function __transparent(c) { return c.a === 0 }

    implicitWidth: icon.width
    implicitHeight: icon.height

    Image {
        id: icon
        anchors.centerIn: parent
        rotation: root.iconRotation
        visible: root.state === "OriginalImageState"
    }

    // The icon in the current colour, made from the ready icon at its size on this screen.
    Image {
        id: overlay
        property color paint: root.normalColor
        anchors.fill: icon
        rotation: root.iconRotation
        asynchronous: false
        source: icon.status === Image.Ready ? Gui.RecoloredImages.url(paint, icon.source, Screen.devicePixelRatio) : ""
        sourceSize: Qt.size(icon.implicitWidth, icon.implicitHeight)
        opacity: paint.a
        visible: root.state !== "OriginalImageState"
    }

    states: [
        State {
            name: "DisabledState"
            when: !root.enabled
            PropertyChanges { target: root; opacity: Gui.Theme.palette.disabledOpacity }
            PropertyChanges { target: overlay; paint: root.normalColor }
        },
        State {
            name: "OriginalImageState"
            when: (root.containsPress && root.__transparent(root.pressedColor))
                  || (root.containsMouse && !root.containsPress && root.__transparent(root.hoveredColor))
                  || (!root.containsPress && !root.containsMouse && root.__transparent(root.normalColor))
            PropertyChanges { target: overlay; opacity: 1 }
        },
        State {
            name: "ColorOverrideState"
            when: !root.containsPress && !root.containsMouse
            PropertyChanges { target: overlay; paint: root.normalColor }
        },
        State {
            name: "ContainsPressState"
            when: root.containsPress
            PropertyChanges { target: overlay; paint: root.pressedColor }
        },
        State {
            name: "ContainsMouseState"
            when: root.containsMouse
            PropertyChanges { target: overlay; paint: root.hoveredColor }
        }
    ]

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onEntered: root.showTooltip()
        onExited: root.hideTooltip()
        onCanceled: root.hideTooltip()
        onPressed: root.hideTooltip()
        onClicked: function(mouse) {
            root.forceActiveFocus()
            root.clicked(mouse)
            mouse.accepted = !propagateComposedEvents
        }
    }
}
