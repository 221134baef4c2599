// A selection model with range operations and the selection flags as an enumeration QML can name;
// the selection helpers of the QML controls drive it.
#pragma once

#include <QItemSelectionModel>

namespace Base {

// A selection model with range operations and the selection flags as an enumeration QML can name.
class NotifySelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    enum NotifySelectionFlags {
        NoUpdate = QItemSelectionModel::NoUpdate,
        Select = QItemSelectionModel::Select,
        Toggle = QItemSelectionModel::Toggle,
        ClearAndSelect = QItemSelectionModel::ClearAndSelect,
    };
    Q_ENUM(NotifySelectionFlags)

    explicit NotifySelectionModel(QAbstractItemModel* model = nullptr);

    // Selects from the current index to `index`; nothing without a valid current index.
    Q_INVOKABLE void selectFromCurrent(const QModelIndex& index, QItemSelectionModel::SelectionFlags command);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void unselectAll();

private:
    void selectAllRows(QItemSelectionModel::SelectionFlags command);
};

}  // namespace Base
