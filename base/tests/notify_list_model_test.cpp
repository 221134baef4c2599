// The list model over the observable list: the model tester watching every list operation, the
// exact row signals of moves, swaps and resets, and the refresh of rows from item signals.
#include "base/NotifyListModel.h"
#include "base/NotifyObject.h"
#include "base/NotifySelectionModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Base::NotifyList;
using Base::NotifyListModel;

namespace {

// A notify object with the properties "title" and "state".
class Item : public Base::NotifyObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString state READ state)
public:
    explicit Item(QString title) : title_(std::move(title)) {}
    QString title() const { return title_; }
    QString state() const { return state_; }
    // Copies the old value before overwriting the member, since the signal carries both, new first
    // and old second. By the time it goes out, title() and state() already give the new values.
    // There is no equality check, so setting the same state again still signals.
    void setState(const QString& state) {
        const QString old = state_;
        state_ = state;
        emitPropertyChanged(QStringLiteral("state"), state, old);
    }

private:
    QString title_;
    QString state_;
};

// A plain QObject whose "title" has a notify signal.
class Plain : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
public:
    QString title() const { return title_; }
    // Signals on each call, even when the title is unchanged. Unlike Item's signal, titleChanged()
    // carries neither a name nor a value.
    void setTitle(const QString& title) {
        title_ = title;
        emit titleChanged();
    }
signals:
    void titleChanged();

private:
    QString title_;
};

// Returned as a pointer to QObject, the type the list holds, so a test that needs Item's own
// methods has to cast back with static_cast<Item*>.
QSharedPointer<QObject> item(const char* title) { return QSharedPointer<QObject>(new Item(QString::fromLatin1(title))); }

QStringList titles(const QAbstractItemModel& model) {
    QStringList result;
    // Role 258 is the first property name given to the model, so this helper works only for models
    // built with "title" first. Role 257 would be the object itself.
    for (int row = 0; row < model.rowCount(); ++row) result << model.index(row, 0).data(258).toString();
    return result;
}

}  // namespace

TEST(NotifyListModel, PassesTheModelTesterThroughEveryListOperation) {
    NotifyList list;
    list.append(item("a"));
    NotifyListModel model(&list, {QStringLiteral("title"), QStringLiteral("state")});
    // In Fatal mode a broken model contract aborts the test at the list operation that caused it.
    // The tester is built after the model and so is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    list.append(QList<QSharedPointer<QObject>>{item("b"), item("c")});
    list.prepend(item("z"));
    list.insert(2, item("y"));
    EXPECT_EQ(titles(model), (QStringList{"z", "a", "y", "b", "c"}));
    list.replace(1, item("x"));
    list.remove(0);
    EXPECT_EQ(titles(model), (QStringList{"x", "y", "b", "c"}));
    // The target of move() is the index the entry has afterwards: x goes from 0 to 3 and the list
    // reads y, b, c, x.
    list.move(0, 3);
    EXPECT_EQ(titles(model), (QStringList{"y", "b", "c", "x"}));
    list.move(3, 1);
    EXPECT_EQ(titles(model), (QStringList{"y", "x", "b", "c"}));
    // Two moves between neighbours that cancel out. Moving down by one is the tight case: Qt
    // counts the destination before the move, so row 1 going to 2 must be announced as 3, as Qt
    // refuses a destination of 2.
    list.move(1, 2);
    list.move(2, 1);
    list.swap(0, 3);
    EXPECT_EQ(titles(model), (QStringList{"c", "x", "b", "y"}));
    list.erase(list.begin() + 1);
    list.clear();
    EXPECT_EQ(model.rowCount(), 0);
    // Appending after clear() shows that the model still follows the list once it has been
    // emptied.
    list.append(item("n"));
    EXPECT_EQ(titles(model), (QStringList{"n"}));
}

TEST(NotifyListModel, MovesSwapsAndResetsSignalTheRightRows) {
    NotifyList list;
    list.append(QList<QSharedPointer<QObject>>{item("a"), item("b"), item("c")});
    NotifyListModel model(&list, {QStringLiteral("title")});
    EXPECT_EQ(model.rowCount(), 3);  // entries that were there before the model

    QSignalSpy moved(&model, &QAbstractItemModel::rowsAboutToBeMoved);
    list.move(0, 2);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 0);
    EXPECT_EQ(moved.at(0).at(2).toInt(), 0);
    // The signal's arguments are source parent, first row, last row, destination parent and
    // destination row. The destination is the row before which the entry lands, counted before the
    // move, so 0 to 2 is reported as 3. A backward move needs no such shift: 2 to 0 is reported as
    // 0.
    EXPECT_EQ(moved.at(0).at(4).toInt(), 3);
    list.move(2, 0);
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(1).at(1).toInt(), 2);
    EXPECT_EQ(moved.at(1).at(4).toInt(), 0);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    list.swap(0, 2);
    EXPECT_EQ(moved.count(), 2);
    // A swap is reported as two separate one-row changes, for rows 0 and 2, so row 1 between them
    // is not refreshed and no move is announced.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), 2);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    list.clear();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(NotifyListModel, RolesAndData) {
    NotifyList list;
    auto a = item("a");
    list.append(a);
    NotifyListModel model(&list, {QStringLiteral("title"), QStringLiteral("state")});
    const auto roles = model.roleNames();
    // One role for the object plus one for each of the two names, numbered from 257 in the order
    // the names were given.
    EXPECT_EQ(roles.size(), 3);
    EXPECT_EQ(roles.value(257), "object");
    EXPECT_EQ(roles.value(258), "title");
    EXPECT_EQ(roles.value(259), "state");

    const QModelIndex first = model.index(0, 0);
    EXPECT_EQ(first.data(257).value<QObject*>(), a.data());
    EXPECT_EQ(first.data(258).toString(), "a");
    // 256 and 260 are the numbers just outside the range 257 to 259, so they catch an off-by-one
    // when a role is turned into an index of the names.
    EXPECT_FALSE(first.data(256).isValid());
    EXPECT_FALSE(first.data(260).isValid());
    EXPECT_FALSE(model.data(model.index(1, 0), 257).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), 257).isValid());
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_TRUE(model.flags(first) & Qt::ItemIsSelectable);

    NotifyListModel bare(&list, {});
    EXPECT_EQ(bare.roleNames().size(), 1);
}

TEST(NotifyListModel, ItemSignalsRefreshTheirRow) {
    NotifyList list;
    auto a = item("a");
    auto b = item("b");
    auto plain = QSharedPointer<Plain>::create();
    list.append(QList<QSharedPointer<QObject>>{a, b, plain});
    // No item has a property "missing", and the plain object has no "state" either. The model must
    // accept such names and still follow the items.
    NotifyListModel model(&list, {QStringLiteral("title"), QStringLiteral("state"), QStringLiteral("missing")});
    NotifyListModel bare(&list, {});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy bareChanged(&bare, &QAbstractItemModel::dataChanged);

    static_cast<Item*>(b.data())->setState(QStringLiteral("done"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    // Only the role of the changed property is listed: "state" is the second name, hence 259.
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{259});

    // "size" is not among the names given to the model, so the count must stay at 1.
    static_cast<Item*>(a.data())->emitPropertyChanged(QStringLiteral("size"), 1, 0);
    EXPECT_EQ(changed.count(), 1);

    emit static_cast<Item*>(a.data())->updateRequested();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), 0);
    // updateRequested() names no property, so the list of roles is empty, which in Qt means that
    // any role of the row may have changed. The plain object's notify signal below is passed on in
    // the same way.
    EXPECT_TRUE(changed.at(1).at(2).value<QList<int>>().isEmpty());

    plain->setTitle(QStringLiteral("t"));
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(2).at(0).toModelIndex().row(), 2);
    EXPECT_TRUE(changed.at(2).at(2).value<QList<int>>().isEmpty());

    EXPECT_EQ(bareChanged.count(), 0);  // a model without property names follows no item

    // A removed item is no longer followed.
    list.remove(1);
    // Starts the count afresh after the removal. The local pointer b keeps the item alive, so the
    // silence that follows comes from the model having let go of it, not from the item being
    // destroyed.
    changed.clear();
    static_cast<Item*>(b.data())->setState(QStringLiteral("again"));
    EXPECT_EQ(changed.count(), 0);
}

TEST(NotifyListModel, ListDestroyedLeavesNoRows) {
    auto list = std::make_unique<NotifyList>();
    list->append(item("a"));
    NotifyListModel model(list.get(), {QStringLiteral("title")});
    // The model was given only a raw pointer and outlives the list here, so it must notice the
    // destruction and answer as an empty model from then on.
    list.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.data(model.index(0, 0), 257).isValid());
}

TEST(NotifySelectionModel, RangeOperations) {
    NotifyList list;
    NotifyListModel model(&list, {});
    Base::NotifySelectionModel selection(&model);
    QSignalSpy selectionChanged(&selection, &QItemSelectionModel::selectionChanged);
    // On an empty list none of these three calls may signal a selection change, not even with an
    // invalid index as the target.
    selection.selectAll();
    selection.unselectAll();
    selection.selectFromCurrent(QModelIndex(), QItemSelectionModel::Select);
    EXPECT_EQ(selectionChanged.count(), 0);

    list.append(QList<QSharedPointer<QObject>>{item("a"), item("b"), item("c"), item("d")});
    selection.selectFromCurrent(model.index(2, 0), QItemSelectionModel::Select);  // no current index
    EXPECT_FALSE(selection.hasSelection());
    selection.selectAll();
    EXPECT_EQ(selection.selectedRows().count(), 4);
    selection.unselectAll();
    EXPECT_FALSE(selection.hasSelection());
    // NoUpdate makes row 1 current without selecting it. The range then runs from the current row
    // to the target, both included: rows 1, 2 and 3, leaving row 0 out.
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::NoUpdate);
    selection.selectFromCurrent(model.index(3, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(selection.selectedRows().count(), 3);
    EXPECT_FALSE(selection.isRowSelected(0, QModelIndex()));
    // The value has to equal Qt's own flags combined: Clear is 1 and Select is 2, together 3.
    EXPECT_EQ(int(Base::NotifySelectionModel::ClearAndSelect), 3);
}

#include "notify_list_model_test.moc"
