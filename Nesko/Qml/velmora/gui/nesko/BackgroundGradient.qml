// A vertical wash from the light primary colour down to transparent; the colour reaches further
// down the larger the window is relative to the desktop.
import QtQuick
import QtQuick.Window
import velmora.gui 1.1 as Gui

Rectangle {
    id: root
    property color upperColor: Gui.Theme.palette.lightPrimaryColor
    property color lowerColor: "transparent"
    readonly property var __window: Window.window
    readonly property int __minWidth: __window ? __window.minimumWidth : 0
    readonly property int __minHeight: __window ? __window.minimumHeight : 0
    readonly property real colorEndPosition: {
        if (!__window)
            return 1
        const availableHeight = Screen.desktopAvailableHeight
        const availableWidth = Screen.desktopAvailableWidth
        const byHeight = availableHeight !== __minHeight
            ? (__window.height - availableHeight) * 0.63 / (availableHeight - __minHeight) + 1 : 1
        const byWidth = availableWidth !== __minWidth
            ? (__window.width - availableWidth) * 0.63 / (availableWidth - __minWidth) + 1 : 1
        return Math.max(byHeight, byWidth)
    }
    gradient: Gradient {
        GradientStop { position: 0; color: root.upperColor }
        GradientStop { position: root.colorEndPosition; color: root.lowerColor }
    }
}
