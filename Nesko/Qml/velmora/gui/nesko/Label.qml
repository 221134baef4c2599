// Nesko text: the second heading size, a line height fixed by the pixel size, link colour, and a
// pointing hand over links.
import QtQuick
import velmora.gui 1.1 as Gui

Gui.Label {
    id: root
    readonly property var __metrics: Gui.Theme.textMetrics

    font.pixelSize: __metrics.h2PixelSize
    lineHeightMode: Text.FixedHeight
    lineHeight: {
        const size = font.pixelSize
        if (size === __metrics.h0PixelSize) return __metrics.h0LineHeight
        if (size === __metrics.h1PixelSize) return __metrics.h1LineHeight
        if (size === __metrics.h2PixelSize) return __metrics.h2LineHeight
        if (size === __metrics.h3PixelSize) return __metrics.h3LineHeight
        if (size === __metrics.h4PixelSize) return __metrics.h4LineHeight
        return __metrics.h2LineHeight
    }
    linkColor: Gui.Theme.palette.linkColor

    function __setCursor(pointing) {
        if (typeof Gui.GlobalMouse === "undefined" || !Gui.GlobalMouse)
            return
        if (pointing)
            Gui.GlobalMouse.setGlobalCursorShape(Qt.PointingHandCursor)
        else
            Gui.GlobalMouse.restoreCursorShape()
    }
    onLinkHovered: function(link) { __setCursor(link !== "") }
    onLinkActivated: __setCursor(false)
}
