// A button drawn as a link, underlined while hovered, focused or pressed.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.Button {
    id: root
    property url iconSource
    property color color: Gui.Theme.palette.linkColor
    property alias elide: label.elide
    property alias textFormat: label.textFormat
    property alias wrapMode: label.wrapMode
    property alias lineHeightMode: label.lineHeightMode
    property alias lineHeight: label.lineHeight
    property Component labelLayerEffect: null
    property color pressedColor: Gui.Theme.palette.linkPressedColor
    property int iconTextSpacing: 12
    property real disabledOpacity: Gui.Theme.palette.disabledOpacity
    property string tooltipText: ""
    property color __textColor: color
    property bool __underline: false

    function showTooltip() {
        if (typeof windowTooltip !== "undefined" && windowTooltip && tooltipText !== "")
            windowTooltip.showTooltip(tooltipText, root)
    }
    function hideTooltip() {
        if (typeof windowTooltip !== "undefined" && windowTooltip)
            windowTooltip.hideTooltip()
    }

    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    hoverEnabled: true
    padding: 0
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    onHoveredChanged: hovered ? showTooltip() : hideTooltip()

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: icon.visible ? root.iconTextSpacing : 0
            Gui.ColoredImage {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                source: root.iconSource
                visible: status === Image.Ready
                color: root.__textColor
            }
            Text {
                id: label
                text: root.text
                font: root.font
                elide: Text.ElideRight
                color: root.__textColor
                layer.enabled: root.labelLayerEffect !== null
                layer.effect: root.labelLayerEffect
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: root.__textColor
                    opacity: 0.5
                    visible: root.__underline
                }
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    states: [
        State { name: "DisabledState"; when: !root.enabled
            PropertyChanges { target: root; opacity: root.disabledOpacity; __textColor: Gui.Theme.palette.mediumGrayBaseColor } },
        State { name: "PressedState"; when: root.pressed
            PropertyChanges { target: root; __underline: true; __textColor: root.pressedColor } },
        State { name: "HoveredState"; when: root.hovered || root.visualFocus
            PropertyChanges { target: root; __underline: true } }
    ]
}
