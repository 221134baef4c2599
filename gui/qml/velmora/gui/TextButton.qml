// A text button with optional icons on either side, drawn as underlined text.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.0 as Gui

T.Button {
    id: root
    property url iconSource
    property url rightIconSource
    property color color: Gui.Theme.palette.textSecondaryColor
    property color hoveredColor: Gui.Theme.palette.textColor
    property color pressedColor: Gui.Theme.palette.textColor
    property bool uppercase: true
    property alias lineHeight: label.lineHeight
    property alias lineHeightMode: label.lineHeightMode
    readonly property bool containsMouse: hovered
    property real disabledOpacity: Gui.Theme.palette.disabledOpacity
    property string tooltipText: ""
    property int tooltipAlign: Qt.AlignHCenter
    property int tooltipVAlign: 0
    property color __currentColor: color

    hoverEnabled: true
    font.letterSpacing: uppercase ? 0.6 : 0.5
    font.pixelSize: uppercase ? Gui.Theme.textMetrics.h4PixelSize : Gui.Theme.textMetrics.pixelSize
    font.capitalization: uppercase ? Font.AllUppercase : Font.MixedCase
    font.weight: Gui.Theme.textMetrics.fontWeightMedium
    font.underline: true

    implicitWidth: label.implicitWidth + (leftIcon.status === Image.Ready ? leftIcon.implicitWidth : 0)
                   + (rightIcon.status === Image.Ready ? rightIcon.implicitWidth : 0)
    implicitHeight: Math.max(leftIcon.status === Image.Ready ? leftIcon.implicitHeight : 0, label.implicitHeight)

    onHoveredChanged: {
        if (typeof windowTooltip === "undefined" || !windowTooltip)
            return
        if (hovered && tooltipText !== "")
            windowTooltip.showTooltip(tooltipText, root, tooltipAlign, tooltipVAlign)
        else if (!hovered)
            windowTooltip.hideTooltip()
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            Gui.ColoredImage {
                id: leftIcon
                anchors.verticalCenter: parent.verticalCenter
                source: root.iconSource
                color: root.__currentColor
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: root.font
                color: root.__currentColor
            }
            Gui.ColoredImage {
                id: rightIcon
                anchors.verticalCenter: parent.verticalCenter
                source: root.rightIconSource
                color: root.__currentColor
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    states: [
        State { name: "DisabledState"; when: !root.enabled
            PropertyChanges { target: row; opacity: root.disabledOpacity } },
        State { name: "PressedState"; when: root.pressed
            PropertyChanges { target: root; __currentColor: root.pressedColor } },
        State { name: "HoveredState"; when: root.hovered
            PropertyChanges { target: root; __currentColor: root.hoveredColor } }
    ]
}
