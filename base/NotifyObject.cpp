/*
 * Bundles the sender with each change and emits without comparing the values, so equal ones are
 * announced too.
 */
#include "base/NotifyObject.h"

namespace Base {

NotifyObject::NotifyObject(QObject* parent) : QObject(parent) {}

void NotifyObject::emitPropertyChanged(const QString& property, const QVariant& value, const QVariant& oldValue) {
    emit propertyChanged(PropertyChangedSignalArgs(this, property, value, oldValue));
}

}  // namespace Base
