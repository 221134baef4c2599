// Text in the theme's colour and base size.
import QtQuick
import velmora.gui 1.0 as Gui

Text {
    color: Gui.Theme.palette.textColor
    font.pixelSize: Gui.Theme.textMetrics.pixelSize
    opacity: enabled ? 1 : Gui.Theme.palette.disabledOpacity
    verticalAlignment: lineHeight > 1 && wrapMode === Text.NoWrap ? Text.AlignVCenter : Text.AlignTop
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
