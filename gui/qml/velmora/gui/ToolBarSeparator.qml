// A thin vertical line between tool-bar groups.
import QtQuick

Item {
    implicitWidth: 7
    readonly property SystemPalette __system: SystemPalette { colorGroup: SystemPalette.Active }
    Rectangle {
        x: 3
        y: 3
        width: 1
        height: Math.max(0, parent.height - 6)
        color: Qt.rgba(parent.__system.windowText.r, parent.__system.windowText.g, parent.__system.windowText.b, 0.18)
    }
}
