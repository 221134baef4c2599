// A 56-pixel round button with an icon, lifted by a shadow in the light theme.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.PrimaryButton {
    id: root
    readonly property bool __dark: Gui.Theme.palette.darkTheme
    readonly property color __fill: __dark ? Gui.Theme.palette.darkThemeShadowButtonColor : Gui.Theme.palette.lightBaseColor

    implicitWidth: 56
    implicitHeight: 56
    radius: 28
    textColor: __dark ? (pressed ? Gui.Theme.palette.grayFixedBaseColorWithAlpha
                                 : hovered ? Gui.Theme.palette.grayFixedBaseColor : Gui.Theme.palette.whiteBaseColor)
                      : (hovered ? Gui.Theme.palette.alternateTextColorWithAlpha : Gui.Theme.palette.textColor)
    textDisabledOpacity: Gui.Theme.palette.disabledOpacity
    iconOpacity: pressed ? Gui.Theme.palette.iconOpacity : 1
    backgroundColor: __fill
    buttonHoveredColor: __fill
    buttonPressedColor: __fill

    background: Rectangle {
        radius: root.radius
        color: root.enabled ? root.__fill : Gui.Theme.palette.disabledColor
        border.color: root.borderColor
        border.width: root.borderWidth
        Gui.Shadow {
            z: -1
            anchors.fill: parent
            visible: root.enabled && !root.__dark
            cornerRadius: parent.radius
            color: Qt.rgba(0, 0, 0, 0.13)
            verticalOffset: root.hovered && !root.pressed ? 4 : 2
            radius: root.hovered && !root.pressed ? 8 : 4
        }
    }
}
