// One slider value with a minimum and a maximum; changes below 0.1 are ignored.
#pragma once

#include <QObject>

namespace Gui {

class SliderModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double min READ min NOTIFY minChanged)
    Q_PROPERTY(double max READ max NOTIFY maxChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
public:
    // The three values are stored as given, without clamping.
    SliderModel(double min, double max, double value, QObject* parent = nullptr);

    double min() const { return min_; }
    double max() const { return max_; }
    double value() const { return value_; }
    // Not clamped to min and max.
    void setValue(double value);
    // A new bound pulls the value inside it.
    void setMin(double min);
    void setMax(double max);

signals:
    void minChanged();
    void maxChanged();
    void valueChanged();

private:
    double min_;
    double max_;
    double value_;
};

}  // namespace Gui
