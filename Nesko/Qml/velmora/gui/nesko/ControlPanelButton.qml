// The wide button of the control panel: an icon in the text colour, then the elided text.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.Button {
    id: root
    property url imageSource
    property int radius: 4
    property color backgroundColor: Gui.Theme.palette.controlPanelPlaceholderColor
    property color textColor: Gui.Theme.palette.textColor
    property color textDisabledColor: Gui.Theme.palette.textColor
    property color buttonPressedColor: Gui.Theme.palette.lightDarkGrayBaseColor
    property color buttonHoveredColor: Gui.Theme.palette.grayBaseColor
    property real textDisabledOpacity: Gui.Theme.palette.disabledOpacity
    property real textPressedOpacity: 1

    implicitWidth: 348
    implicitHeight: 40
    leftPadding: 12
    rightPadding: 12
    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    hoverEnabled: Qt.styleHints.useHoverEffects
    Layout.fillWidth: true

    background: Rectangle {
        radius: root.radius
        color: root.pressed ? root.buttonPressedColor : root.hovered || root.visualFocus ? root.buttonHoveredColor : root.backgroundColor
    }

    contentItem: RowLayout {
        spacing: 12
        opacity: !root.enabled ? root.textDisabledOpacity : root.pressed ? root.textPressedOpacity : 1
        Gui.ColoredImage {
            source: root.imageSource
            visible: status === Image.Ready
            color: root.enabled ? root.textColor : root.textDisabledColor
        }
        Text {
            Layout.fillWidth: true
            text: root.text
            font: root.font
            color: root.enabled ? root.textColor : root.textDisabledColor
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.PointingHandCursor
    }
}
