// A spinner drawn from a still image, turned by the shared spinner clock while running: 18 degrees
// a tick of 50 ms, a whole turn a second, in step with every other spinner. The window draws a frame
// only when the clock ticks, not at every frame the display could show; the spinner holds the clock
// only while it shows and turns.
import QtQuick
import velmora.gui 1.1 as Gui

Gui.ColoredImage {
    id: root
    property bool running: false
    implicitWidth: 20
    implicitHeight: 20
    source: "qrc:/image/spinner.png"
    rotation: running ? Gui.SpinnerTimer.rotation % 360 : 0
    Gui.SpinnerHold { turning: root.visible && root.running }
}
