// Selection handling of a list view with a current index: clicks, Shift and Control ranges, keys.
import QtQuick
import QtQml.Models

QtObject {
    id: root
    required property var listView
    required property var selectionModel
    property var listModel: selectionModel ? selectionModel.model : null
    property int selectionStartIndex: 0
    readonly property var mode: ({
        select: ItemSelectionModel.Select,
        toggle: ItemSelectionModel.Toggle,
        clearAndSelect: ItemSelectionModel.ClearAndSelect,
        noUpdate: ItemSelectionModel.NoUpdate
    })

    function selectItemAt(index, selectionMode) {
        if (!listModel || !selectionModel)
            return
        selectionModel.setCurrentIndex(listModel.index(index, 0),
                                       selectionMode === undefined ? mode.clearAndSelect : selectionMode)
        listView.currentIndex = index
    }

    function __selectRange(index) {
        selectionModel.clearSelection()
        selectItemAt(selectionStartIndex, mode.select)
        selectionModel.selectFromCurrent(listModel.index(index, 0), mode.select)
        selectItemAt(index, mode.select)
    }

    function moveSelection(index, modifiers) {
        if (modifiers & Qt.ShiftModifier) {
            __selectRange(index)
        } else {
            selectionStartIndex = index
            if (!(modifiers & Qt.ControlModifier))
                selectItemAt(index, mode.clearAndSelect)
        }
        listView.currentIndex = index
    }

    function processKey(event) {
        if (!listModel || listModel.rowCount() === 0)
            return
        if (event.matches(StandardKey.SelectAll)) {
            selectionModel.selectAll()
            return
        }
        switch (event.key) {
        case Qt.Key_Up:
            listView.decrementCurrentIndex()
            moveSelection(listView.currentIndex, event.modifiers)
            break
        case Qt.Key_Down:
            listView.incrementCurrentIndex()
            moveSelection(listView.currentIndex, event.modifiers)
            break
        case Qt.Key_Home:
            moveSelection(0, event.modifiers)
            break
        case Qt.Key_End:
            moveSelection(listModel.rowCount() - 1, event.modifiers)
            break
        case Qt.Key_Space:
            if (!(event.modifiers & Qt.ControlModifier))
                return
            selectItemAt(listView.currentIndex, mode.toggle)
            break
        default:
            return
        }
        event.accepted = true
    }

    function processItemClicked(mouse, index) {
        if (mouse.button === Qt.RightButton) {
            if (mouse.modifiers === Qt.NoModifier && !selectionModel.isSelected(listModel.index(index, 0)))
                selectItemAt(index)
        } else if (mouse.modifiers & Qt.ShiftModifier) {
            __selectRange(index)
        } else {
            selectionStartIndex = index
            selectItemAt(index, (mouse.modifiers & Qt.ControlModifier) ? mode.toggle : mode.clearAndSelect)
        }
        listView.forceActiveFocus()
    }

    function processViewClicked(mouse) {
        if (mouse.button !== Qt.RightButton && mouse.modifiers === Qt.NoModifier)
            selectionModel.clear()
        listView.forceActiveFocus()
    }

    function selectCurrent() {
        selectItemAt(listView.currentIndex, mode.clearAndSelect)
    }
}
