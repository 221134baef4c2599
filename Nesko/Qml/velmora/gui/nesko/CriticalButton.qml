// A secondary button whose text warns of a destructive choice.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.SecondaryButton {
    textColor: Gui.Theme.palette.errorColor
}
