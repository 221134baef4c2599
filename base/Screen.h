// The QML type "Screen": the device pixel ratio of the screen a window is on, with a change
// signal when the window moves to another screen or that screen changes.
#pragma once

#include <QObject>
#include <QPointer>

#include <QScreen>
#include <QWindow>

namespace Base::Qml {

class Screen : public QObject {
    Q_OBJECT
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio NOTIFY devicePixelRatioChanged)
public:
    explicit Screen(QObject* parent = nullptr) : QObject(parent) {}

    QWindow* window() const;
    void setWindow(QWindow* window);
    double devicePixelRatio() const;

signals:
    void windowChanged();
    void devicePixelRatioChanged();

protected slots:
    void resetScreen();
    void updateProperties();

private:
    QPointer<QWindow> window_;
    QPointer<QScreen> screen_;
};

}  // namespace Base::Qml
