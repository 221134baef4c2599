/*
 * Turns each request into a single range, anchored at the current index or spanning the top-level
 * rows, and applies it with one select call.
 */
#include "base/NotifySelectionModel.h"

namespace Base {

NotifySelectionModel::NotifySelectionModel(QAbstractItemModel* model) : QItemSelectionModel(model) {}

void NotifySelectionModel::selectFromCurrent(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    if (!currentIndex().isValid()) return;
    select(QItemSelection(currentIndex(), index), command);
}

void NotifySelectionModel::selectAllRows(QItemSelectionModel::SelectionFlags command) {
    if (!model()) return;
    const int rows = model()->rowCount();
    if (rows < 1) return;
    // Covers column 0 only: 3 rows give rows 0 to 2, while 0 rows would ask for row -1, an invalid
    // index.
    select(QItemSelection(model()->index(0, 0), model()->index(rows - 1, 0)), command);
}

void NotifySelectionModel::selectAll() { selectAllRows(QItemSelectionModel::Select); }

void NotifySelectionModel::unselectAll() { selectAllRows(QItemSelectionModel::Deselect); }

}  // namespace Base
