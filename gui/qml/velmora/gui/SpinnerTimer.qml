// One clock for every spinner, so that they all turn in step: 18 degrees every 50 ms. It ticks only
// while a spinner that shows and turns holds it (each through a SpinnerHold), so that a window with
// no spinner turning wakes nobody.
pragma Singleton
import QtQuick

Timer {
    property int rotation: 0
    // How many spinners hold the clock.
    property int __holders: 0

    function hold() { ++__holders }
    function release() { if (__holders > 0) --__holders }

    interval: 50
    running: __holders > 0
    repeat: true
    onTriggered: rotation += 18
}
