// Presents a NotifyList to QML as a list model: one row per entry, the item itself as the role
// "object", and the item properties named at construction as further roles, refreshed when the
// items announce a change. Rows follow the list's two signals step by step.
#pragma once

#include "base/NotifyList.h"

#include <QAbstractListModel>
#include <QStringList>

namespace Base {

class NotifyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ObjectRole = Qt::UserRole + 1 };
    Q_ENUM(Role)

    NotifyListModel(NotifyList* list, const QStringList& properties, QObject* parent = nullptr);
    ~NotifyListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // dataChanged with all roles for the item's row; nothing when the item is not in the list.
    void updateItem(QObject* item);

    void connectObject(QObject* item) const;
    void disconnectObject(QObject* item) const;
    void connectObjects(const NotifyList::Items& items) const;
    void disconnectObjects(const NotifyList::Items& items) const;

protected slots:
    void onListChanged(Base::ListChangedSignalArgs args);
    void onListAboutToBeChanged(Base::ListChangedSignalArgs args);
    void notifyObjectPropertyChanged(Base::PropertyChangedSignalArgs args);
    void notifyObjectUpdateRequested();
    virtual void metaObjectPropertyChanged();

private:
    void rowChanged(int row, const QList<int>& roles = {});

    QPointer<NotifyList> list_;
    const QStringList properties_;
};

}  // namespace Base
