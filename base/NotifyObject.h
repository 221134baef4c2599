// A QObject base that announces a property change with its name, new and old value in one
// signal, and can ask its views to refresh everything about it.
#pragma once

#include "base/SignalArgs.h"

namespace Base {

class NotifyObject : public QObject {
    Q_OBJECT
public:
    explicit NotifyObject(QObject* parent = nullptr);

    // Setters of subclasses call this after storing the new value.
    void emitPropertyChanged(const QString& property, const QVariant& value, const QVariant& oldValue);

signals:
    void propertyChanged(Base::PropertyChangedSignalArgs args);
    void updateRequested();
};

}  // namespace Base
