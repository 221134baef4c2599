// The plain root of a window's content.
import QtQuick

Rectangle {
    width: 320
    height: 240
    color: systemPalette.window
    readonly property SystemPalette systemPalette: SystemPalette { colorGroup: SystemPalette.Active }
}
