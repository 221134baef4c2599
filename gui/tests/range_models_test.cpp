// Range and slider models: clamping, tolerances, rounding on read, and their signals.
#include "gui/RangeModel.h"
#include "gui/SliderModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using Gui::RangeModel;
using Gui::SliderModel;

namespace {

// Counts signals from its construction on. Create it after the model has its starting values, or
// the setup is counted too.
struct RangeSpies {
    explicit RangeSpies(RangeModel& model)
        : left(&model, &RangeModel::leftValueChanged), right(&model, &RangeModel::rightValueChanged), set(&model, &RangeModel::setChanged) {}
    QSignalSpy left;
    QSignalSpy right;
    QSignalSpy set;
};

}  // namespace

// Follows one write to the left value through all its results: what leftValue() reads, what
// range() reports and how often the signals fire.
TEST(RangeModel, WritesClampTolerateAndRead) {
    struct Case {
        const char* what;
        bool fractional;
        double startLeft;  // written first, signals not counted
        double writeLeft;
        double storedLeft;  // as range() reports it (nullopt: not narrowed)
        double readLeft;
        int emitted;
    };
    // A step of 0.05 is ignored for whole numbers but stored for fractions. Rounding affects
    // reading only: 10.456 reads as 10.46 while range() still gives 10.456. Writing -3 over 0.5
    // stores 0, a real change, so it signals once.
    const Case cases[] = {
        {"whole numbers read rounded down", false, 0, 10.4, 10.4, 10, 1},
        {"below the tolerance of whole numbers", false, 10.0, 10.05, 10.0, 10, 0},
        {"above the tolerance of fractions", true, 10.0, 10.05, 10.05, 10.05, 1},
        {"fractions read with two decimals", true, 0, 10.456, 10.456, 10.46, 1},
        {"below min clamps to min and still signals", false, 0.5, -3, 0, 0, 1},
    };
    for (const Case& c : cases) {
        RangeModel model(0, 100, true, c.fractional);
        model.setLeftValue(c.startLeft);
        RangeSpies spies(model);
        model.setLeftValue(c.writeLeft);
        EXPECT_DOUBLE_EQ(model.leftValue(), c.readLeft) << c.what;
        EXPECT_EQ(spies.left.count(), c.emitted) << c.what;
        EXPECT_EQ(spies.set.count(), c.emitted) << c.what;
        const std::optional<double> bound = model.range().first;
        // The table writes an unnarrowed bound as 0, the model's minimum. The other stored values
        // are 10 or more, so 0.5 tells the two kinds apart.
        if (c.storedLeft > 0.5) {
            // ASSERT leaves the test here, because the next line must not dereference an empty
            // optional.
            ASSERT_TRUE(bound.has_value()) << c.what;
            EXPECT_DOUBLE_EQ(*bound, c.storedLeft) << c.what;
        } else {
            EXPECT_FALSE(bound.has_value()) << c.what;
        }
    }
}

TEST(RangeModel, NarrowedRangeAndReset) {
    RangeModel model(0, 100, false, false);
    EXPECT_FALSE(model.isSet());
    model.setLeftValue(10.4);
    model.setRightValue(89.2);
    // The right value rounds up where the left one rounds down, so the whole numbers shown enclose
    // the exact range: 89.2 reads as 90, while range() keeps 89.2.
    EXPECT_DOUBLE_EQ(model.rightValue(), 90);
    EXPECT_TRUE(model.isSet());
    const auto [left, right] = model.range();
    EXPECT_DOUBLE_EQ(left.value(), 10.4);
    EXPECT_DOUBLE_EQ(right.value(), 89.2);

    model.setRightValue(150);  // clamped to max
    EXPECT_DOUBLE_EQ(model.rightValue(), 100);
    // A bound that lies on the limit does not narrow anything, so it is reported as empty.
    EXPECT_FALSE(model.range().second.has_value());

    RangeModel nearly(0, 100, false, true);
    // isSet() and range() judge closeness differently: 0.4 away from the minimum already counts as
    // set, yet is too near to be reported as a bound.
    nearly.setLeftValue(0.4);
    EXPECT_TRUE(nearly.isSet());
    EXPECT_FALSE(nearly.range().first.has_value());

    RangeModel full(0, 100, false, false);
    RangeSpies spies(full);
    // Resetting signals all three even though the range was full already, so listeners cannot take
    // these signals as proof of a change.
    full.reset();
    EXPECT_EQ(spies.left.count(), 1);
    EXPECT_EQ(spies.right.count(), 1);
    EXPECT_EQ(spies.set.count(), 1);
}

// The comparison with the stored values comes after clamping: -5 and 100.5 become 0 and 100, which
// the model already holds. Each later call moves one end, so just that end signals, and setChanged
// comes once per call.
TEST(RangeModel, FromValuesSignalsOnlyWhatChangesAfterClamping) {
    RangeModel model(0, 100, false, false);
    RangeSpies spies(model);
    model.fromValues(-5, 100.5);  // both clamp to what is stored
    EXPECT_EQ(spies.set.count(), 0);
    model.fromValues(20, 100);
    EXPECT_EQ(spies.left.count(), 1);
    EXPECT_EQ(spies.right.count(), 0);
    model.fromValues(20, 60);
    EXPECT_EQ(spies.left.count(), 1);
    EXPECT_EQ(spies.right.count(), 1);
    EXPECT_EQ(spies.set.count(), 2);
}

// The steps run in order on one model, each starting from the state the previous row left, so a
// row cannot be moved or removed without recalculating those after it.
TEST(SliderModel, BoundsPullTheValueInsideAndSmallChangesAreIgnored) {
    struct Step {
        const char* what;
        void (SliderModel::*set)(double);
        double argument;
        double min, max, value;
        int minSignals, maxSignals, valueSignals;  // totals so far
    };
    // Writing a value does not clamp it, but moving a bound past it does: 12 stays above max 10
    // until max becomes 8. Raising min to 9 passes max, which stays 8, and the value follows min
    // to 9. Lowering min to 2 then leaves the value at 9, since setMin compares it with min alone.
    const Step steps[] = {
        {"value beyond max is kept", &SliderModel::setValue, 12, 0, 10, 12, 0, 0, 1},
        {"lower max pulls the value", &SliderModel::setMax, 8, 0, 8, 8, 0, 1, 2},
        {"a max within 0.1 is ignored", &SliderModel::setMax, 8.05, 0, 8, 8, 0, 1, 2},
        {"a value within 0.1 is ignored", &SliderModel::setValue, 7.95, 0, 8, 8, 0, 1, 2},
        {"higher min pulls the value", &SliderModel::setMin, 9, 9, 8, 9, 1, 1, 3},
        {"min below the value leaves it", &SliderModel::setMin, 2, 2, 8, 9, 2, 1, 3},
    };
    SliderModel model(0, 10, 5);
    QSignalSpy min(&model, &SliderModel::minChanged);
    QSignalSpy max(&model, &SliderModel::maxChanged);
    QSignalSpy value(&model, &SliderModel::valueChanged);
    // The spies are not cleared between steps, which is why the table holds running totals.
    for (const Step& step : steps) {
        (model.*step.set)(step.argument);
        EXPECT_DOUBLE_EQ(model.min(), step.min) << step.what;
        EXPECT_DOUBLE_EQ(model.max(), step.max) << step.what;
        EXPECT_DOUBLE_EQ(model.value(), step.value) << step.what;
        EXPECT_EQ(min.count(), step.minSignals) << step.what;
        EXPECT_EQ(max.count(), step.maxSignals) << step.what;
        EXPECT_EQ(value.count(), step.valueSignals) << step.what;
    }
}
