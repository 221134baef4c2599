#include "gui/qml/WindowPointer.h"

#include <QColor>
#include <QEnterEvent>
#include <QJSValue>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QWheelEvent>

#include <algorithm>

namespace Gui::Qml {

namespace {

// Whether the item itself (not its children) draws something at the point, in its coordinates.
bool drawsAt(const QQuickItem& item, const QPointF& local) {
    if (!(item.flags() & QQuickItem::ItemHasContents)) return false;
    // A rectangle without a fill, as layouts use to frame a part, draws its border only.
    if (!item.inherits("QQuickRectangle") || item.property("color").value<QColor>().alpha() > 0) return true;
    const QVariant gradient = item.property("gradient");
    if (gradient.canConvert<QJSValue>() && !gradient.value<QJSValue>().isUndefined() &&
        !gradient.value<QJSValue>().isNull())
        return true;
    const QObject* border = item.property("border").value<QObject*>();
    const qreal width = border ? border->property("width").toReal() : 0;
    if (width <= 0 || border->property("color").value<QColor>().alpha() == 0) return false;
    return !QRectF(0, 0, item.width(), item.height()).adjusted(width, width, -width, -width).contains(local);
}

enum class Hit { Nothing, Item, Other };

// What the window shows at the scene point among the item and what lies in it, looked at from the
// top of the drawing down: the target (or a part of it), another item that draws there, or nothing.
// Children are drawn in the order of their z (those of equal z in the order of the children), those
// of negative z below their parent.
Hit shownAt(QQuickItem& item, const QPointF& scene, const QQuickItem& target, bool inTarget) {
    if (!item.isVisible() || item.opacity() <= 0) return Hit::Nothing;
    inTarget = inTarget || &item == &target;
    const QPointF local = item.mapFromScene(scene);
    const bool inside = QRectF(0, 0, item.width(), item.height()).contains(local);
    if (item.clip() && !inside) return Hit::Nothing;
    QList<QQuickItem*> children = item.childItems();
    std::stable_sort(children.begin(), children.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    auto child = children.crbegin();
    for (; child != children.crend() && (*child)->z() >= 0; ++child)
        if (const Hit hit = shownAt(**child, scene, target, inTarget); hit != Hit::Nothing) return hit;
    if (inside && (&item == &target || drawsAt(item, local))) return inTarget ? Hit::Item : Hit::Other;
    for (; child != children.crend(); ++child)
        if (const Hit hit = shownAt(**child, scene, target, inTarget); hit != Hit::Nothing) return hit;
    return Hit::Nothing;
}

}  // namespace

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

bool WindowPointer::uncovered(QQuickItem* item) const {
    const auto* window = qobject_cast<QQuickWindow*>(window_.data());
    if (!item || !inside_ || !window || item->window() != window) return false;
    return shownAt(*window->contentItem(), position_, *item, false) == Hit::Item;
}

void WindowPointer::place(bool inside, const QPointF& position) {
    if (inside == inside_ && position == position_) return;
    inside_ = inside;
    position_ = position;
    emit changed();
}

}  // namespace Gui::Qml
