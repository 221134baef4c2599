// An animated loading picture, light or dark by theme.
import QtQuick
import velmora.gui 1.1 as Gui

AnimatedImage {
    width: 28
    height: 28
    source: Gui.Theme.palette.darkTheme ? "qrc:/image/white-spinner.gif" : "qrc:/image/spinner.gif"
    playing: visible
    cache: false
    asynchronous: true
}
