#include "gui/qml/WindowPointer.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace Gui::Qml {

void WindowPointer::setWindow(QWindow* window) {
    if (window_ == window) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    if (window_) window_->installEventFilter(this);
    place(false, QPointF());
    emit windowChanged();
}

bool WindowPointer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
    case QEvent::Enter:
        place(true, static_cast<QEnterEvent*>(event)->position());
        break;
    case QEvent::Leave:
        place(false, position_);
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
        // A button held down keeps sending moves after the pointer has left the window.
        const QPointF at = static_cast<QSinglePointEvent*>(event)->position();
        place(QRectF(QPointF(), window_->size()).contains(at), at);
        break;
    }
    default:
        break;
    }
    return false;
}

void WindowPointer::place(bool inside, const QPointF& position) {
    if (inside == inside_ && position == position_) return;
    inside_ = inside;
    position_ = position;
    emit changed();
}

}  // namespace Gui::Qml
