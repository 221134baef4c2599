import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletons

Item {
    id: top
    width: 800
    height: 600

    readonly property var dialog: NeskoSingletons.MessageDialog
    readonly property var validator: NeskoSingletons.PathLengthValidator

    QtObject {
        id: messageViewModel
        property bool dontAskAgain: false
        property var checkboxes: [{ text: "Don't ask again", checked: false, visible: true }]
    }
    QtObject {
        id: settings
        property int maxPathLength: 20
        property int recommendedPathLength: 10
        property bool askPathLengthWarning: true
        property var messageDialogViewModel: messageViewModel
    }

    function findAll(item, name, found) {
        if (!item)
            return found
        if (item.objectName === name)
            found.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAll(item.children[i], name, found)
        return found
    }
    // The button of the shown message, once the buttons of an earlier message are gone.
    function shownButton(name) {
        let found = []
        testCase.tryVerify(function() { found = findAll(dialog.content, name, []); return found.length === 1 })
        // The button column is laid out before the box is drawn; a click lands only after that.
        testCase.tryVerify(function() { return !testCase.isPolishScheduled(found[0].parent.parent) })
        return found[0]
    }

    TestCase {
        id: testCase
        name: "PathLengthValidator"
        when: windowShown

        property var log: []
        function accepted(path) { log.push("accepted " + path) }
        function rejected() { log.push("rejected") }

        function initTestCase() { dialog.parent = top }
        function init() {
            log = []
            settings.askPathLengthWarning = true
            messageViewModel.dontAskAgain = false
        }
        function cleanup() {
            dialog.queue = []
            dialog.closeDialog()
            tryCompare(dialog, "opened", false)
        }

        function test_lengths_data() {
            // Characters beyond the 16-bit range, each two units of a string: emoji and ideographs
            // of the CJK extensions.
            const emoji = "\u{1F600}\u{1F4F7}\u{1F30A}\u{1F9ED}\u{1F5BC}"
            const rareHan = "\u{20BB7}\u{29E3D}\u{2000B}\u{2A6D6}\u{30000}"
            return [
                { tag: "empty path", path: "", dialog: "", log: ["rejected"] },
                { tag: "at the recommended length", path: "a".repeat(10), dialog: "", log: ["accepted " + "a".repeat(10)] },
                { tag: "one over the recommended length asks", path: "a".repeat(11), dialog: "File name length", log: [] },
                { tag: "at the maximum asks", path: "a".repeat(20), dialog: "File name length", log: [] },
                { tag: "one over the maximum refuses", path: "a".repeat(21), dialog: "File path is too long", log: [] },
                { tag: "5 emoji at the recommended length", path: "/a/b/" + emoji, dialog: "", log: ["accepted /a/b/" + emoji] },
                { tag: "5 emoji at the maximum asks", path: "/pictures/" + "x".repeat(5) + emoji, dialog: "File name length", log: [] },
                { tag: "5 emoji one over the maximum refuses", path: "/pictures/" + "x".repeat(6) + emoji, dialog: "File path is too long", log: [] },
                { tag: "rare ideographs at the recommended length", path: "/\u5199\u771f\u96c6/" + rareHan, dialog: "",
                  log: ["accepted /\u5199\u771f\u96c6/" + rareHan] },
                { tag: "rare ideographs at the maximum asks", path: "/" + rareHan + "/" + rareHan + "/" + rareHan + "/" + "\u{2B740}",
                  dialog: "File name length", log: [] },
                { tag: "rare ideographs one over the maximum refuses", path: "/" + rareHan + "/" + rareHan + "/" + rareHan + "/\u{2B740}\u{2B741}",
                  dialog: "File path is too long", log: [] },
                // A flag is two characters (regional indicators), each two units of the string.
                { tag: "a flag counts as its two characters", path: "/" + "a".repeat(8) + "\u{1F1EF}\u{1F1F5}",
                  dialog: "File name length", log: [] },
            ]
        }
        function test_lengths(data) {
            validator.validate(settings, data.path, accepted, rejected)
            compare(log, data.log)
            if (data.dialog === "") {
                verify(!dialog.opened)
                return
            }
            tryCompare(dialog, "opened", true)
            compare(dialog.content.title, data.dialog)
        }

        function test_too_long_ok_rejects() {
            validator.validate(settings, "a".repeat(25), accepted, rejected)
            tryCompare(dialog, "opened", true)
            compare(dialog.content.description, "Please select a folder with a shorter path.")
            mouseClick(shownButton("acceptButton"))
            compare(log, ["rejected"])
            tryCompare(dialog, "opened", false)
        }

        function test_warning_buttons_data() {
            return [
                { tag: "ok accepts", button: "acceptButton", dontAsk: false, log: ["accepted " + "b".repeat(15)], ask: true },
                { tag: "cancel rejects", button: "rejectButton", dontAsk: false, log: ["rejected"], ask: true },
                { tag: "ok with don't ask again", button: "acceptButton", dontAsk: true, log: ["accepted " + "b".repeat(15)], ask: false },
                { tag: "cancel with don't ask again", button: "rejectButton", dontAsk: true, log: ["rejected"], ask: false },
            ]
        }
        function test_warning_buttons(data) {
            validator.validate(settings, "b".repeat(15), accepted, rejected)
            tryCompare(dialog, "opened", true)
            verify(dialog.content.description.indexOf("10 character") >= 0, dialog.content.description)
            compare(dialog.content.viewModel, messageViewModel)
            messageViewModel.dontAskAgain = data.dontAsk
            mouseClick(shownButton(data.button))
            compare(log, data.log)
            compare(settings.askPathLengthWarning, data.ask)
        }

        function test_no_warning_once_the_user_declined_it() {
            settings.askPathLengthWarning = false
            validator.validate(settings, "c".repeat(15), accepted, rejected)
            compare(log, ["accepted " + "c".repeat(15)])
            verify(!dialog.opened)
        }

        function test_nothing_while_the_message_box_is_open() {
            dialog.title = "busy"
            dialog.openDialog()
            tryCompare(dialog, "opened", true)
            validator.validate(settings, "", accepted, rejected)
            validator.validate(settings, "d".repeat(15), accepted, rejected)
            compare(log, [])
            compare(dialog.queue.length, 0)
        }

        function test_missing_view_model_rejects_and_optional_reject_is_optional() {
            validator.validate(null, "/some/path", accepted, rejected)
            compare(log, ["rejected"])
            validator.validate(null, "/some/path", accepted)
            compare(log, ["rejected"])
        }
    }
}
