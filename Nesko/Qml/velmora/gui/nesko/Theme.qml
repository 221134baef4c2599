// The Nesko theme, made once per window as its "themeContext": the Nesko palette and metrics with a
// base size of 8 pixels on every system.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

QtObject {
    property NeskoGui.Palette palette: NeskoGui.Palette {}
    property Gui.TextMetrics textMetrics: Gui.TextMetrics {
        pixelSize: 8
        property int titlePixelSize: pixelSize + 2 + pixelSizeCorrection
        property int smallPixelSize: pixelSize - 3 + pixelSizeCorrection
        property int statusPixelSize: Qt.platform.os === "osx" ? pixelSize - 4 : pixelSize - 2
        property int smallerPixelSize: pixelSize - 4 + pixelSizeCorrection
    }
}
