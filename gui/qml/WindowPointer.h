// Where the pointer is on a window, as the window's own input events last placed it: each move,
// press, release and wheel turn gives the place, the window's enter and leave events say whether
// it is on the window. Unlike the hover state of the window's items, which the window works out
// again when it draws a frame, this holds from the moment an event is handled, in the order the
// events came: a key handled after a move sees the pointer where that move put it. On a Qt Quick
// window it also tells whether an item is what the window shows under the pointer, or whether
// something drawn over it (a toast, a popup) hides it there.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace Gui::Qml {

class WindowPointer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The window watched; the place is forgotten when it changes.
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    // The pointer is on the window: it entered or moved on it and has not left it since.
    Q_PROPERTY(bool inside READ inside NOTIFY changed)
    // The pointer's place in the window's coordinates (a Qt Quick window's scene), as last given.
    Q_PROPERTY(QPointF position READ position NOTIFY changed)
public:
    using QObject::QObject;

    QWindow* window() const { return window_; }
    void setWindow(QWindow* window);
    bool inside() const { return inside_; }
    QPointF position() const { return position_; }

    // The pointer is on the item, and the item is what the window shows there: no other item that
    // draws something there is drawn above it. What the item's own descendants draw is the item's,
    // and so is any point of its rectangle where nothing is drawn over it. Items that draw nothing
    // (mouse areas, layouts, an unfilled rectangle's inside) hide nothing; neither does an item
    // that is hidden, fully transparent, or clipped away by an ancestor there. False while the
    // pointer is off the window, or on a window that is not a Qt Quick window.
    Q_INVOKABLE bool uncovered(QQuickItem* item) const;

signals:
    void windowChanged();
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(bool inside, const QPointF& position);

    QPointer<QWindow> window_;
    bool inside_ = false;
    QPointF position_;
};

}  // namespace Gui::Qml
