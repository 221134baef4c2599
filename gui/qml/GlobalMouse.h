// Cursor and input state for QML: an application-wide override cursor (every set is paired with
// a restore) and the mouse buttons and keyboard modifiers held now. One object per QML engine.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Gui::Qml {

class GlobalMouse : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void setGlobalCursorShape(Qt::CursorShape shape);
    Q_INVOKABLE void restoreCursorShape();
    Q_INVOKABLE Qt::MouseButtons pressedButtons() const;
    Q_INVOKABLE Qt::KeyboardModifiers modifiers() const;
};

namespace OSX {

// The label of the application's badge. The Linux desktop has no such badge: the text is kept
// for readers and shown nowhere.
class Extras : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MacExtras)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString badgeLabelText() const { return badgeLabelText_; }
    Q_INVOKABLE void setBadgeLabelText(const QString& text) { badgeLabelText_ = text; }

private:
    QString badgeLabelText_;
};

}  // namespace OSX

}  // namespace Gui::Qml
