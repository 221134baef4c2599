/*
 * Copies a property value between two objects when one of them signals a change. The constructor
 * resolves both properties, subscribes through follow() and makes the first copy; later a signal
 * reaches one of the propertyChanged() slots, which finds out which side spoke and calls
 * updateDestination() or updateSource(). Both pass the value through the converter. When either
 * object is destroyed, reset() clears the pair and the binding stays inert for good.
 */
#include "base/PropertyBinding.h"

#include "base/NotifyObject.h"
#include "base/SignalBlocker.h"

namespace Base {

PropertyValueConverter::PropertyValueConverter(QObject* parent) : QObject(parent) {}

QVariant PropertyValueConverter::convert(const QObject*, const QString&, const QVariant& value) const { return value; }

QVariant PropertyValueConverter::convertBack(QObject*, const QString&, const QVariant& value) const { return value; }

namespace {

// A null object or an undeclared name gives an invalid QMetaProperty, which follow() takes as
// having no notify signal.
QMetaProperty findProperty(const QObject* object, const QString& name) {
    if (!object) return {};
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    return index < 0 ? QMetaProperty() : meta->property(index);
}

}  // namespace

PropertyBinding::PropertyBinding(QObject* destination, const QString& destinationProperty, QObject* source,
                                 const QString& sourceProperty, Mode mode, PropertyValueConverter* converter,
                                 QObject* parent)
    : QObject(parent), source_(source), destination_(destination), sourceProperty_(sourceProperty),
      destinationProperty_(destinationProperty), mode_(mode), converter_(converter) {
    const QMetaProperty sourceMeta = findProperty(source, sourceProperty);
    const QMetaProperty destinationMeta = findProperty(destination, destinationProperty);
    if (!converter_) converter_ = new PropertyValueConverter(this);

    if (source_) connect(source_, &QObject::destroyed, this, &PropertyBinding::reset);
    if (destination_) connect(destination_, &QObject::destroyed, this, &PropertyBinding::reset);

    if (mode_ == TwoWay || mode_ == OneWay) {
        follow(source_, sourceMeta);
        updateDestination();
    }
    // In TwoWay the source wins at the start: its value has just been written, and the destination
    // is followed only now and not read.
    if (mode_ == TwoWay || mode_ == OneWayToSource) {
        follow(destination_, destinationMeta);
        if (mode_ == OneWayToSource) updateSource();
    }
}

PropertyBinding::~PropertyBinding() { reset(); }

void PropertyBinding::follow(QObject* object, const QMetaProperty& property) {
    if (!object) return;
    if (property.isValid() && property.hasNotifySignal()) {
        // The notify signal is known only by index, so the slot is looked up by its signature
        // text; renaming the slot must change this string too, or the index becomes -1.
        const int slot = metaObject()->indexOfSlot("propertyChanged()");
        QMetaObject::connect(object, property.notifySignalIndex(), this, slot);
    } else if (auto* notify = qobject_cast<NotifyObject*>(object)) {
        connect(notify, &NotifyObject::propertyChanged, this,
                qOverload<Base::PropertyChangedSignalArgs>(&PropertyBinding::propertyChanged));
    }
}

void PropertyBinding::updateDestination() const {
    if (mode_ != TwoWay && mode_ != OneWay) return;
    if (!source_ || !destination_) return;
    // This ends the two-way round: a change in the destination goes to the source, whose signal
    // comes back here, and the write below then raises no further one.
    SignalBlocker blocker(destination_);
    QVariant value = source_->property(sourceProperty_.toLatin1().constData());
    if (converter_) value = converter_->convert(destination_, destinationProperty_, value);
    if (value.isValid()) destination_->setProperty(destinationProperty_.toLatin1().constData(), value);
}

void PropertyBinding::updateSource() const {
    if (mode_ != TwoWay && mode_ != OneWayToSource) return;
    if (!source_ || !destination_) return;
    QVariant value = destination_->property(destinationProperty_.toLatin1().constData());
    if (converter_) value = converter_->convertBack(source_, sourceProperty_, value);
    if (value.isValid()) source_->setProperty(sourceProperty_.toLatin1().constData(), value);
}

void PropertyBinding::propertyChanged() {
    QObject* from = sender();
    if (!from) return;
    if (from == source_) {
        updateDestination();
    } else if (from == destination_) {
        updateSource();
    }
}

void PropertyBinding::propertyChanged(Base::PropertyChangedSignalArgs args) {
    QObject* from = args.sender();
    if (!from) return;
    // The NotifyObject signal is shared by an object's properties, so the name must be compared
    // too; the slot above is tied to a single notify signal.
    if (from == source_ && args.property() == sourceProperty_) {
        updateDestination();
    } else if (from == destination_ && args.property() == destinationProperty_) {
        updateSource();
    }
}

void PropertyBinding::reset() {
    // Either object may be the one being destroyed; disconnecting from it is still allowed.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    if (destination_) disconnect(destination_, nullptr, this, nullptr);
    // The pointers are raw, so clearing them here is what stops later updates from reaching a dead
    // object.
    source_ = nullptr;
    destination_ = nullptr;
    sourceProperty_.clear();
    destinationProperty_.clear();
}

}  // namespace Base
