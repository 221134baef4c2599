// A grey button for secondary choices.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.PrimaryButton {
    backgroundColor: Gui.Theme.palette.lightGrayBaseColor
    buttonHoveredColor: Gui.Theme.palette.grayBaseColor
    buttonPressedColor: Gui.Theme.palette.lightDarkGrayBaseColor
    textColor: Gui.Theme.palette.textColor
    textDisabledColor: Gui.Theme.palette.textColor
    textDisabledOpacity: Gui.Theme.palette.disabledOpacity
}
