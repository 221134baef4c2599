// One clock for every spinner, so that they all turn in step: 18 degrees every 50 ms.
pragma Singleton
import QtQuick

Timer {
    property int rotation: 0
    interval: 50
    running: true
    repeat: true
    onTriggered: rotation += 18
}
