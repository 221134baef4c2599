import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletons

Item {
    id: top
    width: 800
    height: 600

    readonly property var dialog: NeskoSingletons.MessageDialog

    function findByName(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function shownTitle() { return dialog.content.title }
    function findAll(item, name, found) {
        if (!item)
            return found
        if (item.objectName === name)
            found.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAll(item.children[i], name, found)
        return found
    }
    // The button of the shown message: buttons of an earlier message may wait for their deletion.
    function button(name) {
        const found = findAll(dialog.content, name, []).filter(function(item) { return item.parent && item.visible })
        const shown = found.length > 0 ? found[found.length - 1] : null
        // The button column is laid out before the box is drawn; a click lands only after that.
        if (shown)
            testCase.tryVerify(function() { return !testCase.isPolishScheduled(shown.parent.parent) })
        return shown
    }

    TestCase {
        id: testCase
        name: "MessageDialog"
        when: windowShown

        property var log: []

        function initTestCase() { dialog.parent = top }
        function init() { log = [] }
        function cleanup() {
            dialog.queue = []
            dialog.closeDialog()
            tryCompare(dialog, "opened", false)
            dialog.reset()
        }

        function open(title, buttons, extra) {
            dialog.title = title
            dialog.buttons = buttons
            if (extra)
                for (const key in extra)
                    dialog[key] = extra[key]
            dialog.openDialog()
        }

        function test_queue_shows_messages_in_order_data() {
            return [
                { tag: "closed by a button", how: "button" },
                { tag: "closed by Escape", how: "escape" },
                { tag: "closed by a click outside", how: "outside" },
            ]
        }
        function test_queue_shows_messages_in_order(data) {
            const ok = function(name) { return [{ text: "OK", type: Gui.MessageDialog.AcceptButton, callback: function() { log.push(name) } }] }
            open("first", ok("first"))
            open("second", ok("second"))
            open("third", ok("third"))
            tryCompare(dialog, "opened", true)
            compare(shownTitle(), "first")
            compare(dialog.queue.length, 2)
            for (const expected of ["second", "third"]) {
                if (data.how === "button")
                    mouseClick(button("acceptButton"))
                else if (data.how === "escape")
                    keyClick(Qt.Key_Escape)
                else
                    mouseClick(top, 2, 2)
                tryCompare(top, "dialogTitleShown", expected)
            }
            compare(dialog.queue.length, 0)
            if (data.how === "button")
                compare(log, ["first", "second"])
        }
        function test_highest_replaces_the_open_message() {
            open("normal", null)
            open("queued", null)
            tryCompare(dialog, "opened", true)
            open("urgent", null, { priority: Gui.MessageDialog.Highest })
            compare(shownTitle(), "urgent")
            compare(dialog.queue.length, 1, "the replaced message is dropped, not queued")
            dialog.closeDialog()
            tryCompare(top, "dialogTitleShown", "queued")
        }

        function test_no_message_inherits_fields_of_an_earlier_one() {
            open("with buttons", [{ text: "Delete", type: Gui.MessageDialog.DangerButton }], { text: "body", closable: false })
            // A second, queued message sets only its title.
            open("bare", null)
            // The open message's fields were reset after it opened, and the queued one's after queuing.
            compare(dialog.title, "")
            compare(dialog.text, "")
            compare(dialog.buttons, null)
            compare(dialog.closable, true)
            tryCompare(dialog, "opened", true)
            verify(button("dangerButton"))
            dialog.closeDialog()
            tryCompare(top, "dialogTitleShown", "bare")
            compare(button("dangerButton"), null, "the queued message keeps its own (empty) buttons")
            compare(dialog.content.description, "")
        }

        function test_queued_message_keeps_a_snapshot_of_its_buttons() {
            open("first", null)
            const buttons = [{ text: "Keep", type: Gui.MessageDialog.AcceptButton, callback: function() { log.push("kept") } }]
            open("second", buttons)
            buttons[0].text = "Changed afterwards"
            buttons[0].callback = function() { log.push("changed") }
            tryCompare(dialog, "opened", true)
            dialog.closeDialog()
            tryCompare(top, "dialogTitleShown", "second")
            compare(button("acceptButton").text, "Keep")
            mouseClick(button("acceptButton"))
            compare(log, ["kept"])
        }

        function test_button_entries_data() {
            return [
                { tag: "typeFunction wins over type", entry: { text: "X", type: Gui.MessageDialog.AcceptButton,
                  typeFunction: function() { return Gui.MessageDialog.DangerButton } }, name: "dangerButton" },
                { tag: "reject", entry: { text: "X", type: Gui.MessageDialog.RejectButton }, name: "rejectButton" },
                { tag: "critical", entry: { text: "X", type: Gui.MessageDialog.CriticalButton }, name: "criticalButton" },
                { tag: "info", entry: { text: "X", type: Gui.MessageDialog.InfoButton }, name: "infoButton" },
                { tag: "unknown type is a reject button", entry: { text: "X", type: 42 }, name: "rejectButton" },
            ]
        }
        function test_button_entries(data) {
            open("buttons", [data.entry])
            tryCompare(dialog, "opened", true)
            const made = button(data.name)
            verify(made, data.name)
            compare(made.height, 40)
            verify(made.activeFocusOnTab)
        }

        function test_dont_close_on_click_keeps_the_box_open() {
            open("stay", [{ text: "Again", type: Gui.MessageDialog.AcceptButton, dontCloseOnClick: true,
                            callback: function() { log.push("ran") } }])
            tryCompare(dialog, "opened", true)
            mouseClick(button("acceptButton"))
            compare(log, ["ran"])
            wait(50)
            verify(dialog.opened)
        }

        function test_check_box_area_data() {
            return [
                { tag: "all invisible", boxes: [{ text: "a", checked: false, visible: false }], shown: false },
                { tag: "one visible", boxes: [{ text: "a", checked: false, visible: false }, { text: "b", checked: true, visible: true }], shown: true },
                { tag: "no list", boxes: null, shown: false },
            ]
        }
        function test_check_box_area(data) {
            open("boxes", null, { viewModel: { checkboxes: data.boxes } })
            tryCompare(dialog, "opened", true)
            compare(findByName(dialog.content, "checkboxArea").visible, data.shown)
        }

        // The ticks the user gives reach the view model's list, whether its entries are plain values
        // or objects with properties, through the box and through its label.
        function test_check_box_ticks_are_written_back_data() {
            return [
                { tag: "plain values", entries: function() { return [{ text: "Don't ask again", checked: false, visible: true }] } },
                { tag: "objects", entries: function() { return [createTemporaryObject(checkboxEntry, top)] } },
            ]
        }
        function test_check_box_ticks_are_written_back(data) {
            const viewModel = createTemporaryObject(checkboxViewModel, top, { checkboxes: data.entries() })
            open("ticks", null, { viewModel: viewModel })
            tryCompare(dialog, "opened", true)
            const box = function() { return findAll(dialog.content, "messageCheckbox", []).filter(function(b) { return b.visible })[0] }
            tryVerify(function() { return !!box() })
            mouseClick(box())
            compare(viewModel.checkboxes[0].checked, true, "a tick on the box is kept")
            tryVerify(function() { return box().checked })
            // A click on the label toggles it back.
            mouseClick(box().parent.children[1])
            compare(viewModel.checkboxes[0].checked, false, "a click on the label is kept")
            tryVerify(function() { return !box().checked })
        }

        function test_not_closable_ignores_escape() {
            open("modal", null, { closable: false })
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Escape)
            wait(50)
            verify(dialog.opened)
        }
    }

    Component { id: checkboxViewModel; QtObject { property var checkboxes: [] } }
    Component { id: checkboxEntry; QtObject { property string text: "Don't ask again"; property bool checked: false; property bool visible: true } }

    // The shown title as a property, so that tryCompare can wait for it.
    readonly property string dialogTitleShown: dialog.opened && dialog.content ? dialog.content.title : ""
}
