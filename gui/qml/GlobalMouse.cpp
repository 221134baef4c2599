/*
 * Forwards QML's calls to QGuiApplication, whose override cursors form a stack: a restore drops
 * just the latest one set.
 */
#include "gui/qml/GlobalMouse.h"

#include <QCursor>
#include <QGuiApplication>

namespace Gui::Qml {

void GlobalMouse::setGlobalCursorShape(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(QCursor(shape)); }

void GlobalMouse::restoreCursorShape() { QGuiApplication::restoreOverrideCursor(); }

Qt::MouseButtons GlobalMouse::pressedButtons() const { return QGuiApplication::mouseButtons(); }

// Queries the keys' present state, not that of the last event.
Qt::KeyboardModifiers GlobalMouse::modifiers() const { return QGuiApplication::queryKeyboardModifiers(); }

}  // namespace Gui::Qml
