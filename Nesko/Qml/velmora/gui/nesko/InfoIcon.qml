// A small round "i" button.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.IconButton {
    implicitWidth: 20
    implicitHeight: 20
    iconSource: "qrc:/image/info.png"
    normalColor: Gui.Theme.palette.textSecondaryColor
    hoveredColor: Gui.Theme.palette.textColor
    pressedColor: Gui.Theme.palette.textColor
    color: Gui.Theme.palette.iconBackgroundColor
    backgroundHoveredColor: Gui.Theme.palette.iconBackgroundHoveredColor
    backgroundPressedColor: Gui.Theme.palette.lightDarkGrayBaseColor
}
