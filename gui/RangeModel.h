// A sub-range (left value to right value) inside fixed bounds, for a two-handle slider or a
// from-to filter. Numbers are compared with a tolerance (0.001 for fractional ranges, 0.1 for
// whole numbers) so that the jitter of a dragged handle produces no change signals.
#pragma once

#include <QObject>

#include <optional>
#include <utility>

namespace Gui {

class RangeModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double min READ min CONSTANT)
    Q_PROPERTY(double max READ max CONSTANT)
    Q_PROPERTY(bool maxDefined READ maxDefined CONSTANT)
    Q_PROPERTY(bool doublePermitted READ doublePermitted CONSTANT)
    Q_PROPERTY(double leftValue READ leftValue WRITE setLeftValue NOTIFY leftValueChanged)
    Q_PROPERTY(double rightValue READ rightValue WRITE setRightValue NOTIFY rightValueChanged)
    Q_PROPERTY(bool set READ isSet NOTIFY setChanged)
public:
    RangeModel(double min, double max, bool maxDefined, bool doublePermitted, QObject* parent = nullptr);

    double min() const { return min_; }
    double max() const { return max_; }
    bool maxDefined() const { return maxDefined_; }
    bool doublePermitted() const { return doublePermitted_; }

    // Whole-number ranges read the left value rounded down and the right value rounded up;
    // fractional ones read both rounded to two decimals. The stored values stay as they are.
    double leftValue() const;
    double rightValue() const;
    // The left value is kept at or above min, the right value at or below max.
    void setLeftValue(double value);
    void setRightValue(double value);
    void fromValues(double left, double right);
    bool isSet() const;

    Q_INVOKABLE void reset();
    bool fuzzyEqual(double a, double b) const;
    // The narrowed bounds: the left value when above min + 0.5, the right value when below
    // max - 0.5 (from the stored values).
    std::pair<std::optional<double>, std::optional<double>> range() const;

signals:
    void leftValueChanged();
    void rightValueChanged();
    void setChanged();

private:
    const double min_;
    const double max_;
    const bool maxDefined_;
    double left_;
    double right_;
    const bool doublePermitted_;
};

}  // namespace Gui
