// An on/off switch: a pill track with a white knob.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.Switch {
    id: root
    implicitWidth: indicator.implicitWidth
    implicitHeight: indicator.implicitHeight
    opacity: enabled ? 1 : Gui.Theme.palette.disabledOpacity
    padding: 0

    indicator: Rectangle {
        implicitWidth: 32
        implicitHeight: 16
        radius: 40
        color: root.checked ? Gui.Theme.palette.primaryColor : Gui.Theme.palette.mediumGrayBaseColorWithAlpha
        Behavior on color { ColorAnimation { duration: 150 } }
        Rectangle {
            objectName: "knob"
            width: 12
            height: 12
            radius: 6
            y: 2
            x: root.checked ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 150 } }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    contentItem: Item {}
}
