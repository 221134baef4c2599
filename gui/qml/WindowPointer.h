// Where the pointer is on a window, as the window's own input events last placed it: each move,
// press, release and wheel turn gives the place, the window's enter and leave events say whether
// it is on the window. Unlike the hover state of the window's items, which the window works out
// again when it draws a frame, this holds from the moment an event is handled, in the order the
// events came: a key handled after a move sees the pointer where that move put it.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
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
