// The placeholder played while a story preview loads.
import QtQuick
import velmora.gui 1.1 as Gui

AnimatedImage {
    width: 48
    height: 48
    asynchronous: true
    source: Gui.Theme.palette.darkTheme ? "qrc:/image/news-loading-dark.gif" : "qrc:/image/news-loading.gif"
    playing: visible
}
