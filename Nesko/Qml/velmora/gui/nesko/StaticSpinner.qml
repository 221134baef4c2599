// A spinner drawn from a still image turned once a second while running.
import QtQuick
import velmora.gui 1.1 as Gui

Gui.ColoredImage {
    id: root
    property bool running: false
    implicitWidth: 20
    implicitHeight: 20
    source: "qrc:/image/spinner.png"
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: root.running
    }
}
