/*
 * Couples one QQuickView to its loaded QML root through two channels. Root property notifications
 * and signals reach slots that change the window, while an event filter on the window turns its
 * events into calls on optional root methods. For the main window the filter also writes the
 * shared DialogState, whose quitOnMainWindowClosed flag decides between quitting, with the root's
 * consent, and hiding with the dock icon removed. The object has to be created after the QML is
 * loaded, because root connections are made only in the constructor.
 */
#include "mvvm/DialogCallbacks.h"

#include "mvvm/Dialog.h"
#include "mvvm/DialogState.h"

#include "base/Application.h"
#include "base/MacDock.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickView>
#include <QWindowStateChangeEvent>

namespace Mvvm::Qml {

namespace {

// Calls a root method without arguments when the root has it.
void callRoot(QObject* root, const char* signature, const char* name) {
    // The lookup needs the normalized signature with parentheses while invokeMethod() takes the
    // bare name, hence two strings for one method.
    if (root && root->metaObject()->indexOfMethod(signature) >= 0) QMetaObject::invokeMethod(root, name, Qt::AutoConnection);
}

// The root's properties are declared in QML, so they are looked up by name at run time. A missing
// property, or one without a notify signal, gets no connection. The slot must be given as a
// normalized signature that the receiver declares.
void connectRootNotify(QObject* root, const char* property, QObject* receiver, const char* slot) {
    const QMetaObject* meta = root->metaObject();
    const int index = meta->indexOfProperty(property);
    if (index < 0 || !meta->property(index).hasNotifySignal()) return;
    const QMetaObject* receiverMeta = receiver->metaObject();
    QObject::connect(root, meta->property(index).notifySignal(), receiver,
                     receiverMeta->method(receiverMeta->indexOfSlot(slot)));
}

// Only a present property that reads false fixes the size; a root without "dialogResizable" counts
// as resizable.
bool isFixedSize(const QObject* root) {
    const QVariant resizable = root->property("dialogResizable");
    return resizable.isValid() && !resizable.toBool();
}

// The limits are opened first because an earlier pin left both equal to the old size, which would
// stand against the new one. They are then closed around the size the window reports, not the size
// requested.
void pinSize(QWindow* window, const QSize& size) {
    window->setMinimumSize(QSize(-1, -1));
    window->setMaximumSize(QSize(2147483647, 2147483647));
    window->resize(size);
    window->setMinimumSize(window->size());
    window->setMaximumSize(window->size());
}

}  // namespace

bool isMainWindow(const QObject* window) {
    // The validity test keeps a null window or a missing marker from being read as the number 0
    // and compared with an enumerator.
    const QVariant type = window ? window->property("dialogType") : QVariant();
    return type.isValid() && type.toInt() == Dialog::MainWindow;
}

bool dialogCanClose(QQuickItem* root) {
    bool answer = true;
    const QMetaObject* meta = root->metaObject();
    if (const int index = meta->indexOfMethod("dialogCanClose()"); index >= 0) {
        const QMetaMethod method = meta->method(index);
        if (method.returnMetaType().isValid() && method.returnMetaType().id() != QMetaType::Void) {
            // A value of the method's declared return type serves as storage for the result. The
            // direct call fills it before the next line reads it.
            QVariant returned(method.returnMetaType());
            method.invoke(root, Qt::DirectConnection, QGenericReturnArgument(method.typeName(), returned.data()));
            // An untyped QML function returns a QVariant, so the holder then contains a second
            // QVariant that must be unwrapped before it is read as a boolean.
            answer = returned.metaType().id() == QMetaType::QVariant ? returned.value<QVariant>().toBool() : returned.toBool();
        } else {
            method.invoke(root, Qt::DirectConnection);
        }
    } else if (meta->indexOfProperty("dialogCanClose") >= 0) {
        QJSValue value = root->property("dialogCanClose").value<QJSValue>();
        // A plain value (a bool property) answers for itself rather than refusing for good.
        answer = value.isCallable() ? value.call().toBool() : root->property("dialogCanClose").toBool();
    }
    if (!answer) Dialog::showMainWindow();
    return answer;
}

// The view is the parent and deletes this object with itself. The connections carry later changes
// only; the root's current title, state and size are not applied here.
DialogCallbacks::DialogCallbacks(QQuickView* view) : QObject(view), view_(view) {
    if (QQuickItem* root = view->rootObject()) {
        connectRootNotify(root, "dialogTitle", this, "onTitleChanged()");
        connectRootNotify(root, "dialogFullScreen", this, "onViewFullScreenChanged()");
        if (root->metaObject()->indexOfSignal("dialogCloseRequested()") >= 0) {
            connect(root, SIGNAL(dialogCloseRequested()), view, SLOT(close()));
        }
        connect(root, &QQuickItem::widthChanged, this, &DialogCallbacks::onWidthChanged);
        connect(root, &QQuickItem::heightChanged, this, &DialogCallbacks::onHeightChanged);
    }
    if (isMainWindow(view) && Base::Application::instance()) {
        connect(Base::Application::instance(), &Base::Application::dockIconClicked, this, &DialogCallbacks::onDockIconClicked);
    }
    view->installEventFilter(this);
}

DialogCallbacks::~DialogCallbacks() { disconnect(this, nullptr, this, nullptr); }

void DialogCallbacks::onTitleChanged() {
    QQuickItem* root = view_ ? view_->rootObject() : nullptr;
    if (!root) return;
    if (const QVariant title = root->property("dialogTitle"); title.isValid()) view_->setTitle(title.toString());
}

void DialogCallbacks::onViewFullScreenChanged() {
    QQuickItem* root = view_ ? view_->rootObject() : nullptr;
    if (!root) return;
    const QVariant fullScreen = root->property("dialogFullScreen");
    if (!fullScreen.isValid()) return;
    // Both calls also show the window, so a change of this property makes a hidden window visible.
    if (fullScreen.toBool()) {
        view_->showFullScreen();
    } else {
        view_->showNormal();
    }
}

void DialogCallbacks::onWidthChanged() { followSize(true); }

void DialogCallbacks::onHeightChanged() { followSize(false); }

// Only the changed side comes from the root; a fixed window takes the other from its present size.
// With a 200x100 window and a root widened to 260, pinSize() gets 260x100.
void DialogCallbacks::followSize(bool width) {
    QQuickItem* root = view_ ? view_->rootObject() : nullptr;
    if (!root) return;
    const QVariant value = root->property(width ? "width" : "height");
    if (!value.isValid()) return;
    const int extent = value.toInt();
    if (isFixedSize(root)) {
        pinSize(view_, width ? QSize(extent, view_->height()) : QSize(view_->width(), extent));
    } else if (width) {
        view_->setWidth(extent);
    } else {
        view_->setHeight(extent);
    }
    view_->update();
}

void DialogCallbacks::onDockIconClicked() {
    if (!view_) return;
    // Showing a main window that was hidden by closing leads to the Show case of eventFilter(),
    // which restores the dock icon.
    if (view_->visibility() == QWindow::Hidden || view_->visibility() == QWindow::Minimized) view_->show();
    view_->raise();
}

// Returns true, which stops the event, only for the close key and for a refused close. Everything
// else goes on to the window after being noted here.
bool DialogCallbacks::eventFilter(QObject* watched, QEvent* event) {
    if (!view_ || watched != view_) return false;
    QQuickItem* root = view_->rootObject();
    detail::DialogState& state = detail::dialogState();
    const bool main = isMainWindow(view_);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Close)) {
            // close() sends a Close event through this same filter, so the key obeys the root's
            // refusal too.
            view_->close();
            event->accept();
            return true;
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // A fixed-size main window records a null rectangle in place of its geometry.
        if (main) state.mainWindowRect = root && isFixedSize(root) ? QRect() : view_->geometry();
        break;
    case QEvent::Show:
        if (main && view_->property("isDockHidden").toBool()) {
            view_->setProperty("isDockHidden", false);
            Gui::OSX::MacDock::showIcon();
        }
        callRoot(root, "dialogShowed()", "dialogShowed");
        break;
    case QEvent::Hide:
        // Any hide counts as closed, not just one that follows a Close event. The root hears of it
        // before the signal goes out, while its window still exists.
        callRoot(root, "dialogClosed()", "dialogClosed");
        if (main && !state.quitOnMainWindowClosed) {
            // The application keeps running without its main window; the window stays listed.
            view_->setProperty("isDockHidden", true);
            Gui::OSX::MacDock::hideIcon();
        } else {
            emit dialogClosed(view_);
        }
        break;
    case QEvent::Close:
        // Every window's root is asked, not just the main one's, but only while the quit flag is
        // set. Ignoring the event makes close() return false and leaves the window shown.
        if (root && state.quitOnMainWindowClosed && !dialogCanClose(root)) {
            event->ignore();
            return true;
        }
        if (main) {
            if (state.quitOnMainWindowClosed) {
                QCoreApplication::quit();
            } else {
                emit mainWindowClosed();
            }
        }
        break;
    case QEvent::WindowStateChange: {
        if (!root) break;
        const Qt::WindowStates now = view_->windowStates();
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (main) {
            state.mainWindowMaximized = now.testFlag(Qt::WindowMaximized);
            state.mainWindowFullScreen = now.testFlag(Qt::WindowFullScreen);
        }
        if (now == Qt::WindowMinimized) {
            callRoot(root, "dialogMinimized()", "dialogMinimized");
        } else if (now == Qt::WindowMaximized) {
            callRoot(root, "dialogMaximized()", "dialogMaximized");
        } else if (before.testFlag(Qt::WindowMinimized) || before.testFlag(Qt::WindowMaximized)) {
            callRoot(root, "dialogRestored()", "dialogRestored");
        }
        break;
    }
    default:
        break;
    }
    return false;
}

}  // namespace Mvvm::Qml
