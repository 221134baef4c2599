/*
 * Differences are measured against the stored number, so small steps count once they add up: from
 * 1.0, 1.05 is dropped but 1.12 is taken.
 */
#include "gui/SliderModel.h"

#include <cmath>

namespace Gui {

namespace {

bool near(double a, double b) { return std::abs(a - b) < 0.1; }

}  // namespace

SliderModel::SliderModel(double min, double max, double value, QObject* parent)
    : QObject(parent), min_(min), max_(max), value_(value) {}

void SliderModel::setValue(double value) {
    if (near(value, value_)) return;
    value_ = value;
    emit valueChanged();
}

void SliderModel::setMin(double min) {
    if (near(min, min_)) return;
    min_ = min;
    emit minChanged();
    // Raising min from 0 to 5 moves a value of 3 to 5, while 4.95 stays because it is within the
    // tolerance.
    if (min_ > value_ && !near(min_, value_)) {
        value_ = min_;
        emit valueChanged();
    }
}

void SliderModel::setMax(double max) {
    if (near(max, max_)) return;
    max_ = max;
    emit maxChanged();
    if (max_ < value_ && !near(max_, value_)) {
        value_ = max_;
        emit valueChanged();
    }
}

}  // namespace Gui
