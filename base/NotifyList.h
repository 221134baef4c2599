// An ordered list of shared QObjects that announces every change before and after it happens,
// with one argument object saying exactly what changes. View models keep their collections in
// it; NotifyListModel turns it into a list model by following the two signals.
//
// The list holds one strong reference per entry, never parents or deletes an item, accepts
// duplicates and null entries, and is not synchronised: it belongs to its object's thread.
#pragma once

#include "base/SignalArgs.h"

namespace Base {

class NotifyList : public QObject {
    Q_OBJECT
public:
    using Items = QList<QSharedPointer<QObject>>;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;

    explicit NotifyList(QObject* parent = nullptr);

    void append(const Items& items);
    void append(const QSharedPointer<QObject>& item);
    void prepend(const Items& items);
    void prepend(const QSharedPointer<QObject>& item);
    // index in 0..count()
    void insert(int index, const QSharedPointer<QObject>& item);
    // index in 0..count()-1
    void replace(int index, const QSharedPointer<QObject>& item);
    void remove(int index);
    iterator erase(iterator pos);
    // Nothing happens when from equals to or either lies outside the list.
    void move(int from, int to);
    void swap(int i, int j);
    void clear();

    int count() const { return items_.count(); }
    bool isEmpty() const { return items_.isEmpty(); }
    // A null pointer outside 0..count()-1.
    QSharedPointer<QObject> at(int index) const;
    // -1 when absent or when from is not below count(); from must not be negative.
    int indexOf(const QObject* object, int from = 0) const;
    int indexOf(const QSharedPointer<QObject>& item, int from = 0) const;

    // No range check; changing an entry through it emits nothing.
    QSharedPointer<QObject>& operator[](int index) { return items_[index]; }
    const QSharedPointer<QObject>& operator[](int index) const { return items_[index]; }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

signals:
    void listChanged(Base::ListChangedSignalArgs args);
    void listAboutToBeChanged(Base::ListChangedSignalArgs args);

private:
    template <typename Change>
    void change(ListChangedSignalArgs::Action action, int index, const Items& items, int oldIndex,
                const Items& oldItems, Change&& apply);

    Items items_;
};

}  // namespace Base
