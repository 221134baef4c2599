// A turning image shown while something runs; fades out over 100 ms when it stops. It turns by the
// shared spinner clock (one turn every `period` ms, a step at each 50 ms tick), so a window with
// spinners draws a frame at each tick and none between them; it holds the clock only while it
// shows and turns.
import QtQuick
import velmora.gui 1.0 as Gui

Gui.ColoredImage {
    id: root
    property bool running: true
    property int period: 800
    readonly property bool __turning: visible && (running || fadeAnimation.running) && period > 0

    asynchronous: true
    opacity: running ? 1 : 0
    Behavior on opacity { NumberAnimation { id: fadeAnimation; duration: 100 } }
    // The shared clock turns 360 degrees a second: its rotation over 360 is its time in seconds.
    rotation: __turning ? (Gui.SpinnerTimer.rotation / 360 * 1000 % period) / period * 360 : 0
    Gui.SpinnerHold { turning: root.__turning }
}
