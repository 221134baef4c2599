// A switch with a picture on its knob.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.Switch {
    id: root
    property url imageSource
    property string tooltipText: ""
    property int tooltipAlign: Qt.AlignHCenter
    property int tooltipVAlign: Qt.AlignBottom
    readonly property real disabledIndicatorOpacity: 0.4
    readonly property real disabledImageOpacity: 0.25
    readonly property var __palette: Gui.Theme.palette
    readonly property bool __dark: __palette.darkTheme

    implicitWidth: 48
    implicitHeight: 24
    padding: 0
    hoverEnabled: true

    function __tooltip() { return typeof windowTooltip !== "undefined" ? windowTooltip : null }
    onPressed: { const t = __tooltip(); if (t) t.hideTooltip() }
    onHoveredChanged: {
        const t = __tooltip()
        if (!t) return
        if (hovered && tooltipText !== "") t.showTooltip(tooltipText, root, tooltipAlign, tooltipVAlign)
        else if (!hovered) t.hideTooltip()
    }

    indicator: Rectangle {
        width: root.width
        height: root.height
        radius: height / 2
        color: root.checked && root.enabled ? root.__palette.primaryColor
             : root.__dark ? root.__palette.darkThemeSwitchBackgroundColor : root.__palette.grayBaseColor
        Behavior on color { ColorAnimation { duration: 150 } }
        Rectangle {
            id: knob
            width: 20
            height: 20
            radius: 10
            anchors.verticalCenter: parent.verticalCenter
            x: root.checked ? parent.width - width - 2 : 2
            color: "white"
            opacity: !root.enabled && root.__dark ? root.disabledIndicatorOpacity : 1
            Behavior on x { NumberAnimation { duration: 150 } }
            Gui.Shadow {
                z: -1
                anchors.fill: parent
                visible: root.enabled
                cornerRadius: parent.radius
                color: Qt.rgba(0, 0, 0, 0.1)
                verticalOffset: 2
                radius: 5
            }
        }
        Gui.ColoredImage {
            anchors.centerIn: knob
            source: root.imageSource
            opacity: !root.enabled && !root.__dark ? root.disabledImageOpacity : 1
            color: root.checked
                   ? (root.enabled ? root.__palette.primaryColor : root.__dark ? root.__palette.whiteBaseColor : root.__palette.mediumGrayBaseColor)
                   : (!root.enabled && root.__dark ? root.__palette.whiteBaseColor : root.__palette.mediumGrayBaseColor)
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    contentItem: Item {}
}
