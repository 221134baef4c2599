// An entry of a side bar: icon and title; the selected one keeps its pressed colour.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.Button {
    id: root
    property bool isSelected: false
    property color textColor: Gui.Theme.palette.textColor
    property color buttonPressedColor: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.listPressedColor : Gui.Theme.palette.grayFixedBaseColor
    property color buttonHoveredColor: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.listHoveredColor : Gui.Theme.palette.grayFixedBaseColorWithAlpha
    property bool clickable: !isSelected
    property real textPressedOpacity: 1
    property url iconSource
    property string title: ""
    property real __contentOpacity: 1

    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    font.weight: isSelected ? Font.DemiBold : Font.Normal
    hoverEnabled: true

    contentItem: Row {
        spacing: 12
        leftPadding: 8
        Gui.ColoredImage {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            source: root.iconSource
            visible: status === Image.Ready
            color: root.textColor
            opacity: root.__contentOpacity
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: root.availableWidth - (icon.visible ? icon.width + 12 : 0) - 8
            text: root.title
            font: root.font
            color: root.textColor
            elide: Text.ElideRight
            opacity: root.__contentOpacity
        }
        HoverHandler { cursorShape: root.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }
    background: Rectangle {
        id: background
        radius: 2
        color: root.isSelected ? root.buttonPressedColor : "transparent"
    }

    states: [
        State { name: "DisabledState"; when: !root.enabled
            PropertyChanges { target: icon; opacity: Gui.Theme.palette.disabledOpacity } },
        State { name: "PressedState"; when: root.pressed
            PropertyChanges { target: background; color: root.buttonPressedColor }
            PropertyChanges { target: root; __contentOpacity: root.textPressedOpacity } },
        State { name: "HoveredState"; when: root.clickable && (root.hovered || root.visualFocus)
            PropertyChanges { target: background; color: root.buttonHoveredColor } }
    ]
}
