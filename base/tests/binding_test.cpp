// Property bindings in each mode, the converter, objects that go away, notify objects as sources;
// the signal blocker; map merging; the action's enabled state and trigger.
#include "base/Action.h"
#include "base/NotifyObject.h"
#include "base/PropertyBinding.h"
#include "base/QtUtils.h"
#include "base/SignalBlocker.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Base::PropertyBinding;

namespace {

// The two properties differ in what a binding can hear: a change of value is announced through its
// notify signal, while silent has none, so a write to it goes unnoticed.
class Box : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int silent READ silent WRITE setSilent)
public:
    int value() const { return value_; }
    void setValue(int value) {
        // Counted before the early return, so a write that changes nothing still shows up. The
        // tests use this to catch redundant copies that the value alone would hide.
        ++writes;
        if (value_ == value) return;
        value_ = value;
        emit valueChanged();
    }
    int silent() const { return silent_; }
    void setSilent(int value) { silent_ = value; }

    int writes = 0;
signals:
    void valueChanged();

private:
    int value_ = 0;
    int silent_ = 0;
};

// A notify object whose "level" has no notify signal of its own.
class Announcer : public Base::NotifyObject {
    Q_OBJECT
    Q_PROPERTY(int level READ level WRITE setLevel)
public:
    int level() const { return level_; }
    void setLevel(int level) {
        const int old = level_;
        level_ = level;
        // Announced after the new level is stored, so a receiver that reads the property back gets
        // the new value. It is sent even when the level stays the same.
        emitPropertyChanged(QStringLiteral("level"), level, old);
    }

private:
    int level_ = 0;
};

class Doubler : public Base::PropertyValueConverter {
public:
    QVariant convert(const QObject*, const QString&, const QVariant& value) const override {
        // An invalid QVariant means there is nothing to write: 3 becomes 6, but -1 yields no value
        // at all.
        return value.toInt() < 0 ? QVariant() : QVariant(value.toInt() * 2);
    }
    QVariant convertBack(QObject*, const QString&, const QVariant& value) const override {
        // Integer division, so only even numbers survive the round trip: 20 gives 10 and doubles
        // back to 20, while 7 gives 3 and doubles to 6.
        return QVariant(value.toInt() / 2);
    }
};

}  // namespace

TEST(PropertyBinding, TwoWayCopiesBothWaysAndSettlesAfterOneRound) {
    Box source;
    Box destination;
    source.setValue(5);
    // Attached before the binding exists, so the count below covers the initial copy as well as
    // the later one.
    QSignalSpy destinationSignals(&destination, &Box::valueChanged);
    PropertyBinding binding(&destination, QStringLiteral("value"), &source, QStringLiteral("value"));
    EXPECT_EQ(destination.value(), 5);  // starts from the source

    source.setValue(7);
    EXPECT_EQ(destination.value(), 7);
    EXPECT_EQ(destinationSignals.count(), 0);  // the binding's writes are not heard

    // Clears the writes made so far, so that the count below covers only the round started by
    // setting 9.
    destination.writes = 0;
    destination.setValue(9);
    EXPECT_EQ(source.value(), 9);
    EXPECT_EQ(destination.value(), 9);
    EXPECT_EQ(destination.writes, 2);  // its own change, then the one write back
    EXPECT_FALSE(destination.signalsBlocked());
}

TEST(PropertyBinding, OneWayWithoutNotifySignalCopiesOnce) {
    Box source;
    Box destination;
    source.setSilent(3);
    PropertyBinding binding(&destination, QStringLiteral("value"), &source, QStringLiteral("silent"),
                            PropertyBinding::OneWay);
    EXPECT_EQ(destination.value(), 3);
    source.setSilent(4);
    EXPECT_EQ(destination.value(), 3);
    // The reverse direction stays closed in this mode: 8 must not reach the source, which keeps 4.
    destination.setValue(8);
    EXPECT_EQ(source.silent(), 4);
}

TEST(PropertyBinding, OneWayToSourceFollowsTheDestination) {
    Box source;
    Box destination;
    destination.setValue(2);
    // Here the initial copy runs from destination to source, so the source goes from 0 to 2.
    PropertyBinding binding(&destination, QStringLiteral("value"), &source, QStringLiteral("value"),
                            PropertyBinding::OneWayToSource);
    EXPECT_EQ(source.value(), 2);
    destination.setValue(6);
    EXPECT_EQ(source.value(), 6);
    source.setValue(1);
    EXPECT_EQ(destination.value(), 6);
}

TEST(PropertyBinding, ConverterInvalidValueSuppressesTheWrite) {
    Box source;
    Box destination;
    Doubler converter;
    source.setValue(3);
    // Locals are destroyed in reverse order, so the binding goes before the converter and the two
    // objects it was given by pointer.
    PropertyBinding binding(&destination, QStringLiteral("value"), &source, QStringLiteral("value"),
                            PropertyBinding::TwoWay, &converter);
    EXPECT_EQ(destination.value(), 6);
    source.setValue(-1);
    EXPECT_EQ(destination.value(), 6);
    destination.setValue(20);
    EXPECT_EQ(source.value(), 10);
}

TEST(PropertyBinding, NotifyObjectSourceUpdatesOnlyForItsProperty) {
    Announcer source;
    Box destination;
    PropertyBinding binding(&destination, QStringLiteral("value"), &source, QStringLiteral("level"),
                            PropertyBinding::OneWay);
    source.setLevel(4);
    EXPECT_EQ(destination.value(), 4);
    destination.writes = 0;
    // The write count is checked instead of the value, because copying level again would write the
    // same 4 and leave the value unchanged.
    source.emitPropertyChanged(QStringLiteral("other"), 1, 0);
    EXPECT_EQ(destination.writes, 0);
}

TEST(PropertyBinding, DestroyedObjectEndsTheBinding) {
    Box destination;
    // Held by pointer so that the source can be destroyed while the binding is still in scope.
    auto source = std::make_unique<Box>();
    PropertyBinding binding(&destination, QStringLiteral("value"), source.get(), QStringLiteral("value"));
    source->setValue(3);
    source.reset();
    destination.setValue(11);  // nothing to copy to, and no crash
    binding.updateDestination();
    binding.updateSource();
    EXPECT_EQ(destination.value(), 11);

    Box other;
    auto gone = std::make_unique<Box>();
    // The mirror case: now the destination goes first, and the source's next change has nowhere to
    // go.
    PropertyBinding second(gone.get(), QStringLiteral("value"), &other, QStringLiteral("value"));
    gone.reset();
    other.setValue(5);
    EXPECT_EQ(other.value(), 5);
}

TEST(SignalBlocker, AlwaysUnblocksAndToleratesNull) {
    QObject object;
    {
        Base::SignalBlocker blocker(&object);
        EXPECT_TRUE(object.signalsBlocked());
    }
    EXPECT_FALSE(object.signalsBlocked());
    object.blockSignals(true);
    { Base::SignalBlocker blocker(&object); }
    EXPECT_FALSE(object.signalsBlocked());  // a block from before is not restored
    { Base::SignalBlocker blocker(nullptr); }
    auto* doomed = new QObject;
    {
        Base::SignalBlocker blocker(doomed);
        // The blocker's destructor runs after this, at the end of the scope, so it must notice
        // that its object is gone.
        delete doomed;
    }
}

TEST(QtUtils, MergeAndCopyMerge) {
    // The maps overlap in "b", where the source's 2 replaces 3; "c" exists only in the target and
    // stays.
    QVariantMap target{{"b", 3}, {"c", 4}};
    const QVariantMap source{{"a", 1}, {"b", 2}};
    const QVariantMap expected{{"a", 1}, {"b", 2}, {"c", 4}};
    const QVariantMap copy = Base::QtUtils::cmerge(target, source);
    EXPECT_EQ(copy, expected);
    // Checked before merge runs, since merge changes the target itself and also returns the
    // result.
    EXPECT_EQ(target, (QVariantMap{{"b", 3}, {"c", 4}}));
    EXPECT_EQ(Base::QtUtils::merge(target, source), expected);
    EXPECT_EQ(target, expected);
}

TEST(Action, EnabledStateAndTrigger) {
    int handled = 0;
    Base::Action action([&] { ++handled; });
    QSignalSpy triggered(&action, &Base::Action::triggered);
    QSignalSpy enabledChanged(&action, &Base::Action::enabledChanged);
    EXPECT_TRUE(action.isEnabled());

    // Receivers of triggered() run after the handler.
    int handledWhenTriggered = -1;
    // The start value of -1 tells the outcomes apart: -1 if the receiver never ran, 0 if it ran
    // before the handler, 1 if after.
    QObject::connect(&action, &Base::Action::triggered, [&] { handledWhenTriggered = handled; });
    action.trigger();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(handledWhenTriggered, 1);
    EXPECT_EQ(triggered.count(), 1);

    action.setEnabled(false);
    // The repeated call changes nothing, so only one change signal is expected.
    action.setEnabled(false);
    EXPECT_EQ(enabledChanged.count(), 1);
    // While disabled, a trigger neither runs the handler nor emits the signal, so both counts stay
    // at 1.
    action.trigger();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(triggered.count(), 1);

    // An action without a handler still emits its signal when triggered.
    Base::Action bare;
    QSignalSpy bareTriggered(&bare, &Base::Action::triggered);
    bare.trigger();
    EXPECT_EQ(bareTriggered.count(), 1);
    // QML reads the state only.
    EXPECT_FALSE(bare.metaObject()->property(bare.metaObject()->indexOfProperty("enabled")).isWritable());
}

#include "binding_test.moc"
