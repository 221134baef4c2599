// Lists opened and entries picked with the pointer and the keyboard: combo boxes over every kind of
// model, the split drop-down button's two parts, the search box's clear button.
import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: top
    width: 700
    height: 500

    ListModel {
        id: roleModel
        ListElement { name: "Low"; rank: 1 }
        ListElement { name: "Medium"; rank: 2 }
        ListElement { name: "High"; rank: 3 }
    }

    Component {
        id: neskoBox
        NeskoGui.ComboBox { width: 200 }
    }
    Component {
        id: plainBox
        Gui.ComboBox { width: 200 }
    }
    Component {
        id: dropdown
        NeskoGui.DropdownButton { width: 200; height: 40 }
    }
    Component {
        id: searchBox
        NeskoGui.SearchBox { width: 300 }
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

    TestCase {
        id: testCase
        name: "Lists"
        when: windowShown

        function init() {
            // Delegates that cannot be made leave an empty list behind this warning.
            failOnWarning(/Required property/)
        }

        // The entries the open list shows, as the user reads them.
        function shownEntries(box) {
            const list = box.popup.contentItem
            tryVerify(function() { return list.count > 0 })
            // The entries where the list lays them out: a list places them once a frame, and the
            // pointer is to find each where it shows.
            list.forceLayout()
            const texts = []
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                verify(item, "entry " + i + " exists")
                texts.push(item.entryText)
            }
            return texts
        }

        function test_list_opens_and_an_entry_is_picked_data() {
            return [
                { tag: "nesko, strings", component: neskoBox, model: ["JPEG", "PNG", "WebP"], role: "", expected: ["JPEG", "PNG", "WebP"] },
                { tag: "nesko, objects with a text role", component: neskoBox, model: [{ label: "en" }, { label: "de" }, { label: "fr" }], role: "label", expected: ["en", "de", "fr"] },
                { tag: "nesko, item model with a text role", component: neskoBox, model: roleModel, role: "name", expected: ["Low", "Medium", "High"] },
                { tag: "plain, strings", component: plainBox, model: ["Auto", "SOCKS5", "HTTP"], role: "", expected: ["Auto", "SOCKS5", "HTTP"] },
                { tag: "split button, strings", component: dropdown, model: ["Compress", "Compress to..."], role: "", expected: ["Compress", "Compress to..."] },
            ]
        }
        function test_list_opens_and_an_entry_is_picked(data) {
            const box = createTemporaryObject(data.component, top, { x: 20, y: 20, textRole: data.role, model: data.model })
            verify(box)
            const activated = createTemporaryObject(signalSpyComponent, top, { target: box, signalName: "activated" })
            // The list opens from the arrow, as the user opens it.
            mouseClick(box, box.width - 10, box.height / 2)
            tryCompare(box.popup, "opened", true)
            compare(shownEntries(box), data.expected)
            const last = data.expected.length - 1
            const entry = box.popup.contentItem.itemAtIndex(last)
            // The pointer goes to the entry first, as a user's does.
            mouseMove(entry)
            tryVerify(function() { return entry.hovered })
            mouseClick(entry)
            tryCompare(box.popup, "visible", false)
            compare(box.currentIndex, last)
            compare(box.displayText, data.expected[last])
            compare(activated.count, 1)

            // The keyboard picks as well: open, go up one entry, accept. The pointer leaves first: an
            // entry that opens under a resting pointer takes the highlight when the next frame delivers
            // the hover, which on a busy machine can come between the keys.
            mouseMove(top, top.width - 5, top.height - 5)
            box.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(box.popup, "opened", true)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Return)
            tryCompare(box.popup, "visible", false)
            compare(box.currentIndex, last - 1)
        }

        function test_split_button_left_part_is_a_button() {
            const button = createTemporaryObject(dropdown, top, { x: 20, y: 20, model: ["Compress", "Compress to..."] })
            const clicked = createTemporaryObject(signalSpyComponent, top, { target: button, signalName: "buttonClicked" })
            mouseClick(button, 20, button.height / 2)
            compare(clicked.count, 1, "the left part clicks")
            wait(50)
            verify(!button.popup.visible, "the left part does not open the list")
            mouseClick(button, button.width - 10, button.height / 2)
            tryCompare(button.popup, "opened", true)
            compare(clicked.count, 1, "the arrow opens the list without a click")
        }

        function test_search_box_clear_button() {
            const box = createTemporaryObject(searchBox, top, { x: 20, y: 300 })
            const cleared = createTemporaryObject(signalSpyComponent, top, { target: box, signalName: "cleared" })
            box.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(box.text, "ab")
            const clear = findAll(box, "clearButton", [])[0]
            verify(clear && clear.visible)
            mouseClick(clear)
            compare(box.text, "")
            compare(cleared.count, 1)
            verify(!clear.visible)
        }
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
