// The application's control panel: the library's panel as it stands.
import QtQuick
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.ControlPanel {
}
