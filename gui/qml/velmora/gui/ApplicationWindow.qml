// The root of main windows: an in-window menu bar, tool-bar and status-bar areas around the content,
// and the Window menu acting on the window's visibility.
import QtQuick
import QtQuick.Controls as C
import QtQuick.Window as W
import velmora.gui 1.0 as Gui

Gui.Window {
    id: root
    property bool enablePlatformMenuBar: false
    readonly property alias menuBar: menuBarItem
    property Item toolBar: null
    property Item statusBar: null
    // Whether the Window menu is placed in the menu bar. Its actions, and with them their
    // shortcuts, act only then.
    property bool windowMenuShown: false
    default property alias content: contentArea.data
    readonly property var __window: typeof windowContext !== "undefined" ? windowContext : null
    readonly property bool __shown: !!__window && __window.visibility !== W.Window.Hidden
                                    && __window.visibility !== W.Window.Minimized
    signal dialogCloseRequested()

    onToolBarChanged: if (toolBar) toolBar.parent = toolBarArea
    onStatusBarChanged: if (statusBar) statusBar.parent = statusBarArea

    C.MenuBar {
        id: menuBarItem
        width: root.width
        height: 30
        topPadding: 0
        leftPadding: 0
        bottomPadding: 0
        spacing: 0
        background: null
    }

    Item {
        id: toolBarArea
        anchors.top: menuBarItem.bottom
        width: root.width
        height: childrenRect.height
    }

    Item {
        id: contentArea
        anchors.top: toolBarArea.bottom
        anchors.bottom: statusBarArea.top
        width: root.width
    }

    Item {
        id: statusBarArea
        anchors.bottom: parent.bottom
        width: root.width
        height: childrenRect.height
    }

    property C.Menu windowMenu: C.Menu {
        title: qsTr("Window")
        C.Action {
            text: qsTr("Minimise")
            shortcut: "Ctrl+M"
            enabled: root.windowMenuShown && root.__shown
            onTriggered: root.__window.visibility = W.Window.Minimized
        }
        C.Action {
            text: qsTr("Zoom")
            enabled: root.windowMenuShown && root.__shown
            onTriggered: root.__window.visibility = root.__window.visibility === W.Window.Maximized
                         ? W.Window.AutomaticVisibility : W.Window.Maximized
        }
        C.Action {
            text: root.__window && root.__window.visibility === W.Window.FullScreen
                  ? qsTr("Exit Full Screen") : qsTr("Enter Full Screen")
            shortcut: StandardKey.FullScreen
            enabled: root.windowMenuShown
            onTriggered: root.__window.visibility = root.__window.visibility === W.Window.FullScreen
                         ? W.Window.Windowed : W.Window.FullScreen
        }
        C.MenuSeparator {}
        C.Action {
            text: qsTr("Close")
            shortcut: StandardKey.Close
            enabled: root.windowMenuShown && root.__shown
            onTriggered: Qt.callLater(root.dialogCloseRequested)
        }
    }
}
