/*
 * Presents a NotifyList as a one-column Qt model with one role for the object itself and one for
 * each named property. The first list signal opens the matching begin call of the model and the
 * second closes it, so the list's edit falls between the two as Qt requires. Entries are connected
 * when they enter the list and disconnected when they leave. A property change on an entry is
 * traced back to its row with indexOf and becomes dataChanged.
 */
#include "base/NotifyListModel.h"

#include "base/NotifyObject.h"

#include <QMetaProperty>

namespace Base {

NotifyListModel::NotifyListModel(NotifyList* list, const QStringList& properties, QObject* parent)
    : QAbstractListModel(parent), list_(list), properties_(properties) {
    // A null list gives a model with no rows, since the other methods test the pointer too.
    if (!list_) return;
    // Entries already present never pass through an Add, so they are connected here.
    for (const auto& item : *list_) connectObject(item.data());
    connect(list_, &NotifyList::listAboutToBeChanged, this, &NotifyListModel::onListAboutToBeChanged);
    connect(list_, &NotifyList::listChanged, this, &NotifyListModel::onListChanged);
}

NotifyListModel::~NotifyListModel() {
    if (!list_) return;
    for (int i = list_->count() - 1; i >= 0; --i) disconnectObject((*list_)[i].data());
    disconnect(list_, nullptr, this, nullptr);
}

int NotifyListModel::rowCount(const QModelIndex&) const { return list_ ? list_->count() : 0; }

QVariant NotifyListModel::data(const QModelIndex& index, int role) const {
    if (!list_ || !index.isValid() || index.model() != this || index.row() >= list_->count()) return {};
    QObject* item = (*list_)[index.row()].data();
    if (role == ObjectRole) return QVariant::fromValue(item);
    // Property roles follow ObjectRole directly: with the properties "title" and "size",
    // ObjectRole + 2 gives position 1, "size". roleNames uses the same numbering, and the two must
    // stay in step.
    const int property = role - ObjectRole - 1;
    // A null entry still has a row, but its property roles give an invalid QVariant.
    if (property < 0 || property >= properties_.count() || !item) return {};
    return item->property(properties_.at(property).toLatin1().constData());
}

// The root index has no flags: Qt's item-model contract (and its model tester) wants none there.
Qt::ItemFlags NotifyListModel::flags(const QModelIndex& index) const { return QAbstractListModel::flags(index); }

QHash<int, QByteArray> NotifyListModel::roleNames() const {
    QHash<int, QByteArray> roles{{ObjectRole, QByteArrayLiteral("object")}};
    for (int i = 0; i < properties_.count(); ++i) roles.insert(ObjectRole + 1 + i, properties_.at(i).toLatin1());
    return roles;
}

void NotifyListModel::rowChanged(int row, const QList<int>& roles) {
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed, roles);
}

void NotifyListModel::updateItem(QObject* item) {
    if (!list_) return;
    // indexOf gives the first row that holds the object; one no longer in the list gives -1 and is
    // ignored.
    const int row = list_->indexOf(item, 0);
    if (row >= 0) rowChanged(row);
}

void NotifyListModel::connectObject(QObject* item) const {
    // With no property roles a property change cannot affect the model, so nothing is connected.
    // disconnectObject makes the same test.
    if (properties_.isEmpty() || !item) return;
    // A NotifyObject names the changed property in its own signal, so one connection serves all
    // properties; other objects need the notify signal of each property.
    if (auto* notify = qobject_cast<NotifyObject*>(item)) {
        connect(notify, &NotifyObject::propertyChanged, this, &NotifyListModel::notifyObjectPropertyChanged);
        connect(notify, &NotifyObject::updateRequested, this, &NotifyListModel::notifyObjectUpdateRequested);
        return;
    }
    const QMetaObject* meta = item->metaObject();
    // Notify signals are known only at run time, so the connection is made by method index. The
    // slot is found by its text, and renaming it without this string would break the link.
    const int slot = metaObject()->indexOfSlot("metaObjectPropertyChanged()");
    for (const QString& name : properties_) {
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        // Properties the object lacks, or that have no notify signal, are passed over: data() can
        // still read the latter, but their changes go unannounced.
        if (index < 0) continue;
        const QMetaProperty property = meta->property(index);
        if (!property.hasNotifySignal()) continue;
        QMetaObject::connect(item, property.notifySignalIndex(), this, slot);
    }
}

// Mirrors connectObject branch by branch; a change to the choice of signals there must be made
// here as well.
void NotifyListModel::disconnectObject(QObject* item) const {
    if (properties_.isEmpty() || !item) return;
    if (auto* notify = qobject_cast<NotifyObject*>(item)) {
        disconnect(notify, &NotifyObject::propertyChanged, this, &NotifyListModel::notifyObjectPropertyChanged);
        disconnect(notify, &NotifyObject::updateRequested, this, &NotifyListModel::notifyObjectUpdateRequested);
        return;
    }
    const QMetaObject* meta = item->metaObject();
    const int slot = metaObject()->indexOfSlot("metaObjectPropertyChanged()");
    for (const QString& name : properties_) {
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        if (index < 0) continue;
        const QMetaProperty property = meta->property(index);
        if (!property.hasNotifySignal()) continue;
        QMetaObject::disconnect(item, property.notifySignalIndex(), this, slot);
    }
}

void NotifyListModel::connectObjects(const NotifyList::Items& items) const {
    for (const auto& item : items) connectObject(item.data());
}

void NotifyListModel::disconnectObjects(const NotifyList::Items& items) const {
    for (const auto& item : items) disconnectObject(item.data());
}

void NotifyListModel::onListAboutToBeChanged(Base::ListChangedSignalArgs args) {
    switch (args.action()) {
    case ListChangedSignalArgs::Add:
        // Qt takes the first and last row, both inclusive: two entries added at index 3 become
        // rows 3 to 4.
        beginInsertRows({}, args.index(), args.index() + int(args.items().count()) - 1);
        break;
    case ListChangedSignalArgs::Remove:
        beginRemoveRows({}, args.oldIndex(), args.oldIndex() + int(args.oldItems().count()) - 1);
        break;
    case ListChangedSignalArgs::Move: {
        const int last = args.oldIndex() + int(args.oldItems().count()) - 1;
        // Qt counts the destination in the list before the move, so a move downwards needs one
        // more: from 1 to 3 passes 4, while from 3 to 1 passes 1.
        const int destination = args.oldIndex() < args.index() ? args.index() + 1 : args.index();
        beginMoveRows({}, args.oldIndex(), last, {}, destination);
        break;
    }
    case ListChangedSignalArgs::Clear:
        beginResetModel();
        break;
    // The number and order of rows the model reports stay valid here, so no begin call is needed;
    // onListChanged announces the new contents.
    case ListChangedSignalArgs::Replace:
    case ListChangedSignalArgs::Swap:
        break;
    }
}

void NotifyListModel::onListChanged(Base::ListChangedSignalArgs args) {
    switch (args.action()) {
    case ListChangedSignalArgs::Add:
        endInsertRows();
        connectObjects(args.items());
        break;
    case ListChangedSignalArgs::Replace: {
        const int last = args.index() + int(args.items().count()) - 1;
        emit dataChanged(index(args.index(), 0), index(last, 0), {});
        // The order matters when an entry is replaced by itself: disconnecting last would remove
        // the connections just made.
        disconnectObjects(args.oldItems());
        connectObjects(args.items());
        break;
    }
    case ListChangedSignalArgs::Remove:
        endRemoveRows();
        // The arguments still hold the removed entries, so the objects are alive at this point.
        disconnectObjects(args.oldItems());
        break;
    case ListChangedSignalArgs::Move:
        endMoveRows();
        break;
    case ListChangedSignalArgs::Swap:
        rowChanged(args.oldIndex());
        rowChanged(args.index());
        break;
    case ListChangedSignalArgs::Clear:
        endResetModel();
        disconnectObjects(args.oldItems());
        connectObjects(args.items());
        break;
    }
}

void NotifyListModel::notifyObjectPropertyChanged(Base::PropertyChangedSignalArgs args) {
    // Properties that are not shown as roles are dropped before the row search.
    if (!list_ || !properties_.contains(args.property())) return;
    const int row = list_->indexOf(args.sender(), 0);
    if (row < 0) return;
    const QByteArray name = args.property().toLatin1();
    const QHash<int, QByteArray> roles = roleNames();
    // Finds the role number from the name, so views refresh only that role; the name is in
    // properties_, so the lookup succeeds.
    rowChanged(row, {roles.key(name, 0)});
}

void NotifyListModel::notifyObjectUpdateRequested() { updateItem(sender()); }

// A notify signal reached through this slot does not tell which property changed, so the row is
// announced without naming a role.
void NotifyListModel::metaObjectPropertyChanged() {
    if (!list_) return;
    const int row = list_->indexOf(sender(), 0);
    if (row >= 0) rowChanged(row);
}

}  // namespace Base
