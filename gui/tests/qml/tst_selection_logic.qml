import QtQuick
import QtTest
import velmora.gui 1.1 as Gui

Item {
    id: top
    width: 400
    height: 300

    SelectionFixture { id: fixture }

    // A view with 30 x 30 cells: 4 per row in a 120-pixel wide grid.
    Flickable {
        id: view
        width: 120
        height: 90
        contentHeight: 3000
    }

    Gui.SelectionLogic {
        id: logic
        itemView: view
        itemModel: fixture.model
        selectionModel: fixture.selectionModel
    }

    ListView {
        id: listView
        width: 100
        height: 100
        model: 10
        delegate: Item { width: 10; height: 10 }
    }

    Gui.ListViewSelectionLogic {
        id: listLogic
        listView: listView
        selectionModel: fixture.selectionModel
    }

    function mouse(button, modifiers) { return { button: button, modifiers: modifiers, accepted: true } }
    function key(code, modifiers) {
        return { key: code, modifiers: modifiers || Qt.NoModifier, accepted: false,
                 matches: function(sequence) { return sequence === StandardKey.SelectAll && code === Qt.Key_A
                                                      && (modifiers & Qt.ControlModifier) } }
    }

    TestCase {
        name: "SelectionLogic"

        function init() {
            fixture.reset(10)
            logic.multiselect = false
            logic.grid = false
            logic.multiselectAlternativeMode = false
            listLogic.selectionStartIndex = 0
            listView.currentIndex = 0
            view.contentY = 0
        }

        function test_grid_keys_data() {
            return [
                { tag: "up from row 6 goes a row of four back", start: 6, keys: [Qt.Key_Up], current: 2 },
                { tag: "up twice clamps at row 0", start: 6, keys: [Qt.Key_Up, Qt.Key_Up], current: 0 },
                { tag: "left at row 0 stays", start: 0, keys: [Qt.Key_Left], current: 0 },
                { tag: "down clamps at the last row", start: 8, keys: [Qt.Key_Down], current: 9 },
                { tag: "right moves one item", start: 3, keys: [Qt.Key_Right], current: 4 },
                { tag: "home and end", start: 5, keys: [Qt.Key_End, Qt.Key_Home], current: 0 },
                { tag: "page down moves by the visible cells", start: 0, keys: [Qt.Key_PageDown], current: 9 },
            ]
        }
        function test_grid_keys(data) {
            logic.grid = true
            compare(logic.itemsPerRow, 4)
            fixture.selectionModel.setCurrentIndex(fixture.model.index(data.start, 0), 3)
            for (let i = 0; i < data.keys.length; ++i) {
                const event = key(data.keys[i])
                logic.processKeyPress(event)
                verify(event.accepted)
            }
            compare(fixture.currentRow, data.current)
            compare(fixture.selectedRows(), [data.current])
        }

        function test_keys_on_empty_model_and_letters() {
            fixture.reset(0)
            let event = key(Qt.Key_Down)
            logic.processKeyPress(event)
            verify(!event.accepted)
            fixture.reset(3)
            event = key(Qt.Key_X)
            logic.processKeyPress(event)
            verify(event.accepted, "a non-empty model consumes every key")
        }

        function test_shift_down_extends_from_the_current_row() {
            logic.multiselect = true
            fixture.selectionModel.setCurrentIndex(fixture.model.index(2, 0), 3)
            logic.processKeyPress(key(Qt.Key_Down, Qt.ShiftModifier))
            logic.processKeyPress(key(Qt.Key_Down, Qt.ShiftModifier))
            compare(fixture.selectedRows(), [2, 3, 4])
            compare(fixture.currentRow, 4)
        }

        function test_scrolls_the_row_into_view() {
            fixture.reset(200)
            fixture.selectionModel.setCurrentIndex(fixture.model.index(0, 0), 3)
            logic.processKeyPress(key(Qt.Key_End))
            // Row 199 has its top at 199 * 30; it must be inside the 90-pixel view.
            compare(view.contentY, 199 * 30 - (90 - 30))
            logic.processKeyPress(key(Qt.Key_Home))
            compare(view.contentY, 0)
        }

        function test_clicks_data() {
            return [
                { tag: "plain click selects one", multi: false, alt: false, pre: [1, 4], button: Qt.LeftButton, mods: Qt.NoModifier, row: 6, rows: [6] },
                { tag: "shift without multiselect selects one", multi: false, alt: false, pre: [1], button: Qt.LeftButton, mods: Qt.ShiftModifier, row: 6, rows: [6] },
                { tag: "control without multiselect selects one", multi: false, alt: false, pre: [1], button: Qt.LeftButton, mods: Qt.ControlModifier, row: 6, rows: [6] },
                { tag: "control toggles with multiselect", multi: true, alt: false, pre: [1], button: Qt.LeftButton, mods: Qt.ControlModifier, row: 6, rows: [1, 6] },
                { tag: "shift selects the range", multi: true, alt: false, pre: [2], button: Qt.LeftButton, mods: Qt.ShiftModifier, row: 5, rows: [2, 3, 4, 5] },
                { tag: "alternative mode toggles on a plain click", multi: true, alt: true, pre: [1], button: Qt.LeftButton, mods: Qt.NoModifier, row: 3, rows: [1, 3] },
                { tag: "right click on a selected row keeps the selection", multi: true, alt: false, pre: [1, 2, 3], button: Qt.RightButton, mods: Qt.NoModifier, row: 2, rows: [1, 2, 3] },
                { tag: "right click on an unselected row selects it alone", multi: true, alt: false, pre: [1, 2], button: Qt.RightButton, mods: Qt.NoModifier, row: 7, rows: [7] },
                { tag: "right click with a modifier does nothing", multi: true, alt: false, pre: [1], button: Qt.RightButton, mods: Qt.ShiftModifier, row: 7, rows: [1] },
            ]
        }
        function test_clicks(data) {
            logic.multiselect = data.multi
            logic.multiselectAlternativeMode = data.alt
            for (let i = 0; i < data.pre.length; ++i)
                fixture.selectionModel.setCurrentIndex(fixture.model.index(data.pre[i], 0), i === 0 ? 3 : 2)
            logic.processItemClick(mouse(data.button, data.mods), data.row)
            compare(fixture.selectedRows(), data.rows)
        }

        function test_view_click_data() {
            return [
                { tag: "clears with multiselect", multi: true, alt: false, cleared: true },
                { tag: "keeps in the alternative mode", multi: true, alt: true, cleared: false },
                { tag: "keeps without multiselect", multi: false, alt: false, cleared: false },
            ]
        }
        function test_view_click(data) {
            logic.multiselect = data.multi
            logic.multiselectAlternativeMode = data.alt
            fixture.selectionModel.setCurrentIndex(fixture.model.index(3, 0), 3)
            logic.processViewClick(mouse(Qt.LeftButton, Qt.NoModifier))
            compare(fixture.selectedRows().length === 0, data.cleared)
        }

        function test_list_shift_click_and_shift_down() {
            listLogic.processItemClicked(mouse(Qt.LeftButton, Qt.NoModifier), 2)
            listLogic.processItemClicked(mouse(Qt.LeftButton, Qt.ShiftModifier), 5)
            compare(fixture.selectedRows(), [2, 3, 4, 5])
            compare(fixture.currentRow, 5)
            compare(listView.currentIndex, 5)
            const event = key(Qt.Key_Down, Qt.ShiftModifier)
            listLogic.processKey(event)
            verify(event.accepted)
            compare(fixture.selectedRows(), [2, 3, 4, 5, 6])
            compare(listView.currentIndex, 6)
        }

        function test_list_keys_data() {
            return [
                { tag: "end selects the last row", keys: [Qt.Key_End], mods: Qt.NoModifier, rows: [9], current: 9 },
                { tag: "up stops at the first row", keys: [Qt.Key_Up, Qt.Key_Up], mods: Qt.NoModifier, rows: [0], current: 0 },
                { tag: "control moves without selecting", keys: [Qt.Key_Down, Qt.Key_Down], mods: Qt.ControlModifier, rows: [0], current: 2 },
            ]
        }
        function test_list_keys(data) {
            listLogic.selectItemAt(0)
            for (let i = 0; i < data.keys.length; ++i)
                listLogic.processKey(key(data.keys[i], data.mods))
            compare(fixture.selectedRows(), data.rows)
            compare(listView.currentIndex, data.current)
        }

        function test_list_control_space_toggles_and_other_keys_pass() {
            listLogic.selectItemAt(4)
            let event = key(Qt.Key_Space, Qt.ControlModifier)
            listLogic.processKey(event)
            verify(event.accepted)
            compare(fixture.selectedRows(), [])
            event = key(Qt.Key_X)
            listLogic.processKey(event)
            verify(!event.accepted)
        }

        function test_list_control_click_toggles_and_right_click_keeps() {
            listLogic.processItemClicked(mouse(Qt.LeftButton, Qt.NoModifier), 1)
            listLogic.processItemClicked(mouse(Qt.LeftButton, Qt.ControlModifier), 3)
            compare(fixture.selectedRows(), [1, 3])
            listLogic.processItemClicked(mouse(Qt.RightButton, Qt.NoModifier), 3)
            compare(fixture.selectedRows(), [1, 3])
            listLogic.processViewClicked(mouse(Qt.LeftButton, Qt.NoModifier))
            compare(fixture.selectedRows(), [])
        }
    }
}
