// A light button lifted by a shadow (a plain dark fill in the dark theme).
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.PrimaryButton {
    id: root
    property color coloredBackgroundColor: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.darkThemeShadowButtonColor
                                                                        : Gui.Theme.palette.lightBaseColor
    readonly property bool __dark: Gui.Theme.palette.darkTheme
    readonly property bool __tabFocus: activeFocus && (focusReason === Qt.TabFocusReason || focusReason === Qt.BacktabFocusReason)

    textColor: __dark ? (pressed ? Gui.Theme.palette.grayFixedBaseColorWithAlpha
                                 : hovered || __tabFocus ? Gui.Theme.palette.grayFixedBaseColor : Gui.Theme.palette.whiteBaseColor)
                      : (hovered || __tabFocus ? Gui.Theme.palette.alternateTextColorWithAlpha : Gui.Theme.palette.textColor)
    textDisabledColor: Gui.Theme.palette.textColor
    textDisabledOpacity: Gui.Theme.palette.disabledOpacity
    backgroundColor: coloredBackgroundColor
    buttonHoveredColor: coloredBackgroundColor
    buttonPressedColor: coloredBackgroundColor

    background: Rectangle {
        radius: root.radius
        color: root.enabled ? root.coloredBackgroundColor : Gui.Theme.palette.disabledColor
        Gui.Shadow {
            z: -1
            anchors.fill: parent
            visible: root.enabled && !root.__dark
            cornerRadius: parent.radius
            color: root.pressed ? Qt.rgba(0, 0, 0, 0.1) : Qt.rgba(0, 0, 0, 0.13)
            verticalOffset: root.pressed ? 0.3 : 2
            radius: root.pressed ? 0.9 : 4
        }
    }
}
