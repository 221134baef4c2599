/*
 * Moves widgets to positions computed from frame geometry, which includes the window borders. One
 * method takes another window of the application as its reference, found by targetFrame, the other
 * the primary screen.
 */
#include "gui/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace Gui {

namespace {

// The centre of a range without overflow, truncated toward zero like (low + high) / 2.
int middle(int low, int high) { return int((qint64(low) + qint64(high)) / 2); }

// The first match wins: active widget window, focus window unless it is a popup, modal window, a
// main window even if hidden, then a visible window.
std::optional<QRect> targetFrame() {
    if (QWidget* active = QApplication::activeWindow()) return active->frameGeometry();
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->type() != Qt::Popup) return focus->frameGeometry();
    if (QWindow* modal = QGuiApplication::modalWindow()) return modal->frameGeometry();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget)) return widget->frameGeometry();
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible()) return window->frameGeometry();
    }
    return std::nullopt;
}

}  // namespace

bool Window::centerInActiveWindow(QWidget* widget, bool useSizeHint) {
    if (!widget) return false;
    const QRect frame = widget->frameGeometry();
    // QRect::right() is left + width - 1, hence the + 1.
    const QSize size = useSizeHint ? widget->sizeHint() : QSize(frame.right() - frame.left() + 1, frame.bottom() - frame.top() + 1);
    const QPoint anchor(frame.left() + size.width() / 2, frame.top() + size.height() / 2);
    const std::optional<QRect> target = targetFrame();
    if (!target) return false;
    widget->move(middle(target->left(), target->right()) - anchor.x(), middle(target->top(), target->bottom()) - anchor.y());
    return true;
}

void Window::centerInDesktop(QWidget* widget, bool force) {
    if (!widget) return;
    const QRect frame = widget->frameGeometry();
    if (!force) {
        for (QScreen* screen : QGuiApplication::screens()) {
            // A frame spread over two screens lies wholly in neither, so it is moved.
            if (screen->geometry().contains(frame)) return;
        }
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect screen = primary ? primary->geometry() : QRect();
    // Both differences are one short of the width, which cancels out: 1920 and 400 pixels give
    // (1919 - 399) / 2 = 760.
    widget->move((screen.right() - screen.left() - (frame.right() - frame.left())) / 2,
                 (screen.bottom() - screen.top() - (frame.bottom() - frame.top())) / 2);
}

}  // namespace Gui
