// The dialog manager: the one place where top-level windows are made. Every window is a Qt Quick
// view made for a QML file and bound to a view-model object ("dataContext"; the window itself is
// "windowContext"). Context properties, component properties, import and plug-in paths registered
// beforehand are applied to every new window. The manager reads the root item's optional "dialog*"
// properties, attaches the window callbacks, shows the window in one of four ways and returns the
// root's "dialogResult". It also offers the file, folder and message dialogs, remembers their
// folders and the main window's geometry in the settings ("Dialog/..."). QML reaches it as the
// singleton "Dialog" of "velmora.mvvm". Main thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQuickView;
class QQmlEngine;
class QJSEngine;

namespace Mvvm::Qml {

class Dialog : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Dialog)
    QML_SINGLETON
public:
    enum DialogType { ApplicationModalDialog = 0, WindowModalDialog = 1, FloatingDialog = 2, MainWindow = 3 };
    Q_ENUM(DialogType)
    enum IconType { NoIcon = 0, InformationIcon = 1, WarningIcon = 2, CriticalIcon = 3, QuestionIcon = 4 };
    Q_ENUM(IconType)
    enum ButtonType { AcceptButton = 0, RejectButton = 1, DestructiveButton = 2, CriticalButton = 3 };
    Q_ENUM(ButtonType)

    // What showDialog answers when the QML file could not be loaded (the errors are logged).
    static constexpr int LoadFailed = -1;

    // Makes the manager: the folders of the file dialogs default to defaultDir (else Documents);
    // keySuffix is appended to their settings keys. The caller owns the manager.
    static std::unique_ptr<Dialog> initialize(const QString& defaultDir, const QString& keySuffix);
    // The live manager; null before initialize and after its destruction.
    static Dialog* instance();
    // The QML singleton: the native manager, never owned by an engine.
    static Dialog* create(QQmlEngine*, QJSEngine*);
    ~Dialog() override;

    // Applied to windows made afterwards only.
    static void addImportPath(const QString& path);
    static void addPluginPath(const QString& path);
    static void addContextProperty(const QString& name, const QVariant& value);
    // Every new window makes one object of the component and shows it under the name.
    static void addQmlComponentContextProperty(const QString& name, const QString& componentFile);
    static void setQuitOnMainWindowClosed(bool quit);
    static bool quitOnMainWindowClosed();
    static void setDebugMainPrefix(const QString&) {}
    static void setDebugQmlComponentPrefix(const QString&) {}
    Q_INVOKABLE static QUrl getQmlUrl(const QString& url);

    // Shows a window for the QML file. The modal types (0, 1) return once the window is hidden;
    // the others return at once. The result is the root's "dialogResult" (0 when absent), or
    // LoadFailed when the file did not load: the error text is logged, nothing is thrown.
    Q_INVOKABLE int showDialog(const QString& view, int type = ApplicationModalDialog);
    Q_INVOKABLE int showDialog(const QString& view, QObject* viewModel, int type = ApplicationModalDialog,
                               QObject* parent = nullptr, bool hideView = false);
    Q_INVOKABLE int showDialog(const QString& view, const QVariant& viewModel, int type = ApplicationModalDialog,
                               QObject* parent = nullptr, bool hideView = false);
    // The start-up path: the same, but a QML file that does not load throws std::runtime_error
    // with every error line followed by "\n"; no window stays behind.
    int showDialogOrThrow(const QString& view, const QVariant& viewModel, int type, QObject* parent = nullptr,
                          bool hideView = false);

    // Points the main window's "dataContext" at nothing, before its view model is deleted.
    void resetMainWindowContextProperty();
    // Hides every window the manager keeps (the main window among them), as a close does; they
    // stay until the manager goes.
    void closeWindows();
    Q_INVOKABLE void retranslate();
    void reloadMainDialog() {}

    // File and message dialogs; each runs its own modal loop and gives the focus back afterwards.
    // Cancelling gives an empty list, an empty text or -1.
    Q_INVOKABLE QStringList showOpenDialog(bool singleSelect = true, const QString& filters = QString(),
                                           const QString& directory = QString(), const QString& caption = QString()) const;
    Q_INVOKABLE QString showSaveDialog(const QString& filters = QString(), const QString& directory = QString(),
                                       const QString& caption = QString(), const QString& fileName = QString()) const;
    Q_INVOKABLE QString showDirectoryDialog(const QString& directory = QString(), const QString& caption = QString()) const;
    // buttons: maps with "text" and "role" (a ButtonType); the result is the index of the clicked
    // button, or -1.
    Q_INVOKABLE int showMessageDialog(const QString& text, int icon = NoIcon, const QString& caption = QString(),
                                      const QVariantList& buttons = QVariantList(), int defaultIndex = -1,
                                      int escapeIndex = -1, const QString& informativeText = QString(),
                                      const QString& detailedText = QString(), QObject* extra = nullptr) const;

    QString openDialogDirectory() const { return openDialogDirectory_; }
    QString saveDialogDirectory() const { return saveDialogDirectory_; }
    QString dirDialogDirectory() const { return dirDialogDirectory_; }

public slots:
    static void showMainWindow();
    // Asks the main window's root ("dialogCanClose"); when it lets the window close, hides the
    // windows and ends the event loop.
    void quitApplication();

signals:
    void mainWindowClosed();

private slots:
    void onDialogClosed(QPointer<QQuickView> dialog);

private:
    Dialog(const QString& defaultDir, const QString& keySuffix);
    void placeMainWindow(QQuickView* view, QRect stored, bool tooSmall);

    QString keySuffix_;
    mutable QString openDialogDirectory_;
    mutable QString saveDialogDirectory_;
    mutable QString dirDialogDirectory_;
    QList<QQuickView*> views_;
};

}  // namespace Mvvm::Qml
