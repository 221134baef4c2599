// The link between a window of the dialog manager and its QML root item: the title, full-screen
// state and size follow root properties; "dialogCloseRequested()" and the standard close key close
// the window; "dialogCanClose" is asked before a close; "dialogShowed()", "dialogClosed()",
// "dialogMinimized()", "dialogMaximized()" and "dialogRestored()" are called when they exist; the
// main window's geometry and state are recorded; a hidden window is reported to the manager.
#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickView;

namespace Mvvm::Qml {

class DialogCallbacks : public QObject {
    Q_OBJECT
public:
    explicit DialogCallbacks(QQuickView* view);
    ~DialogCallbacks() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void reloadDialogRequested();
    void dialogClosed(QPointer<QQuickView> dialog);
    void mainWindowClosed();

protected slots:
    void onTitleChanged();
    void onViewFullScreenChanged();
    void onWidthChanged();
    void onHeightChanged();
    void onDockIconClicked();

private:
    void followSize(bool width);

    QPointer<QQuickView> view_;
};

// Whether the root lets its window close: its method "dialogCanClose()" (no return value counts as
// yes), else its property "dialogCanClose" (a function is called, another value is read as a
// boolean), else yes. A refusal brings the main window to the front.
bool dialogCanClose(QQuickItem* root);

// Whether the window carries the main-window marker.
bool isMainWindow(const QObject* window);

}  // namespace Mvvm::Qml
