// The family theme: its palette and the control text metrics with four extra sizes.
import QtQml
import velmora.gui 1.0 as Gui

QtObject {
    property Palette palette: Palette {}
    property Gui.TextMetrics textMetrics: Gui.TextMetrics {
        property int titlePixelSize: pixelSize + 2 + pixelSizeCorrection
        property int smallPixelSize: pixelSize - 3 + pixelSizeCorrection
        property int statusPixelSize: pixelSize - (isMac ? 4 : 2)
        property int smallerPixelSize: pixelSize - 4 + pixelSizeCorrection
    }
}
