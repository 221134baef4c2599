// The product theme, every window's "themeContext": the Nesko theme with the product's primary
// colour and the background of the comparison screens.
import QtQuick
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.Theme {
    palette: NeskoGui.Palette {
        primaryColor: "#3F66FF"
        readonly property color grayBackgroundColor: "#C4C4C4"
    }
}
