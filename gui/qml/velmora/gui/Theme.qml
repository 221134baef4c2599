// The theme every control reads its colours and sizes from. A window's "themeContext" object, when
// published, replaces the built-in palette and metrics once, at creation.
pragma Singleton
import QtQuick
import velmora.gui 1.0 as Gui

QtObject {
    property Gui.Palette palette: Gui.Palette {}
    property Gui.TextMetrics textMetrics: Gui.TextMetrics {}

    Component.onCompleted: {
        if (typeof themeContext !== "undefined" && themeContext) {
            palette = themeContext.palette
            textMetrics = themeContext.textMetrics
        }
    }
}
