import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletones
import velmora.notification 1.0 as Notification
import "qrc:/qml" as Views

// The main window over the stand-in main view model published as "dataContext".
Item {
    id: top
    width: 1000
    height: 700

    Component { id: mainComponent; Views.Main { width: 1000; height: 700 } }
    Component {
        id: itemComponent
        QtObject {
            id: self
            property string title: "photo"
            property string thumbnail: ""
            property string inputPath: ""
            property string inputPicture: inputPath
            property string outputPath: "file:///tmp/out/photo.jpg"
            property string outputPicture: outputPath
            property string inputExtension: "jpg"
            property string outputExtension: "jpg"
            property string inputSize: "2.4 MB"
            property string outputSize: "1.1 MB"
            property int savings: 54
            property int state: 2
            property int error: 0
            property bool showInputAvailable: false
            property bool outputAvailable: true
            property var calls: []
            // Taken out of the list when deleted, as the application's view model does at once.
            property bool leavesTheList: false
            function deleteItem(deleteFile) {
                calls = calls.concat(["delete " + !!deleteFile])
                if (!leavesTheList)
                    return
                for (let i = 0; i < dataContext.mediaItems.count; ++i) {
                    if (dataContext.mediaItems.get(i).object === self) {
                        dataContext.mediaItems.remove(i)
                        return
                    }
                }
            }
            function showInput() {}
            function showOutput() {}
            function viewOutput() {}
        }
    }

    // Stands in for a notification of the centre, shown as a toast with its title only.
    Component {
        id: notificationComponent
        QtObject {
            property int type: 1
            property int highlight: 0
            property string title: "Toast"
            property string description: ""
            property var thumbnails: []
            property QtObject firstAction: null
            property QtObject secondAction: null
            property var timestamp: Math.floor(Date.now() / 1000) - 120
            signal aboutToClose(string reason)
            function close() {}
            function remove() {}
            function closeTriggered() {}
            function removeRequested() {}
        }
    }

    TestCase {
        name: "MainWindow"
        when: windowShown

        function cleanup() {
            dataContext.mediaItems.clear()
            dataContext.compressCount = 0
            dataContext.itemsCount = 0
            dataContext.pasted = 0
            dataContext.advancedCompressingSettings.optimizationList.index = 0
            dataContext.advancedCompressingSettings.unitList.index = 0
            Notification.Center.newNotifications.clear()
            if (NeskoSingletones.MessageDialog.opened)
                NeskoSingletones.MessageDialog.closeDialog()
            tryCompare(NeskoSingletones.MessageDialog, "opened", false)
        }

        function test_menus_without_a_window_menu() {
            const main = createTemporaryObject(mainComponent, top)
            const titles = []
            for (let i = 0; i < main.menuBar.count; ++i)
                titles.push(main.menuBar.menuAt(i).title)
            compare(titles, ["File", "Edit", "Tools", "Help"])
        }

        function test_quit_asks_while_compressions_run() {
            const main = createTemporaryObject(mainComponent, top)
            compare(main.dialogCanClose(), true)
            verify(!NeskoSingletones.MessageDialog.opened)

            dataContext.compressCount = 1
            compare(main.dialogCanClose(), false)
            tryCompare(NeskoSingletones.MessageDialog, "opened", true)
            const content = NeskoSingletones.MessageDialog.content
            compare(content.title, "Are you sure that you want to quit?")
            compare(content.description, "Some compressions are not finished yet.")
            compare(content.buttonsRowModel.map(function(b) { return b.text }), ["Quit", "Cancel"])
            // A second quit request while the question is open queues no second question.
            compare(main.dialogCanClose(), false)
            compare(NeskoSingletones.MessageDialog.queue.length, 0)
            // Cancel keeps the window, and the next close asks again.
            mouseClick(findChild(content, "rejectButton"))
            tryCompare(NeskoSingletones.MessageDialog, "opened", false)
            wait(300)
            verify(!NeskoSingletones.MessageDialog.opened)
            compare(main.dialogCanClose(), false)
            tryCompare(NeskoSingletones.MessageDialog, "opened", true)
        }

        // A main window listing `count` rows (three by default), the pointer away from them.
        function windowWithRows(count) {
            count = count || 3
            const main = createTemporaryObject(mainComponent, top)
            const items = []
            for (let i = 0; i < count; ++i) {
                items.push(createTemporaryObject(itemComponent, top, { title: "photo " + i }))
                dataContext.mediaItems.append({ object: items[i] })
            }
            const list = findChild(main, "mediaListView")
            tryCompare(list, "count", count)
            tryVerify(function() { return rowOf(list, items[0]) !== null })
            mouseMove(main, 500, 690)
            return { main: main, list: list, items: items }
        }
        function rowOf(list, item) {
            const rows = list.contentItem.children
            for (let i = 0; i < rows.length; ++i)
                if (rows[i].viewModel === item)
                    return rows[i]
            return null
        }
        function callsOf(items) { return items.map(function(item) { return item.calls.join(",") }) }

        function test_delete_keys_act_on_the_hovered_row_only() {
            const w = windowWithRows()
            // Nothing hovered or selected: the keys do nothing.
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_Delete, Qt.ShiftModifier)
            wait(50)
            compare(callsOf(w.items), ["", "", ""])
            verify(!NeskoSingletones.MessageDialog.opened)

            mouseMove(rowOf(w.list, w.items[1]), 200, 30)
            tryVerify(function() { return rowOf(w.list, w.items[1]).hovered })
            keyClick(Qt.Key_Delete)
            tryCompare(w.items[1], "calls", ["delete false"])
            compare(callsOf(w.items), ["", "delete false", ""])

            // Shift+Delete asks first, with the question's own texts, for the hovered row.
            mouseMove(rowOf(w.list, w.items[0]), 200, 30)
            tryVerify(function() { return rowOf(w.list, w.items[0]).hovered })
            keyClick(Qt.Key_Delete, Qt.ShiftModifier)
            tryCompare(NeskoSingletones.MessageDialog, "opened", true)
            const content = NeskoSingletones.MessageDialog.content
            compare(content.title, "Are you sure that you want to permanently remove this file?")
            compare(content.description, "You can't undo this action.")
            compare(content.buttonsRowModel.map(function(b) { return b.text }), ["Remove", "Cancel"])
            // A second press while the question is open asks nothing more.
            keyClick(Qt.Key_Delete, Qt.ShiftModifier)
            keyClick(Qt.Key_Delete)
            // The button column is laid out before the box is drawn; a click lands only after that.
            const accept = findChild(content, "acceptButton")
            tryVerify(function() { return !isPolishScheduled(accept.parent.parent) })
            mouseMove(accept)
            mouseClick(accept)
            tryCompare(w.items[0], "calls", ["delete true"])
            compare(callsOf(w.items), ["delete true", "delete false", ""])
            tryCompare(NeskoSingletones.MessageDialog, "opened", false)
        }

        // Scrolled with the wheel, the list still acts on the row under the pointer, the one whose
        // buttons show: at the top, one notch down and at the end, over the first, a middle and the
        // last row shown whole; the pointer rests near the row's top edge.
        function test_delete_keys_in_a_scrolled_list_act_on_the_hovered_row_data() {
            const rows = []
            for (const scroll of [["at the top", 0], ["one notch down", 1], ["at the end", -1]])
                for (const hovered of ["first", "middle", "last"])
                    for (const withFile of [false, true])
                        rows.push({ tag: scroll[0] + ", " + hovered + " row shown, " + (withFile ? "Shift+Delete" : "Delete"),
                                    notches: scroll[1], hovered: hovered, withFile: withFile })
            return rows
        }
        function test_delete_keys_in_a_scrolled_list_act_on_the_hovered_row(data) {
            const w = windowWithRows(11)
            const list = w.list
            verify(list.contentHeight > list.height, "the list must scroll")
            const top = list.contentY
            if (data.notches > 0) {
                for (let i = 0; i < data.notches; ++i)
                    mouseWheel(list, list.width / 2, list.height / 2, 0, -120)
                tryCompare(list, "contentY", top + 120 * data.notches)
            } else if (data.notches < 0) {
                for (let i = 0; i < 20 && !list.atYEnd; ++i)
                    mouseWheel(list, list.width / 2, list.height / 2, 0, -120)
                verify(list.atYEnd)
            }
            // The rows shown whole, in list order.
            const shown = []
            for (let i = 0; i < w.items.length; ++i) {
                const row = rowOf(list, w.items[i])
                if (!row || !row.visible)
                    continue
                const y = row.mapToItem(list, 0, 0).y
                if (y >= 0 && y + row.height <= list.height)
                    shown.push(i)
            }
            verify(shown.length >= 3, "rows shown: " + shown)
            const target = data.hovered === "first" ? shown[0]
                         : data.hovered === "last" ? shown[shown.length - 1]
                         : shown[Math.floor(shown.length / 2)]
            const row = rowOf(list, w.items[target])
            mouseMove(row, 200, 8)
            tryVerify(function() { return row.hovered && findChild(row, "hoverButtons").visible })

            const expected = w.items.map(function() { return "" })
            if (data.withFile) {
                keyClick(Qt.Key_Delete, Qt.ShiftModifier)
                tryCompare(NeskoSingletones.MessageDialog, "opened", true)
                const accept = findChild(NeskoSingletones.MessageDialog.content, "acceptButton")
                compare(accept.text, "Remove")
                tryVerify(function() { return !isPolishScheduled(accept.parent.parent) })
                mouseMove(accept)
                mouseClick(accept)
                tryCompare(NeskoSingletones.MessageDialog, "opened", false)
                expected[target] = "delete true"
            } else {
                keyClick(Qt.Key_Delete)
                expected[target] = "delete false"
            }
            tryCompare(w.items[target], "calls", [expected[target]])
            compare(callsOf(w.items), expected, "hovered " + w.items[target].title)
        }

        // A wheel notch under a pointer at rest moves the rows by 120 pixels: the keys follow the row
        // that came under the pointer, two rows further down.
        function test_delete_keys_follow_the_row_scrolled_under_a_resting_pointer() {
            const w = windowWithRows(11)
            const before = rowOf(w.list, w.items[1])
            mouseMove(before, 200, 20)
            tryVerify(function() { return before.hovered })
            const top = w.list.contentY
            mouseWheel(before, 200, 20, 0, -120)
            tryCompare(w.list, "contentY", top + 120)
            const after = rowOf(w.list, w.items[3])
            tryVerify(function() { return after.hovered && !before.hovered })
            keyClick(Qt.Key_Delete)
            tryCompare(w.items[3], "calls", ["delete false"])
            compare(callsOf(w.items), ["", "", "", "delete false", "", "", "", "", "", "", ""])
        }

        // A key that comes right after a removal, before the list is drawn again, acts on the row
        // that moved up under the pointer, not on the row that went.
        function test_delete_keys_right_after_a_removal_act_on_the_row_moved_under_the_pointer() {
            const w = windowWithRows(5)
            const hovered = rowOf(w.list, w.items[1])
            mouseMove(hovered, 200, 30)
            tryVerify(function() { return hovered.hovered })
            dataContext.mediaItems.remove(1)
            keyClick(Qt.Key_Delete)
            tryCompare(w.items[2], "calls", ["delete false"])
            compare(callsOf(w.items), ["", "", "delete false", "", ""])
        }

        // Keys pressed back to back, each one taking the row under the resting pointer out of the
        // list before the next comes, act on the rows that move up under the pointer in turn,
        // whatever the window has drawn in between (a window drawn by the software renderer gives
        // the hover back to the list only when the pointer moves).
        function test_delete_keys_back_to_back_act_on_the_rows_moving_under_a_resting_pointer_data() {
            return [
                { tag: "Delete, Delete, Delete", keys: ["Delete", "Delete", "Delete"],
                  expected: ["", "delete false", "delete false", "delete false", ""] },
                { tag: "Delete, Shift+Delete", keys: ["Delete", "Shift+Delete"],
                  expected: ["", "delete false", "delete true", "", ""] },
                { tag: "Delete, Delete, Shift+Delete", keys: ["Delete", "Delete", "Shift+Delete"],
                  expected: ["", "delete false", "delete false", "delete true", ""] }
            ]
        }
        function test_delete_keys_back_to_back_act_on_the_rows_moving_under_a_resting_pointer(data) {
            const w = windowWithRows(5)
            for (const item of w.items)
                item.leavesTheList = true
            const hovered = rowOf(w.list, w.items[1])
            mouseMove(hovered, 200, 30)
            tryVerify(function() { return hovered.hovered })
            for (const key of data.keys)
                keyClick(Qt.Key_Delete, key === "Shift+Delete" ? Qt.ShiftModifier : Qt.NoModifier)
            if (data.keys[data.keys.length - 1] === "Shift+Delete") {
                tryCompare(NeskoSingletones.MessageDialog, "opened", true)
                const accept = findChild(NeskoSingletones.MessageDialog.content, "acceptButton")
                tryVerify(function() { return !isPolishScheduled(accept.parent.parent) })
                mouseMove(accept)
                mouseClick(accept)
            }
            tryCompare(w.list, "count", 5 - data.keys.length)
            compare(callsOf(w.items), data.expected)
        }

        function test_delete_keys_act_on_the_selected_row_when_none_is_hovered() {
            const w = windowWithRows()
            mouseClick(rowOf(w.list, w.items[2]), 200, 30)
            // Over another row that one acts, also right after a click elsewhere.
            mouseMove(rowOf(w.list, w.items[0]), 200, 30)
            keyClick(Qt.Key_Delete)
            tryCompare(w.items[0], "calls", ["delete false"])
            compare(callsOf(w.items), ["delete false", "", ""])
            // Away from the rows, the selected one acts.
            mouseMove(w.main, 500, 690)
            keyClick(Qt.Key_Delete)
            tryCompare(w.items[2], "calls", ["delete false"])
            compare(callsOf(w.items), ["delete false", "", "delete false"])
            // While a window of the dialog layer covers the list, the keys are off.
            w.main.showOptimizationTab()
            tryVerify(function() { return w.main.dialogLoader.active })
            keyClick(Qt.Key_Delete)
            wait(50)
            compare(callsOf(w.items), ["delete false", "", "delete false"])
        }

        // Shift+Delete, answered with "Remove" once the question shows; false when no question came.
        // A question that should come is waited for (a busy machine opens it late); where none
        // should come, it is looked for 200 ms after the key.
        function removeFileAnswered(questionExpected) {
            keyClick(Qt.Key_Delete, Qt.ShiftModifier)
            if (questionExpected)
                tryVerify(function() { return NeskoSingletones.MessageDialog.opened }, 5000, "Shift+Delete asks")
            else
                wait(200)
            if (!NeskoSingletones.MessageDialog.opened)
                return false
            const accept = findChild(NeskoSingletones.MessageDialog.content, "acceptButton")
            compare(accept.text, "Remove")
            tryVerify(function() { return !isPolishScheduled(accept.parent.parent) })
            mouseMove(accept)
            mouseClick(accept)
            tryCompare(NeskoSingletones.MessageDialog, "opened", false)
            return true
        }

        // With the pointer off the rows the keys act on the row clicked last only while the list
        // shows it: scrolled out of view (its row still made, just above the visible part) it is
        // never the one removed.
        function test_delete_keys_act_on_the_selected_row_only_while_it_is_shown_data() {
            const rows = []
            for (const shown of [true, false])
                for (const pointer of ["in the list's margin", "away from the list"])
                    rows.push({ tag: (shown ? "selected row shown" : "selected row out of view") + ", pointer " + pointer,
                                shown: shown, pointer: pointer })
            return rows
        }
        function test_delete_keys_act_on_the_selected_row_only_while_it_is_shown(data) {
            const w = windowWithRows(40)
            const selected = rowOf(w.list, w.items[1])
            mouseClick(selected, 200, 30)
            // The pointer leaves the row from a point within it, as a real pointer moves.
            mouseMove(selected, 210, 30)
            if (!data.shown) {
                const top = w.list.contentY
                for (let i = 0; i < 2; ++i)
                    mouseWheel(w.list, w.list.width / 2, w.list.height / 2, 0, -120)
                tryCompare(w.list, "contentY", top + 240)
                verify(rowOf(w.list, w.items[1]) === selected, "the selected row is still made")
                verify(selected.mapToItem(w.list, 0, selected.height).y <= 0, "the selected row is out of view")
            }
            const marginX = selected.mapToItem(w.list, 0, 0).x / 2
            // The pointer where the case puts it, and no row hovered.
            function placePointer() {
                if (data.pointer === "in the list's margin")
                    mouseMove(w.list, marginX, w.list.height / 2)
                else
                    mouseMove(w.main, w.main.width / 2, 38)
                tryVerify(function() {
                    return w.items.every(function(item) { return !rowOf(w.list, item) || !rowOf(w.list, item).hovered })
                }, 5000, "no row is hovered")
            }
            placePointer()

            const asked = removeFileAnswered(data.shown)
            // The question was answered with a click on its button, which lies over a row: once the
            // window is drawn again that row is under the pointer. The pointer goes back first.
            placePointer()
            keyClick(Qt.Key_Delete)
            const expected = w.items.map(function() { return "" })
            if (data.shown) {
                verify(asked, "Shift+Delete asks about the selected row")
                expected[1] = "delete true,delete false"
                tryCompare(w.items[1], "calls", ["delete true", "delete false"])
            } else {
                verify(!asked, "Shift+Delete asks about a row the list does not show")
                wait(50)
            }
            compare(callsOf(w.items), expected)
        }

        // Two toasts over the rows of the window's list, faded in: the toasts' cards, top first.
        function showToasts(main) {
            for (const title of ["older", "newest"])
                Notification.Center.newNotifications.insert(0, { object: createTemporaryObject(notificationComponent, top, { title: title }) })
            let cards = []
            function collect(item) {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.objectName !== "notificationDelegate")
                        collect(child)
                    else if (child.visible && child.item && child.opacity === 1)
                        cards.push(child.item)
                }
            }
            // Laid out and slid into place (the older one moves up as the newest comes): the same
            // for a few looks in a row, one above the other.
            let placed = ""
            let same = 0
            tryVerify(function() {
                cards = []
                collect(main.notificationList)
                if (cards.length !== 2)
                    return false
                cards.sort(function(a, b) { return a.mapToItem(main, 0, 0).y - b.mapToItem(main, 0, 0).y })
                const rects = cards.map(function(card) { return card.mapToItem(main, 0, 0, card.width, card.height) })
                const now = JSON.stringify(rects)
                same = now === placed ? same + 1 : 0
                placed = now
                return same >= 3 && rects[0].y + rects[0].height < rects[1].y
            }, 5000, "two toasts show")
            return cards
        }
        // The point of the window's view at the horizontal centre of the card, at its height `y`.
        function pointOn(main, card, y) { return card.mapToItem(main, card.width / 2, y) }
        // The row the list lays out at a point of the window's view, whatever is drawn over it.
        function rowAt(w, point) {
            const inContent = w.list.contentItem.mapFromItem(w.main, point.x, point.y)
            return w.list.itemAt(inContent.x, inContent.y)
        }

        // With the pointer on a toast over a row the keys act as with the pointer off the list: on
        // the selected row, else on none; the row under the toast, which the user cannot see there,
        // is never the one acted on. In the gap between the toasts the row shows: it is the one
        // under the pointer. Delete, then Shift+Delete (answered with "Remove" when it asks).
        function test_delete_keys_with_the_pointer_on_a_toast_act_as_off_the_list_data() {
            const rows = []
            for (const where of ["on the newest toast", "on the older toast", "between the toasts"])
                for (const selected of [false, true])
                    rows.push({ tag: where + ", " + (selected ? "a row selected" : "no row selected"),
                                where: where, selected: selected })
            return rows
        }
        function test_delete_keys_with_the_pointer_on_a_toast_act_as_off_the_list(data) {
            const w = windowWithRows(11)
            const cards = showToasts(w.main)
            const older = cards[0]
            const newest = cards[1]
            const point = data.where === "on the newest toast" ? pointOn(w.main, newest, newest.height / 2)
                        : data.where === "on the older toast" ? pointOn(w.main, older, older.height / 2)
                        : pointOn(w.main, older, (older.height + newest.mapToItem(older, 0, 0).y) / 2)
            const under = rowAt(w, point)
            verify(under && under.viewModel, "a row lies under the pointer")
            const target = w.items.indexOf(under.viewModel)
            if (data.selected)
                mouseClick(rowOf(w.list, w.items[1]), 200, 30)
            mouseMove(w.main, point.x, point.y)
            if (data.where === "between the toasts")
                tryVerify(function() { return under.hovered }, 5000, "the row between the toasts is hovered")
            else
                tryVerify(function() { return !under.hovered && !findChild(under, "hoverButtons").visible },
                          5000, "the toast takes the hover from the row under it")

            const acted = data.where === "between the toasts" ? target : data.selected ? 1 : -1
            const expected = w.items.map(function() { return "" })
            keyClick(Qt.Key_Delete)
            compare(removeFileAnswered(acted >= 0), acted >= 0, "Shift+Delete asks only about a row it acts on")
            if (acted >= 0) {
                expected[acted] = "delete false,delete true"
                tryCompare(w.items[acted], "calls", ["delete false", "delete true"])
            }
            compare(callsOf(w.items), expected, "the row under the pointer is " + w.items[target].title)
        }

        // With a row's context menu open the keys act only through the menu's own entries, on the
        // menu's row, wherever the pointer rests: on another row, on a toast or on the menu. The
        // menu is opened for Delete, then again for Shift+Delete.
        function test_delete_keys_with_a_rows_context_menu_open_act_on_the_menus_row_data() {
            return ["on another row", "on a toast", "on the menu"].map(function(pointer) {
                return { tag: "pointer " + pointer, pointer: pointer }
            })
        }
        function test_delete_keys_with_a_rows_context_menu_open_act_on_the_menus_row(data) {
            const w = windowWithRows(11)
            const cards = showToasts(w.main)
            const menuRow = rowOf(w.list, w.items[2])
            const expected = w.items.map(function() { return "" })
            for (const withFile of [false, true]) {
                mouseClick(menuRow, 200, 30, Qt.RightButton)
                let menu = null
                tryVerify(function() {
                    menu = findChild(menuRow, "rowContextMenu")
                    return menu && menu.opened
                }, 5000, "the row's context menu opens")
                if (data.pointer === "on another row") {
                    mouseMove(rowOf(w.list, w.items[5]), 200, 30)
                } else if (data.pointer === "on a toast") {
                    const point = pointOn(w.main, cards[1], cards[1].height / 2)
                    mouseMove(w.main, point.x, point.y)
                } else {
                    mouseMove(menu.contentItem, menu.contentItem.width / 2, 10)
                }
                if (withFile) {
                    verify(removeFileAnswered(true))
                    expected[2] = "delete false,delete true"
                } else {
                    keyClick(Qt.Key_Delete)
                    expected[2] = "delete false"
                }
                tryCompare(w.items[2], "calls", expected[2].split(","))
                // Its entry used, the menu closes (and goes).
                tryVerify(function() { return !menu || !menu.opened }, 5000, "the menu closes")
                compare(callsOf(w.items), expected)
            }
        }

        // While the control panel or a window of the dialog layer covers the list the keys act on
        // no row, neither the one under the pointer nor the selected one.
        function test_delete_keys_act_on_no_row_while_the_list_is_covered_data() {
            return [{ tag: "the control panel", cover: "the control panel" }, { tag: "the settings", cover: "the settings" }]
        }
        function test_delete_keys_act_on_no_row_while_the_list_is_covered(data) {
            const w = windowWithRows(11)
            mouseClick(rowOf(w.list, w.items[1]), 200, 30)
            const hovered = rowOf(w.list, w.items[3])
            mouseMove(hovered, 200, 30)
            tryVerify(function() { return hovered.hovered })
            if (data.cover === "the control panel") {
                w.main.controlPanelPopup.open()
                tryCompare(w.main.controlPanelPopup, "opened", true)
            } else {
                w.main.showOptimizationTab()
                tryVerify(function() { return w.main.dialogLoader.active })
            }
            mouseMove(hovered, 200, 32)
            keyClick(Qt.Key_Delete)
            verify(!removeFileAnswered(false), "Shift+Delete asks nothing")
            compare(callsOf(w.items), w.items.map(function() { return "" }))
        }

        // The window's keys reach their target from every state a user leaves the window in: the
        // focus is taken out of the toolbar's size field by a click on a row, and back from a
        // question once it closes. Down scrolls the list and Up scrolls it back, Ctrl+V pastes files
        // rather than text into the field, Delete removes the row under the pointer. All through
        // real clicks and key presses.
        function test_window_keys_act_from_every_state_data() {
            const rows = []
            for (const start of ["after a paste", "after a click on a row", "after a click beside the rows",
                                 "after typing in the size field and a click on a row",
                                 "after typing in the size field and a click on empty toolbar space",
                                 "after the question about removing a file is cancelled"])
                for (const key of ["Down and Up", "Ctrl+V", "Delete"])
                    rows.push({ tag: start + ", " + key, start: start, key: key })
            return rows
        }
        function test_window_keys_act_from_every_state(data) {
            const options = dataContext.advancedCompressingSettings
            options.optimizationList.index = 2
            options.unitList.index = 1
            const w = windowWithRows(40)
            const list = w.list
            verify(list.contentHeight > list.height, "the list must scroll")
            const field = findChild(w.main, "sizeInBytesField")
            verify(field.visible)
            const clicked = rowOf(list, w.items[1])

            if (data.start === "after a paste") {
                keyClick(Qt.Key_V, Qt.ControlModifier)
                tryCompare(dataContext, "pasted", 1)
            } else if (data.start === "after a click on a row") {
                mouseClick(clicked, 200, 30)
            } else if (data.start === "after a click beside the rows") {
                mouseClick(list, clicked.mapToItem(list, 0, 0).x / 2, list.height / 2)
            } else if (data.start === "after the question about removing a file is cancelled") {
                mouseMove(clicked, 200, 30)
                tryVerify(function() { return clicked.hovered })
                keyClick(Qt.Key_Delete, Qt.ShiftModifier)
                tryCompare(NeskoSingletones.MessageDialog, "opened", true)
                const cancel = findChild(NeskoSingletones.MessageDialog.content, "rejectButton")
                tryVerify(function() { return !isPolishScheduled(cancel.parent.parent) })
                mouseMove(cancel)
                mouseClick(cancel)
                tryCompare(NeskoSingletones.MessageDialog, "opened", false)
                compare(w.items[1].calls, [])
                // The closed question leaves the focus to the window, not to the item around it.
                tryVerify(function() { return w.main.activeFocus })
            } else {
                mouseClick(field)
                verify(field.activeFocus)
                keyClick(Qt.Key_A, Qt.ControlModifier)
                keyClick("2")
                keyClick("5")
                compare(field.text, "25")
                if (data.start.endsWith("a click on a row")) {
                    mouseClick(clicked, 200, 30)
                } else {
                    const toolBar = findChild(w.main, "toolBar")
                    mouseClick(toolBar, toolBar.width - 200, toolBar.height / 2)
                }
                verify(!field.activeFocus, "the click takes the focus out of the field")
                compare(options.fileSize, 25)
            }
            const fieldText = field.text
            const pasted = dataContext.pasted

            if (data.key === "Down and Up") {
                const top = list.contentY
                // A press moves the list by a row's height.
                keyClick(Qt.Key_Down)
                tryCompare(list, "contentY", top + 64)
                keyClick(Qt.Key_Up)
                tryCompare(list, "contentY", top)
            } else if (data.key === "Ctrl+V") {
                keyClick(Qt.Key_V, Qt.ControlModifier)
                tryCompare(dataContext, "pasted", pasted + 1)
            } else {
                const hovered = rowOf(list, w.items[3])
                mouseMove(hovered, 200, 30)
                tryVerify(function() { return hovered.hovered })
                keyClick(Qt.Key_Delete)
                tryCompare(w.items[3], "calls", ["delete false"])
                const expected = w.items.map(function() { return "" })
                expected[3] = "delete false"
                compare(callsOf(w.items), expected)
            }
            compare(field.text, fieldText, "no key went to the size field")
        }

        function test_parameters_open_the_settings_on_the_optimisation_page() {
            const main = createTemporaryObject(mainComponent, top)
            main.showOptimizationTab()
            tryVerify(function() { return main.dialogLoader.item !== null })
            tryCompare(main.dialogLoader.item, "selectedTabIndex", 1)
        }

        function test_empty_list_shows_the_placeholder_with_the_compress_button() {
            const main = createTemporaryObject(mainComponent, top)
            const placeholder = findChild(main, "emptyPlaceholder")
            verify(placeholder.active)
            compare(findChild(placeholder.item, "placeholderText").text,
                    "Click \"Compress\" or drop image files here and the compression will start instantly.")
            verify(findChild(placeholder.item, "placeholderCompressButton").visible)
            verify(!findChild(main, "compressButton").visible)
            // Items exist but none is shown: the filter hides them.
            dataContext.itemsCount = 2
            compare(findChild(placeholder.item, "placeholderText").text, "No items match your search")
            verify(!findChild(placeholder.item, "placeholderCompressButton").visible)
            verify(findChild(main, "compressButton").visible)
        }
    }
}
