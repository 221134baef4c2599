/*
 * Follows a window to its current screen and reports that screen's pixel ratio. Setting a window,
 * or its move to another screen, leads to resetScreen, which rewires the geometry signals and
 * announces the ratio. A geometry change on the same screen only announces it.
 */
#include "base/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace Base::Qml {

QWindow* Screen::window() const { return window_.data(); }

void Screen::setWindow(QWindow* window) {
    if (window == window_.data()) return;
    // Without this the old window would go on triggering resets after it was replaced.
    if (window_) disconnect(window_.data(), &QWindow::screenChanged, this, &Screen::resetScreen);
    window_ = window;
    if (window_) connect(window_.data(), &QWindow::screenChanged, this, &Screen::resetScreen);
    emit windowChanged();
    resetScreen();
}

void Screen::resetScreen() {
    if (screen_) {
        disconnect(screen_.data(), &QScreen::geometryChanged, this, &Screen::updateProperties);
        disconnect(screen_.data(), &QScreen::virtualGeometryChanged, this, &Screen::updateProperties);
    }
    screen_ = nullptr;
    if (window_) {
        screen_ = window_->screen();
        if (screen_) {
            connect(screen_.data(), &QScreen::geometryChanged, this, &Screen::updateProperties);
            connect(screen_.data(), &QScreen::virtualGeometryChanged, this, &Screen::updateProperties);
        }
    }
    emit devicePixelRatioChanged();
}

void Screen::updateProperties() { emit devicePixelRatioChanged(); }

double Screen::devicePixelRatio() const {
    if (screen_) return screen_->devicePixelRatio();
    // With no window or no screen the application-wide ratio answers, and 1.0 before an
    // application object exists.
    if (qGuiApp) return qGuiApp->devicePixelRatio();
    return 1.0;
}

}  // namespace Base::Qml
