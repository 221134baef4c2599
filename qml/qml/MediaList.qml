// The file list: rows of the main view model's items, drops of files and folders, the list's
// context menu and the question before removing everything.
import QtQuick
import QtQuick.Controls as C
import velmora.gui 1.1 as Gui
import velmora.mvvm 1.0 as Mvvm
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletones
import "." as Views

FocusScope {
    id: root
    property var viewModel: null
    readonly property int itemsCount: list.count
    readonly property string fileFilter: "Image Files (*.jpg *jpeg *.png *.webp *.heic *.heif *.pdf *.bmp *.jfif *.raw *.gif *.ico *.svg *.eps)\nAll Files (*.*)"
    property C.Action clearItemsAction: C.Action {
        enabled: !!root.viewModel && root.viewModel.clearItemsAction.enabled
        onTriggered: root.askClearItems()
    }
    signal postViewRequested(var currentItem)
    // The item of the row picked last with a click; null once that row is gone.
    property var selectedItem: null
    // Off while a window or question covers the list.
    property bool rowShortcutsEnabled: true

    // The row the Delete keys act on: the one under the pointer, else the selected one while the
    // list shows it. A selected row scrolled out of view may still be made (the list keeps rows
    // near the visible part), but a key never acts on a row the user cannot see. A row hidden
    // under the pointer by something drawn over the list (a toast) is not under the pointer: the
    // user sees the toast there, not the row.
    function currentRow() {
        // The list lays out model changes once per frame: a key that follows a removal at once must
        // find the rows where they are now.
        list.forceLayout()
        const position = root.__pointerOnList()
        if (position) {
            const inContent = list.contentItem.mapFromItem(null, position)
            const hovered = list.itemAt(inContent.x, inContent.y)
            if (hovered && hovered.viewModel && hovered.removeItemAction && windowPointer.uncovered(hovered))
                return hovered
        }
        if (!root.selectedItem)
            return null
        const rows = list.contentItem.children
        for (let i = 0; i < rows.length; ++i) {
            const row = rows[i]
            if (!row.removeItemAction || row.viewModel !== root.selectedItem)
                continue
            const top = row.mapToItem(list, 0, 0).y
            return row.visible && top < list.height && top + row.height > 0 ? row : null
        }
        return null
    }
    // The pointer's place in the window when it lies within the list's rectangle, whatever is
    // drawn over it there, else null: where the window's own pointer events last put it, in the
    // order they came with the keys. The list's hover is no guide here: the window works it out
    // again only with a frame it draws, and takes it from the list when the rows change under a
    // pointer at rest (the row under it removed) until a later frame, which a window drawn by the
    // software renderer may not draw before the pointer moves.
    function __pointerOnList() {
        if (!windowPointer.inside)
            return null
        const position = windowPointer.position
        return list.contains(list.mapFromItem(null, position)) ? position : null
    }
    Gui.WindowPointer {
        id: windowPointer
        window: root.Window.window
    }
    // One press of Up or Down moves the list by a row's height, within its ends, in whole pixels:
    // the step does not grow with the list, and Up brings back exactly what Down left.
    function scrollStep(down) {
        const end = Math.max(list.originY, list.originY + list.contentHeight - list.height)
        const position = Math.round(list.contentY) + (down ? 64 : -64)
        list.contentY = Math.max(list.originY, Math.min(end, position))
    }
    // A key acts when it is pressed, on the row that rule finds then; nothing waits for a frame.
    function triggerOnCurrentRow(actionName) {
        if (!root.rowShortcutsEnabled || NeskoSingletones.MessageDialog.opened)
            return
        const row = currentRow()
        if (row && row[actionName].enabled)
            row[actionName].trigger()
    }

    Shortcut {
        sequences: [StandardKey.Delete]
        enabled: root.rowShortcutsEnabled && list.count > 0 && !NeskoSingletones.MessageDialog.opened
        onActivated: root.triggerOnCurrentRow("removeItemAction")
    }
    Shortcut {
        sequence: "Shift+Delete"
        enabled: root.rowShortcutsEnabled && list.count > 0 && !NeskoSingletones.MessageDialog.opened
        onActivated: root.triggerOnCurrentRow("removeFileAction")
    }

    function addItems(source) {
        if (!viewModel)
            return
        const paths = Mvvm.Dialog.showOpenDialog(false, fileFilter)
        if (paths && paths.length > 0)
            viewModel.addItems(paths, source)
    }
    function askClearItems() {
        const model = viewModel
        const dialog = NeskoSingletones.MessageDialog
        dialog.title = qsTr("Are you sure that you want to remove all items from the list?")
        dialog.text = qsTr("You can also delete files permanently.")
        dialog.iconType = NeskoSingletones.MessageDialog.WarningIcon
        dialog.buttons = [
            { text: qsTr("Remove"), type: Gui.MessageDialog.AcceptButton, callback: function() { model.clearItems(false) } },
            { text: qsTr("Cancel"), type: Gui.MessageDialog.RejectButton },
            { text: qsTr("Delete Files"), type: Gui.MessageDialog.CriticalButton, callback: function() { model.clearItems(true) } }
        ]
        dialog.openDialog()
    }

    DropArea {
        id: dropArea
        objectName: "dropArea"
        anchors.fill: parent
        onEntered: function(drag) {
            if (drag.hasUrls && !drag.accepted) {
                drag.accepted = true
                drag.acceptProposedAction()
            }
        }
        onDropped: function(drop) {
            if (!drop.hasUrls || drop.urls.length === 0)
                return
            if (root.viewModel)
                root.viewModel.addItemsFromUrls(drop.urls, "drag-and-drop")
            drop.acceptProposedAction()
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: function(mouse) {
            root.forceActiveFocus()
            if (mouse.button === Qt.RightButton && list.count > 0) {
                const menu = listMenuComponent.createObject(root)
                menu.closed.connect(function() { menu.destroy() })
                menu.popup(mouse.x, mouse.y)
            }
        }
    }

    ListView {
        id: list
        objectName: "mediaListView"
        anchors.fill: parent
        model: root.viewModel ? root.viewModel.mediaItems : null
        interactive: contentHeight > height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        maximumFlickVelocity: Qt.platform.os === "osx" ? 1000 : maximumFlickVelocity
        header: Item { height: 16; width: 1 }
        footer: Item { height: 34; width: 1 }
        focus: true
        C.ScrollBar.vertical: NeskoGui.ScrollBar { id: scrollBar }
        readonly property real scrollWidth: scrollBar.visible ? scrollBar.visibleWidth - scrollBar.padding : 0

        delegate: Views.MediaItem {
            required property var model
            required property int index
            viewModel: model.object
            isLastItem: index === list.count - 1
            width: Math.min(list.width - 34 - list.scrollWidth, 1080)
            x: (list.width - width) / 2 - list.scrollWidth / 2
            clearItemsAction: root.clearItemsAction
            onPostViewRequested: function(item) { root.postViewRequested(item) }
            onAddItemsRequested: function(source) { root.addItems(source) }
            onSelectRequested: root.selectedItem = viewModel
        }
    }

    // Declared here the handler would sit under the list and never see a wheel event, which the
    // list would turn into a kinetic flick: it belongs to the list itself.
    Gui.PlainScrollHelper {
        parent: list
        flickable: list
    }

    Component {
        id: listMenuComponent
        NeskoGui.Menu {
            NeskoGui.MenuItem {
                action: C.Action {
                    text: qsTr("Compress Image") + "..."
                    shortcut: "Ctrl+O"
                    onTriggered: Qt.callLater(function() { root.addItems("context-menu") })
                }
            }
            NeskoGui.MenuSeparator {}
            NeskoGui.MenuItem {
                text: qsTr("Remove All")
                enabled: root.clearItemsAction.enabled
                onTriggered: Qt.callLater(function() { root.clearItemsAction.trigger() })
            }
        }
    }
}
