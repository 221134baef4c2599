// A small rounded tag.
import QtQuick
import velmora.gui 1.1 as Gui

Item {
    property alias backgroundColor: background.color
    property alias backgroundOpacity: background.opacity
    implicitWidth: 25
    implicitHeight: 15
    Rectangle {
        id: background
        anchors.fill: parent
        radius: 2
        color: Gui.Theme.palette.baseColor
    }
}
