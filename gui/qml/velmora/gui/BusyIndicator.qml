// A turning image shown while something runs; fades out over 100 ms when it stops.
import QtQuick
import velmora.gui 1.0 as Gui

Gui.ColoredImage {
    id: root
    property bool running: true
    property int period: 800

    asynchronous: true
    opacity: running ? 1 : 0
    Behavior on opacity { NumberAnimation { id: fadeAnimation; duration: 100 } }

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: root.period
        loops: Animation.Infinite
        running: root.visible && (root.running || fadeAnimation.running)
    }
}
