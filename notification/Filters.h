// The two views of the centre's list: the full list (preserved notifications, newest first) and
// the toasts (everything not marked "irrelevant", in push order, newest first).
#pragma once

#include <QSortFilterProxyModel>

namespace Notification {

class Notification;

// The notification of a source row (role "object"), null when the row holds none.
Notification* notificationAt(const QAbstractItemModel* model, int row);

class NotificationsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit NotificationsFilter(QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // Newer timestamp first; equal timestamps keep the source order.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

class NewNotificationsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit NewNotificationsFilter(QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

}  // namespace Notification
