// Key sequences that differ between desktops.
pragma Singleton
import QtQuick

QtObject {
    readonly property string previousTab: Qt.platform.os === "osx" ? "Shift+Ctrl+[" : "Shift+Ctrl+Tab"
    readonly property string nextTab: Qt.platform.os === "osx" ? "Shift+Ctrl+]" : "Ctrl+Tab"
}
