// Nesko text button: mixed case, normal weight, third heading size.
import QtQuick
import velmora.gui 1.1 as Gui

Gui.TextButton {
    uppercase: false
    font.weight: Font.Normal
    font.pixelSize: Gui.Theme.textMetrics.h3PixelSize
    lineHeightMode: Text.FixedHeight
    lineHeight: Gui.Theme.textMetrics.h3LineHeight
}
