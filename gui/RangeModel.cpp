/*
 * Stores both ends unrounded and rounds only when they are read, so isSet() and range() work on
 * the exact numbers. Setters clamp to the outer bound, store, then emit the signal of that end
 * followed by setChanged.
 */
#include "gui/RangeModel.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace Gui {

namespace {

// Rounds by way of decimal text: 2.346 becomes "2.35" and then 2.35.
double twoDecimals(double value) { return QString::number(value, 'f', 2).toDouble(); }

}  // namespace

RangeModel::RangeModel(double min, double max, bool maxDefined, bool doublePermitted, QObject* parent)
    : QObject(parent), min_(min), max_(max), maxDefined_(maxDefined), left_(min), right_(max), doublePermitted_(doublePermitted) {}

bool RangeModel::fuzzyEqual(double a, double b) const { return std::abs(a - b) < (doublePermitted_ ? 0.001 : 0.1); }

double RangeModel::leftValue() const { return doublePermitted_ ? twoDecimals(left_) : std::floor(left_); }

// Rounding outwards at both ends keeps the stored range covered: 2.3 to 7.4 reads as 2 to 8.
double RangeModel::rightValue() const { return doublePermitted_ ? twoDecimals(right_) : std::ceil(right_); }

void RangeModel::setLeftValue(double value) {
    if (fuzzyEqual(value, left_)) return;
    left_ = std::max(min_, value);
    emit leftValueChanged();
    emit setChanged();
}

void RangeModel::setRightValue(double value) {
    if (fuzzyEqual(value, right_)) return;
    right_ = std::min(max_, value);
    emit rightValueChanged();
    emit setChanged();
}

void RangeModel::fromValues(double left, double right) {
    // Clamping before the comparison keeps an end that already rests on its bound silent: with min
    // and left at 0, an input of -5 becomes 0 and counts as unchanged.
    const double clampedLeft = std::max(min_, left);
    if (!fuzzyEqual(clampedLeft, left_)) {
        left_ = clampedLeft;
        emit leftValueChanged();
        emit setChanged();
    }
    const double clampedRight = std::min(max_, right);
    if (!fuzzyEqual(clampedRight, right_)) {
        right_ = clampedRight;
        emit rightValueChanged();
        emit setChanged();
    }
}

bool RangeModel::isSet() const { return !(fuzzyEqual(right_, max_) && fuzzyEqual(left_, min_)); }

void RangeModel::reset() {
    left_ = min_;
    right_ = max_;
    emit leftValueChanged();
    emit rightValueChanged();
    emit setChanged();
}

std::pair<std::optional<double>, std::optional<double>> RangeModel::range() const {
    std::pair<std::optional<double>, std::optional<double>> bounds;
    // With min 0, a left value of 0.4 gives no bound and 0.6 gives 0.6. isSet() has a finer
    // tolerance, so it can be true while both bounds are empty.
    if (left_ > min_ + 0.5) bounds.first = left_;
    if (right_ < max_ - 0.5) bounds.second = right_;
    return bounds;
}

}  // namespace Gui
