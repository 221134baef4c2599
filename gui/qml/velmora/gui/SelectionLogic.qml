// Turns clicks and key presses of a list or a grid with fixed cells into commands on a selection
// model (setCurrentIndex, select, selectFromCurrent, clear, selectAll).
import QtQuick
import QtQml.Models

QtObject {
    id: root
    property var itemView
    property var flickable: itemView
    property int itemWidth: 30
    property int itemHeight: 30
    property int itemSpacing: 0
    property var itemModel
    property var selectionModel
    property bool multiselect: false
    property bool grid: false
    property bool spacingInTheRowEnd: true
    property bool multiselectAlternativeMode: false

    readonly property int cellWidth: itemWidth + itemSpacing
    readonly property int cellHeight: itemHeight + itemSpacing
    readonly property int itemsPerRow: {
        if (!grid || !itemView || cellWidth <= 0)
            return 1
        const count = itemView.width / cellWidth
        return Math.max(1, spacingInTheRowEnd ? Math.floor(count) : Math.ceil(count))
    }

    function __focusView() {
        if (itemView)
            itemView.forceActiveFocus()
    }

    function __rowCount() {
        return itemModel ? itemModel.rowCount() : 0
    }

    function processItemClick(mouse, index) {
        const target = itemModel.index(index, 0)
        if (mouse.button === Qt.RightButton) {
            if (mouse.modifiers === Qt.NoModifier) {
                if (multiselect && multiselectAlternativeMode)
                    selectionModel.setCurrentIndex(target, ItemSelectionModel.Select)
                else if (!selectionModel.isSelected(target))
                    selectionModel.setCurrentIndex(target, ItemSelectionModel.ClearAndSelect)
            }
        } else if (multiselect && (mouse.modifiers & Qt.ShiftModifier)) {
            selectionModel.selectFromCurrent(target, multiselectAlternativeMode ? ItemSelectionModel.Select
                                                                                : ItemSelectionModel.ClearAndSelect)
        } else if (multiselect && (multiselectAlternativeMode || (mouse.modifiers & Qt.ControlModifier))) {
            selectionModel.setCurrentIndex(target, ItemSelectionModel.Toggle)
        } else {
            selectionModel.setCurrentIndex(target, ItemSelectionModel.ClearAndSelect)
        }
        __focusView()
    }

    function processViewClick(mouse) {
        if (multiselect && !multiselectAlternativeMode && mouse.button !== Qt.RightButton
                && mouse.modifiers === Qt.NoModifier)
            selectionModel.clear()
        __focusView()
    }

    function __moveTo(row, modifiers) {
        const target = itemModel.index(row, 0)
        if (multiselect && (modifiers & Qt.ShiftModifier)) {
            selectionModel.selectFromCurrent(target, ItemSelectionModel.Select)
            selectionModel.setCurrentIndex(target, ItemSelectionModel.Select)
        } else if (multiselect && (modifiers & Qt.ControlModifier)) {
            selectionModel.setCurrentIndex(target, ItemSelectionModel.Select)
        } else if (multiselect && multiselectAlternativeMode) {
            selectionModel.setCurrentIndex(target, ItemSelectionModel.NoUpdate)
        } else {
            selectionModel.setCurrentIndex(target, ItemSelectionModel.ClearAndSelect)
        }
        __ensureVisible(row)
    }

    function __ensureVisible(row) {
        if (!flickable)
            return
        const viewOffset = flickable === itemView ? 0 : itemView.y
        const top = viewOffset + Math.floor(row / itemsPerRow) * cellHeight
        if (top < flickable.contentY)
            flickable.contentY = top
        else if (top > flickable.contentY + flickable.height - cellHeight)
            flickable.contentY += top - (flickable.contentY + flickable.height - cellHeight)
    }

    function processKeyPress(event) {
        const count = __rowCount()
        if (count === 0)
            return
        if (multiselect && event.matches(StandardKey.SelectAll)) {
            selectionModel.selectAll()
            __focusView()
            return
        }
        event.accepted = true
        const current = selectionModel.currentIndex
        const row = current && current.valid ? current.row : 0
        const last = count - 1
        const pageStep = Math.floor(itemView.height * itemsPerRow / cellHeight)
        let target = -1
        switch (event.key) {
        case Qt.Key_PageUp: target = Math.max(0, row - pageStep); break
        case Qt.Key_PageDown: target = Math.min(last, row + pageStep); break
        case Qt.Key_Up: target = row > 0 ? Math.max(0, row - itemsPerRow) : row; break
        case Qt.Key_Down: target = row < last ? Math.min(last, row + itemsPerRow) : row; break
        case Qt.Key_Left: if (grid) target = Math.max(0, row - 1); break
        case Qt.Key_Right: if (grid) target = Math.min(last, row + 1); break
        case Qt.Key_Home: target = 0; break
        case Qt.Key_End: target = last; break
        case Qt.Key_Space:
            if (multiselect && multiselectAlternativeMode)
                selectionModel.select(itemModel.index(row, 0), ItemSelectionModel.Toggle)
            break
        }
        if (target >= 0)
            __moveTo(target, event.modifiers)
        __focusView()
    }
}
