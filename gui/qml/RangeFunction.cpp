/*
 * Computes slider mappings and their inverses. LinearFunc works straight from its ends, while
 * SlowGrowthHyperbole keeps m_ and n_, derived from a, b and c by recompute().
 */
#include "gui/qml/RangeFunction.h"

#include <cmath>

namespace Gui::Qml {

namespace {

constexpr double epsilon = 2.220446049250313e-16;

// Written as a negated comparison so that a NaN counts as a change.
bool changes(double current, double next) { return !(std::abs(next - current) < epsilon); }

}  // namespace

LinearFunc::LinearFunc(double a, double b) : a_(a), b_(b) {}

double LinearFunc::map(double x) const { return x * (b_ - a_) / 100 + a_; }

double LinearFunc::reverse(double y) const { return (y - a_) * 100 / (b_ - a_); }

void LinearFunc::setA(double a) {
    if (!changes(a_, a)) return;
    a_ = a;
    emit aChanged();
}

void LinearFunc::setB(double b) {
    if (!changes(b_, b)) return;
    b_ = b;
    emit bChanged();
}

SlowGrowthHyperbole::SlowGrowthHyperbole(double a, double b, double c, QObject* parent)
    : RangeFunction(parent), a_(a), b_(b), c_(c) {
    recompute();
}

// Solves for the pole m_ and the offset n_ that make map(0) = a and map(100) = b. With a = 0, b =
// 100 and c = 1/11, s is 6, m_ 110 and n_ -10, so map(50) is about 8.3.
void SlowGrowthHyperbole::recompute() {
    const double s = std::sqrt(1 / c_ + 25);
    m_ = 10 * (b_ - a_) / (c_ * (-5 * b_ + s * (b_ - a_) + 5 * a_));
    n_ = (5 * b_ + (5 * a_ - (b_ - a_) * s)) / 10;
}

double SlowGrowthHyperbole::map(double x) const { return (b_ - a_) / ((m_ - x) * c_) + n_; }

double SlowGrowthHyperbole::reverse(double y) const { return m_ - (b_ - a_) / ((y - n_) * c_); }

void SlowGrowthHyperbole::setA(double a) {
    if (!changes(a_, a)) return;
    a_ = a;
    emit aChanged();
    recompute();
}

void SlowGrowthHyperbole::setB(double b) {
    if (!changes(b_, b)) return;
    b_ = b;
    emit bChanged();
    recompute();
}

void SlowGrowthHyperbole::setC(double c) {
    if (!changes(c_, c)) return;
    c_ = c;
    emit cChanged();
    recompute();
}

}  // namespace Gui::Qml
