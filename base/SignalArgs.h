// The argument objects of the observable list's and notify object's signals. Plain copyable
// values: receivers on any connection type get their own copy, and the shared item pointers keep
// items that leave a list alive until every receiver has returned.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace Base {

class SignalArgs {
public:
    SignalArgs() = default;
    explicit SignalArgs(QObject* sender) : sender_(sender) {}

    // Null once the object that emitted the signal is gone.
    QObject* sender() const { return sender_.data(); }

private:
    QPointer<QObject> sender_;
};

class ListChangedSignalArgs : public SignalArgs {
    Q_GADGET
public:
    enum Action { Add = 1, Replace = 2, Remove = 3, Move = 4, Swap = 5, Clear = 6 };
    Q_ENUM(Action)

    using Items = QList<QSharedPointer<QObject>>;

    ListChangedSignalArgs() = default;
    ListChangedSignalArgs(QObject* sender, Action action, int index, const Items& items, int oldIndex,
                          const Items& oldItems)
        : SignalArgs(sender), action_(action), index_(index), oldIndex_(oldIndex), items_(items),
          oldItems_(oldItems) {}

    Action action() const { return action_; }
    // Position in the list after the change, or -1.
    int index() const { return index_; }
    // Position in the list before the change, or -1.
    int oldIndex() const { return oldIndex_; }
    // The items the change places.
    Items items() const { return items_; }
    // The items the change takes out or displaces.
    Items oldItems() const { return oldItems_; }

private:
    Action action_ = Add;
    int index_ = -1;
    int oldIndex_ = -1;
    Items items_;
    Items oldItems_;
};

class PropertyChangedSignalArgs : public SignalArgs {
public:
    PropertyChangedSignalArgs() = default;
    PropertyChangedSignalArgs(QObject* sender, const QString& property, const QVariant& value,
                              const QVariant& oldValue)
        : SignalArgs(sender), property_(property), value_(value), oldValue_(oldValue) {}

    QString property() const { return property_; }
    QVariant value() const { return value_; }
    QVariant oldValue() const { return oldValue_; }

private:
    QString property_;
    QVariant value_;
    QVariant oldValue_;
};

}  // namespace Base

Q_DECLARE_METATYPE(Base::SignalArgs)
Q_DECLARE_METATYPE(Base::ListChangedSignalArgs)
Q_DECLARE_METATYPE(Base::PropertyChangedSignalArgs)
