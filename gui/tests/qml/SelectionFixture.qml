// A list model of n rows and a selection model double that records the selection the way the
// notify selection model does (current index, selected rows, range from the current index).
import QtQuick
import QtQml.Models

QtObject {
    id: fixture
    property int rows: 10
    property var selected: ({})
    property int currentRow: -1

    readonly property var model: QtObject {
        function index(row, column) { return { row: row, valid: row >= 0 } }
        function rowCount() { return fixture.rows }
    }

    readonly property var selectionModel: QtObject {
        readonly property var model: fixture.model
        readonly property var currentIndex: ({ row: fixture.currentRow, valid: fixture.currentRow >= 0 })
        function __apply(row, flags) {
            const copy = Object.assign({}, fixture.selected)
            if ((flags & ItemSelectionModel.Clear) !== 0)
                for (const key in copy) delete copy[key]
            if ((flags & ItemSelectionModel.Toggle) !== 0) {
                if (copy[row]) delete copy[row]; else copy[row] = true
            } else if ((flags & ItemSelectionModel.Select) !== 0) {
                copy[row] = true
            }
            fixture.selected = copy
        }
        function setCurrentIndex(index, flags) {
            fixture.currentRow = index.row
            __apply(index.row, flags)
        }
        function select(index, flags) { __apply(index.row, flags) }
        function isSelected(index) { return !!fixture.selected[index.row] }
        function clear() { fixture.selected = ({}); fixture.currentRow = -1 }
        function clearSelection() { fixture.selected = ({}) }
        function selectAll() {
            const all = {}
            for (let i = 0; i < fixture.rows; ++i) all[i] = true
            fixture.selected = all
        }
        function selectFromCurrent(index, flags) {
            if (fixture.currentRow < 0)
                return
            const from = Math.min(fixture.currentRow, index.row)
            const to = Math.max(fixture.currentRow, index.row)
            const copy = (flags & ItemSelectionModel.Clear) !== 0 ? {} : Object.assign({}, fixture.selected)
            for (let i = from; i <= to; ++i) copy[i] = true
            fixture.selected = copy
        }
    }

    function reset(rowCount) {
        rows = rowCount
        selected = ({})
        currentRow = -1
    }
    function selectedRows() {
        return Object.keys(selected).map(Number).sort(function(a, b) { return a - b })
    }
}
