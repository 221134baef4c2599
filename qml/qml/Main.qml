// The main window: menus, the toolbar, the file list with its empty-list placeholder, the quit
// question while compressions run, and the settings and comparison windows.
import QtQuick
import QtQuick.Controls as C
import velmora.application 1.0 as Application
import velmora.base 1.0 as Base
import velmora.feedback 1.0 as Feedback
import velmora.gui 1.1 as Gui
import velmora.mvvm 1.0 as Mvvm
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletones
import velmora.view.nesko 1.0 as NeskoView
import "." as Views

NeskoView.Main {
    id: root
    readonly property bool __mac: Qt.platform.os === "osx"
    property bool __quitConfirmed: false
    readonly property alias mediaList: mediaListView
    readonly property alias toolBarItem: toolBarView

    dialogMinWidth: 900
    dialogMinHeight: 620
    width: 900
    height: 620

    // Whether the item lies inside the window's view.
    function __holds(item) {
        for (let parentItem = item; parentItem; parentItem = parentItem.parent) {
            if (parentItem === root)
                return true
        }
        return false
    }

    // The window's own keys. Every item that can take the keyboard focus in the window lies inside
    // it, so a key that the focused item leaves alone (a row, the list, a button; a text field
    // ignores Up and Down) comes here. Off while a window or question covers the list.
    Keys.onPressed: function(event) {
        if ((event.key !== Qt.Key_Up && event.key !== Qt.Key_Down) || (event.modifiers & ~Qt.KeypadModifier) !== 0
                || !mediaListView.rowShortcutsEnabled || NeskoSingletones.MessageDialog.opened)
            return
        mediaListView.scrollStep(event.key === Qt.Key_Down)
        event.accepted = true
    }

    // The quit question is open or waiting in the message queue.
    function __quitQuestionPending(title) {
        const dialog = NeskoSingletones.MessageDialog
        if (dialog.opened && dialog.content && dialog.content.title === title)
            return true
        return (dialog.queue || []).some(function(message) { return message.title === title })
    }

    dialogCanClose: function() {
        if (!root.viewModel || root.viewModel.compressCount <= 0 || root.__quitConfirmed)
            return true
        const dialog = NeskoSingletones.MessageDialog
        const title = qsTr("Are you sure that you want to quit?")
        // A second quit request while the question is still to be answered asks nothing more.
        if (root.__quitQuestionPending(title))
            return false
        dialog.title = title
        dialog.text = qsTr("Some compressions are not finished yet.")
        dialog.iconType = NeskoSingletones.MessageDialog.InfoIcon
        dialog.buttons = [
            { text: qsTr("Quit"), type: Gui.MessageDialog.AcceptButton,
              callback: function() { root.__quitConfirmed = true; Mvvm.Dialog.quitApplication() } },
            { text: qsTr("Cancel"), type: Gui.MessageDialog.RejectButton }
        ]
        dialog.openDialog()
        return false
    }

    function showOptimizationTab() {
        preferencesAction.trigger()
        if (dialogLoader.item && dialogLoader.item.showOptimizationTab)
            dialogLoader.item.showOptimizationTab()
    }
    function showPostView(currentItem) {
        if (Feedback.Analytics)
            Feedback.Analytics.addEvent("PostView", "Show")
        dialogLoader.showDialog(postViewComponent)
        if (dialogLoader.item)
            dialogLoader.item.currentItem = currentItem
    }

    settingsView: Component {
        Views.Settings {
            maxHeight: implicitHeight
            viewModel: root.viewModel ? root.viewModel.settingsViewModel : null
        }
    }
    Component {
        id: postViewComponent
        Views.PostViewWindow {}
    }

    controlPanelItem: Views.ControlPanel {
        viewModel: root.viewModel
    }

    fileMenu: NeskoGui.Menu {
        title: qsTr("File")
        C.Action {
            text: qsTr("Compress Images") + "..."
            shortcut: StandardKey.Open
            onTriggered: Qt.callLater(function() { mediaListView.addItems("ctrlo") })
        }
        C.Action {
            text: qsTr("Paste Images")
            shortcut: StandardKey.Paste
            onTriggered: Qt.callLater(function() { if (root.viewModel) root.viewModel.pasteFromClipboard() })
        }
        NeskoGui.MenuSeparator { visible: !root.__mac; height: visible ? implicitHeight : 0 }
        C.Action {
            text: root.__mac ? "Quit" : qsTr("Quit")
            shortcut: StandardKey.Quit
            onTriggered: Qt.callLater(root.dialogCloseRequested)
        }
    }
    editMenu: NeskoGui.Menu {
        title: qsTr("Edit")
        C.Action {
            text: qsTr("Remove All")
            enabled: mediaListView.clearItemsAction.enabled
            onTriggered: Qt.callLater(function() { mediaListView.clearItemsAction.trigger() })
        }
    }
    toolsMenu: NeskoGui.Menu {
        title: qsTr("Tools")
        C.Action {
            text: qsTr("Check For Updates") + "..."
            enabled: root.softwareUpdateAction.enabled
            onTriggered: Qt.callLater(function() { root.softwareUpdateAction.trigger() })
        }
        C.Action {
            text: qsTr("Control Panel") + "..."
            onTriggered: Qt.callLater(function() { root.controlPanelPopup.open() })
        }
        C.Action {
            text: root.__mac ? "Preferences" : qsTr("Preferences") + "..."
            shortcut: StandardKey.Preferences
            onTriggered: Qt.callLater(function() { root.preferencesAction.trigger() })
        }
    }
    helpMenu: NeskoGui.Menu {
        title: qsTr("Help")
        C.Action {
            text: qsTr("Help Center")
            shortcut: StandardKey.HelpContents
            onTriggered: Qt.callLater(function() { if (root.viewModel) root.viewModel.showHelpCenter() })
        }
        C.Action {
            text: qsTr("Support")
            onTriggered: Qt.callLater(function() { root.supportAction.trigger() })
        }
        NeskoGui.MenuSeparator {}
        C.Action {
            text: qsTr("Open Log Folder")
            onTriggered: Qt.callLater(function() { root.showLogDirAction.trigger() })
        }
        NeskoGui.MenuSeparator {}
        C.Action {
            text: "X (Twitter)"
            onTriggered: Qt.callLater(function() { if (root.viewModel) root.viewModel.showTwitter() })
        }
        C.Action {
            text: "Reddit"
            onTriggered: Qt.callLater(function() { if (root.viewModel) root.viewModel.showReddit() })
        }
        NeskoGui.MenuSeparator { visible: !root.__mac; height: visible ? implicitHeight : 0 }
        C.Action {
            text: root.__mac ? "About " + Qt.application.name : qsTr("About")
            onTriggered: Qt.callLater(function() { root.aboutAction.trigger() })
        }
    }

    // Any click in the window takes the keyboard focus for the window, on a row or the list as
    // well as on empty space: after typing in a toolbar field, a click on a row leaves the field,
    // so that Ctrl+V pastes files and the Delete keys act on rows. The press itself goes on to
    // whatever lies under the pointer; a click into the item that holds the focus leaves it there,
    // so clicking inside a field being edited does not end the edit.
    MouseArea {
        objectName: "windowFocusArea"
        anchors.fill: parent
        z: 3
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: function(mouse) {
            mouse.accepted = false
            const focused = root.Window.activeFocusItem
            if (focused && focused !== root && root.__holds(focused)
                    && focused.contains(focused.mapFromItem(this, mouse.x, mouse.y)))
                return
            root.forceActiveFocus()
        }
    }
    // A closing popup (a question, a menu) leaves the focus to the window's content item, outside
    // the window's view: the window takes it back, so that its keys work without a click first.
    Connections {
        target: root.Window
        function onActiveFocusItemChanged() {
            Qt.callLater(function() {
                if (root.Window.activeFocusItem && root.Window.activeFocusItem === root.Window.contentItem)
                    root.forceActiveFocus()
            })
        }
    }

    Views.ToolBar {
        id: toolBarView
        objectName: "toolBar"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 16
        width: Math.min(parent.width - 34, 1080)
        z: 2
        viewModel: root.viewModel
        onAddItemsRequested: mediaListView.addItems("compress-button")
        onControlPanelRequested: root.controlPanelPopup.open()
        onParametersRequested: root.showOptimizationTab()
    }

    Views.MediaList {
        id: mediaListView
        objectName: "mediaList"
        anchors.fill: parent
        anchors.topMargin: toolBarView.height + 16
        viewModel: root.viewModel
        focus: true
        // The settings and the panel slide in and out: they cover the list from the first frame
        // they show to the last, while `opened` holds only once they have come to rest.
        rowShortcutsEnabled: !root.dialogLoader.shown && !root.controlPanelPopup.visible
        onPostViewRequested: function(item) { root.showPostView(item) }
    }

    Loader {
        id: placeholder
        objectName: "emptyPlaceholder"
        anchors.centerIn: parent
        active: mediaListView.itemsCount === 0
        sourceComponent: Column {
            spacing: 0
            readonly property bool noItems: !root.viewModel || root.viewModel.itemsCount === 0
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: "qrc:/image/details-content-placeholder.png"
            }
            NeskoGui.Label {
                objectName: "placeholderText"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 20
                width: Math.min(implicitWidth, 320)
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Gui.Theme.textMetrics.h3PixelSize
                color: Gui.Theme.palette.textSecondaryColor
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                text: parent.noItems ? qsTr("Click \"Compress\" or drop image files here and the compression will start instantly.")
                                     : qsTr("No items match your search")
            }
            Item { width: 1; height: 40; visible: parent.noItems }
            NeskoGui.PrimaryButton {
                objectName: "placeholderCompressButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: parent.noItems
                width: Math.max(implicitWidth, 144)
                height: 40
                leftPadding: 0
                rightPadding: 0
                iconSource: "qrc:/image/plus.png"
                text: qsTr("Compress", "add image to compression list")
                onClicked: Qt.callLater(function() { mediaListView.addItems("compress-button") })
            }
        }
    }

    // The toast list stays in the corner, above the advertisement bar when that leaves no room.
    notificationList.anchors.rightMargin: screens.currentItem
                                          ? 16 + 2 * Math.abs(screens.currentItem.contentHorizontalCenterOffset || 0) + 1 : 16
    notificationList.anchors.bottomMargin: advertisement.visible
                                           && (width - advertisement.x - advertisement.width) < notificationList.width + 16 + notificationList.anchors.rightMargin
                                           ? height - advertisement.y + 6 : 14
    notificationList.visible: !!root.viewModel
    // The toasts stay below the toolbar, whose control-panel button they would cover.
    notificationList.maximumHeight: mediaListView.height - notificationList.anchors.bottomMargin - 8
}
