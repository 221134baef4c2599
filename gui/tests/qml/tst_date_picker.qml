import QtQuick
import QtTest
import velmora.gui 1.1 as Gui

// The date picker after its range changes: the list shows the selected date's month, whatever
// month it showed before, and stays there.
Item {
    id: top
    width: 400
    height: 400

    Component {
        id: pickerComponent
        Gui.DatePicker {}
    }

    TestCase {
        name: "DatePicker"
        when: windowShown

        function find(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }
        // The month the list shows where the picker reads its current month: at its right edge,
        // three day rows below its top.
        function shownMonth(picker) {
            const list = find(picker, "monthList")
            const entry = list.itemAt(list.width - 1, list.contentY + 3 * picker.dayDelegateHeight)
            return entry ? entry.first.getFullYear() + "-" + (entry.first.getMonth() + 1) : "none"
        }

        function test_a_range_change_shows_the_selected_month_data() {
            // Each row starts from 15 June 2024 selected in the default range (January 2000 to
            // December 2050); "next" scrolls on by a month first.
            return [
                { tag: "an earlier minimum", changes: [{ minimumDate: new Date(2020, 0, 1) }], shown: "2024-6" },
                { tag: "a later minimum before the date", changes: [{ minimumDate: new Date(2023, 2, 10) }], shown: "2024-6" },
                { tag: "an earlier maximum after the date", changes: [{ maximumDate: new Date(2030, 11, 31, 23, 59, 59) }],
                  shown: "2024-6" },
                { tag: "the date's month first and last",
                  changes: [{ minimumDate: new Date(2024, 5, 1) }, { maximumDate: new Date(2024, 5, 30, 23, 59, 59) }],
                  shown: "2024-6" },
                { tag: "after scrolling away", next: 5, changes: [{ minimumDate: new Date(2010, 6, 1) }], shown: "2024-6" },
                // The date out of the new range, today after it: the range's end.
                { tag: "a range before the date",
                  changes: [{ minimumDate: new Date(1990, 0, 1) }, { maximumDate: new Date(1995, 11, 31, 23, 59, 59) }],
                  shown: "1995-12" },
            ]
        }
        function test_a_range_change_shows_the_selected_month(data) {
            const picker = createTemporaryObject(pickerComponent, top, { selectedDate: new Date(2024, 5, 15) })
            verify(picker)
            tryVerify(function() { return shownMonth(picker) === "2024-6" }, 5000, shownMonth(picker))
            for (let i = 0; i < (data.next || 0); ++i)
                picker.nextAction.trigger()
            if (data.next)
                tryVerify(function() { return shownMonth(picker) !== "2024-6" }, 5000)
            for (const change of data.changes)
                for (const name in change)
                    picker[name] = change[name]
            tryVerify(function() { return shownMonth(picker) === data.shown }, 5000, shownMonth(picker))
            // Still there once the list's scroll animation and the deferred reading are over.
            wait(500)
            compare(shownMonth(picker), data.shown)
            const [year, month] = data.shown.split("-").map(Number)
            compare(find(picker, "monthTitle").text, Qt.locale().standaloneMonthName(month - 1, Locale.LongFormat) + " " + year)
        }
    }
}
