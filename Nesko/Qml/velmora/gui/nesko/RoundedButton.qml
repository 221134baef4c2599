// A primary button with fully rounded ends.
import QtQuick
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.PrimaryButton {
    radius: height / 2
}
