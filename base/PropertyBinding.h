// Keeps a property of one object equal to a property of another, one way or both ways, through
// an optional value converter. The destination's signals are blocked while the binding writes
// into it, so a two-way binding settles after one round and other observers of the destination
// do not hear of the values the binding writes.
#pragma once

#include "base/SignalArgs.h"

#include <QMetaProperty>

namespace Base {

class PropertyValueConverter : public QObject {
    Q_OBJECT
public:
    explicit PropertyValueConverter(QObject* parent = nullptr);

    // The value to write into the destination's property; an invalid value suppresses the write.
    virtual QVariant convert(const QObject* destination, const QString& property, const QVariant& value) const;
    // The value to write into the source's property; an invalid value suppresses the write.
    virtual QVariant convertBack(QObject* source, const QString& property, const QVariant& value) const;
};

class PropertyBinding : public QObject {
    Q_OBJECT
public:
    enum Mode { TwoWay = 0, OneWay = 1, OneWayToSource = 2 };
    Q_ENUM(Mode)

    // Note the order: the destination pair comes first. A given converter is not owned.
    PropertyBinding(QObject* destination, const QString& destinationProperty, QObject* source,
                    const QString& sourceProperty, Mode mode = TwoWay, PropertyValueConverter* converter = nullptr,
                    QObject* parent = nullptr);
    ~PropertyBinding() override;

    void updateDestination() const;
    void updateSource() const;

private slots:
    void propertyChanged();
    void propertyChanged(Base::PropertyChangedSignalArgs args);
    void reset();

private:
    void follow(QObject* object, const QMetaProperty& property);

    QObject* source_ = nullptr;
    QObject* destination_ = nullptr;
    QString sourceProperty_;
    QString destinationProperty_;
    Mode mode_;
    QPointer<PropertyValueConverter> converter_;
};

}  // namespace Base
