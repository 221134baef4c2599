// Mappings of the slider range 0..100 onto a value range and back, for sliders whose values do
// not grow evenly.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Gui::Qml {

class RangeFunction : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE virtual double map(double x) const = 0;
    Q_INVOKABLE virtual double reverse(double y) const = 0;
};

// A straight line through (0, a) and (100, b).
class LinearFunc : public RangeFunction {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double a READ a WRITE setA NOTIFY aChanged)
    Q_PROPERTY(double b READ b WRITE setB NOTIFY bChanged)
public:
    LinearFunc(double a = 0, double b = 0);

    double map(double x) const override;
    double reverse(double y) const override;
    double a() const { return a_; }
    double b() const { return b_; }
    // Changes below 2^-52 are ignored.
    void setA(double a);
    void setB(double b);

signals:
    void aChanged();
    void bChanged();

private:
    double a_;
    double b_;
};

// A hyperbola through (0, a) and (100, b) with its pole beyond 100: slow growth first, faster
// towards the end; c > 0 sets the curvature.
class SlowGrowthHyperbole : public RangeFunction {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double a READ a WRITE setA NOTIFY aChanged)
    Q_PROPERTY(double b READ b WRITE setB NOTIFY bChanged)
    Q_PROPERTY(double c READ c WRITE setC NOTIFY cChanged)
public:
    SlowGrowthHyperbole(double a = 0, double b = 0, double c = 1, QObject* parent = nullptr);

    double map(double x) const override;
    double reverse(double y) const override;
    double a() const { return a_; }
    double b() const { return b_; }
    double c() const { return c_; }
    void setA(double a);
    void setB(double b);
    void setC(double c);
    double m() const { return m_; }
    double n() const { return n_; }

signals:
    void aChanged();
    void bChanged();
    void cChanged();

private:
    void recompute();

    double a_;
    double b_;
    double c_;
    double m_ = 0;
    double n_ = 0;
};

}  // namespace Gui::Qml
