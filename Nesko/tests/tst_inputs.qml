import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: top
    width: 600
    height: 400

    NeskoGui.DateTextField { id: dateField; width: 200 }
    NeskoGui.TextField { id: passwordField; y: 50; echoMode: TextInput.Password }
    NeskoGui.TitledSlider { id: titledSlider; y: 100; width: 400; from: 0; to: 100; targetValue: 50 }

    function findByName(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "Inputs"
        when: windowShown

        function test_date_punctuation_data() {
            return [
                { tag: "4 gets a leading zero and a dot", typed: "4", text: "04." },
                { tag: "1 2 gets a dot", typed: "12", text: "12." },
                { tag: "1 2 1 2 gets the century", typed: "1212", text: "12.12.20" },
                { tag: "3 1 5 pads the month", typed: "315", text: "31.05.20" },
                { tag: "1 and a dot pads the day", typed: "1.", text: "01." },
                { tag: "a one-digit month with a dot", typed: "121.", text: "12.01.20" },
                { tag: "the user adds the year's last digits", typed: "010224", text: "01.02.2024" },
            ]
        }
        function test_date_punctuation(data) {
            dateField.clear()
            dateField.previousText = ""
            dateField.forceActiveFocus()
            for (let i = 0; i < data.typed.length; ++i) {
                const c = data.typed[i]
                keyClick(c === "." ? Qt.Key_Period : Qt.Key_0 + Number(c))
            }
            compare(dateField.text, data.text)
        }

        function test_date_is_parsed_and_typing_after_a_deletion_is_punctuated() {
            dateField.clear()
            dateField.previousText = ""
            dateField.forceActiveFocus()
            for (const c of "311224")
                keyClick(Qt.Key_0 + Number(c))
            compare(dateField.text, "31.12.2024")
            verify(dateField.valid)
            compare(dateField.date.getFullYear(), 2024)
            compare(dateField.date.getMonth(), 11)
            // Back to "31" and a new month: the dot comes again.
            for (let i = 0; i < 8; ++i)
                keyClick(Qt.Key_Backspace)
            compare(dateField.text, "31")
            keyClick(Qt.Key_0)
            compare(dateField.text.indexOf("31."), 0, dateField.text)
        }

        function test_password_field_shows_bullets_only() {
            passwordField.text = "secret"
            compare(passwordField.displayText, "\u2022\u2022\u2022\u2022\u2022\u2022")
            verify(passwordField.displayText.indexOf("s") < 0)
        }

        function test_titled_slider_clamps_typed_values_data() {
            return [
                { tag: "above the range", typed: "250", value: 100 },
                { tag: "below the range", typed: "-5", value: 0 },
                { tag: "inside", typed: "42", value: 42 },
                { tag: "not a number keeps the value", typed: "abc", value: 50 },
            ]
        }
        function test_titled_slider_clamps_typed_values(data) {
            titledSlider.value = 50
            const field = findByName(titledSlider, "valueField")
            field.text = data.typed
            field.editingFinished()
            compare(titledSlider.value, data.value)
            compare(field.text, String(data.value))
        }

        function test_titled_slider_follows_the_target() {
            titledSlider.targetValue = 77
            compare(titledSlider.value, 77)
        }
    }
}
