// A tick on a disc in the primary colour.
import QtQuick
import velmora.gui 1.1 as Gui

Rectangle {
    width: 60
    height: 60
    radius: 30
    color: Gui.Theme.palette.primaryColor
    Image { anchors.centerIn: parent; source: "qrc:/image/tick.png" }
}
