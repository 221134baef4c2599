/*
 * Both proxies fetch the notification behind a source row through one lookup, then filter on its
 * fields. Only the full list defines an order of its own. A row without a notification is dropped
 * from the full list but kept among the toasts.
 */
#include "notification/Filters.h"

#include "base/NotifyListModel.h"
#include "notification/Notification.h"

namespace Notification {

Notification* notificationAt(const QAbstractItemModel* model, int row) {
    if (model == nullptr) return nullptr;
    const QVariant item = model->data(model->index(row, 0), Base::NotifyListModel::ObjectRole);
    return qobject_cast<Notification*>(item.value<QObject*>());
}

NotificationsFilter::NotificationsFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(true);
}

bool NotificationsFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const Notification* notification = notificationAt(sourceModel(), sourceRow);
    return notification != nullptr && notification->isPreserved();
}

bool NotificationsFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const Notification* a = notificationAt(sourceModel(), left.row());
    const Notification* b = notificationAt(sourceModel(), right.row());
    // The comparison is reversed so that an ascending sort puts newer first: timestamp 200 counts
    // as less than 100.
    if (a != nullptr && b != nullptr && a->timestamp() != b->timestamp()) return a->timestamp() > b->timestamp();
    return left.row() < right.row();
}

NewNotificationsFilter::NewNotificationsFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(true);
}

bool NewNotificationsFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const Notification* notification = notificationAt(sourceModel(), sourceRow);
    // Setting metaInfo emits no signal, so a changed mark is seen only when the source model
    // reports the row.
    return notification == nullptr || notification->metaInfo() != QStringLiteral("irrelevant");
}

}  // namespace Notification
