// A button without a fill, text in the link colour.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.PrimaryButton {
    backgroundColor: "transparent"
    buttonHoveredColor: Gui.Theme.palette.listHoveredColor
    buttonPressedColor: Gui.Theme.palette.listPressedColor
    textColor: Gui.Theme.palette.linkColor
    textDisabledColor: textColor
    textDisabledOpacity: Gui.Theme.palette.disabledOpacity
    textPressedOpacity: Gui.Theme.palette.iconOpacity
}
