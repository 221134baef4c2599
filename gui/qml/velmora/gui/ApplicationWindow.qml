// The root of main windows: an in-window menu bar, tool-bar and status-bar areas around the content,
// and the Window menu acting on the window's visibility.
import QtQuick
import QtQuick.Controls as C
import QtQuick.Templates as T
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

        // The Escape of each entry's menu (below), one for each entry placed in the bar; those of
        // entries taken out of the bar go.
        property var __escapes: []
        onCountChanged: {
            const kept = []
            for (const escape of __escapes) {
                if (escape.entry)
                    kept.push(escape)
                else
                    escape.destroy()
            }
            for (let i = 0; i < count; ++i) {
                const entry = itemAt(i)
                if (entry && entry.menu && !kept.some(escape => escape.entry === entry))
                    kept.push(menuEscape.createObject(entry.menu, { entry: entry }))
            }
            __escapes = kept
        }
    }

    // Escape in an open menu of the bar closes it as a click on its title does, then takes the
    // focus out of the bar as the bar's own Escape does. Left to the bar (its title holds the focus
    // while its menu is open) or to the menu while the pointer rests on the title, Escape hides the
    // menu but leaves the bar (Qt Quick Controls 6.4) in its open state, where a title the pointer
    // reaches opens its menu and a click on the title toggles it: the first click after Escape then
    // closes the menu the pointer opened, or opens nothing. The shortcut is the menu's own: an open
    // menu blocks the shortcuts outside it.
    Component {
        id: menuEscape
        Shortcut {
            property T.MenuBarItem entry: null
            sequences: [StandardKey.Cancel]
            enabled: !!entry && entry.highlighted && !!entry.menu && entry.menu.visible
            onActivated: {
                const menu = entry.menu
                entry.triggered()
                // A menu opened other than from the bar: the bar took the first click as opening it.
                if (menu.visible)
                    entry.triggered()
                menuBarItem.focus = false
            }
        }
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
