/*
 * Builds Qt Quick windows from QML files and keeps track of them until they close. Registered
 * paths and properties sit in a process-wide registry, which each new view copies into its own
 * engine and context before its source loads. The root item's properties then decide title, limits
 * and flags. Modal views live only for the duration of the call that shows them, while the others
 * pass into a list and are destroyed by a queued close notice or by the manager's destructor.
 * Folders and main window geometry are read from the settings and written back when the manager is
 * destroyed.
 */
#include "mvvm/Dialog.h"

#include "mvvm/DialogCallbacks.h"
#include "mvvm/DialogState.h"

#include "gui/GuiLogger.h"
#include "gui/Window.h"

#include "base/FileSystem.h"
#include "base/Graphics.h"
#include "base/ImageProvider.h"
#include "base/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QJSEngine>
#include <QMap>
#include <QMetaProperty>
#include <QMessageBox>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Mvvm::Qml {

namespace detail {

// One state for the whole process, created on the first call, so it does not depend on the order
// in which static objects are initialised.
DialogState& dialogState() {
    static DialogState state;
    return state;
}

}  // namespace detail

namespace {

// The three folder keys get the manager's suffix appended. The three main window keys below are
// used as they stand, so managers with different suffixes share one stored geometry.
const QString openKey = QStringLiteral("Dialog/openDialogDirectory");
const QString saveKey = QStringLiteral("Dialog/saveDialogDirectory");
const QString dirKey = QStringLiteral("Dialog/dirDialogDirectory");
const QString rectKey = QStringLiteral("Dialog/mainWindowRect");
const QString maximizedKey = QStringLiteral("Dialog/mainWindowMaximized");
const QString fullScreenKey = QStringLiteral("Dialog/mainWindowFullScreen");
const QString dataContextProperty = QStringLiteral("dataContext");

// Kept outside the manager so that registration works before initialize. Registering a name again
// replaces its value, whereas paths accumulate in call order. The instance pointer does not own
// the manager and turns null when the manager is destroyed.
struct Registry {
    QStringList importPaths;
    QStringList pluginPaths;
    QMap<QString, QVariant> contextProperties;
    QMap<QString, QString> qmlComponentsContextProperties;
    QPointer<Dialog> instance;
};

Registry& registry() {
    static Registry state;
    return state;
}

struct DialogLog : Base::Logger<Gui::GuiChannel, Dialog> {};

const DialogLog& logger() {
    static const DialogLog log;
    return log;
}

void trace(const char* text) { Base::Log::trace(QStringLiteral("start"), QString::fromLatin1(text)); }

// A root property counts as absent when it is missing or its value is invalid.
QVariant rootValue(const QObject* root, const char* name) { return root->property(name); }

// Gives null for a null object, for an object that is neither window nor item, and for an item
// that is not in a window.
QWindow* asWindow(QObject* object) {
    if (auto* window = qobject_cast<QWindow*>(object)) return window;
    if (auto* item = qobject_cast<QQuickItem*>(object)) return item->window();
    return nullptr;
}

// Restores the keyboard focus to the window that had it when a file or message dialog opened.
class FocusKeeper {
public:
    // There may be no focus window at all, and the remembered one may be deleted while the dialog
    // is open. The QPointer covers both, since it is null in either case.
    FocusKeeper() : window_(QGuiApplication::focusWindow()) {}
    ~FocusKeeper() {
        if (window_) window_->requestActivate();
    }

private:
    QPointer<QWindow> window_;
};

// A window being destroyed still sends events; its callbacks go first so that none of them runs on
// a half-destroyed view.
void destroyView(QQuickView* view) {
    if (!view) return;
    // A view whose QML failed to load has no callbacks yet; findChild then gives null and the
    // delete does nothing.
    delete view->findChild<DialogCallbacks*>(QString(), Qt::FindDirectChildrenOnly);
    delete view;
}

// Gives a view held by unique_ptr the same destruction order, also when an exception unwinds
// showDialogOrThrow.
struct ViewDeleter {
    void operator()(QQuickView* view) const { destroyView(view); }
};

QString captionOrName(const QString& caption) { return caption.isEmpty() ? QCoreApplication::applicationName() : caption; }

// Only the folder is resolved, because canonicalFilePath gives an empty text for a path that does
// not exist.
QString canonicalFolderOf(const QString& file) { return QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath(); }

// The folder a file dialog starts in. A path that is not an existing folder would be read by the
// dialog as a folder and a file name, and its last part shown as the name: the home folder instead.
QString startFolder(const QString& folder) { return QFileInfo(folder).isDir() ? folder : QDir::homePath(); }

}  // namespace

// A stored folder wins over defaultDir. QSettings finds its store through the application and
// organisation names, so these must be set before the manager is made.
Dialog::Dialog(const QString& defaultDir, const QString& keySuffix) : keySuffix_(keySuffix) {
    trace("Constructor has started");
    const QString folder =
        defaultDir.isEmpty() ? Base::FileSystem::location(QStandardPaths::DocumentsLocation, false, false) : defaultDir;
    QSettings settings;
    openDialogDirectory_ = settings.value(openKey + keySuffix_, folder).toString();
    saveDialogDirectory_ = settings.value(saveKey + keySuffix_, folder).toString();
    dirDialogDirectory_ = settings.value(dirKey + keySuffix_, folder).toString();
    trace("Dialog constructor has finished");
}

// The constructor is private, which rules out make_unique. After a second call instance() gives
// the newer manager, and null once that one is gone, even if the older still lives.
std::unique_ptr<Dialog> Dialog::initialize(const QString& defaultDir, const QString& keySuffix) {
    std::unique_ptr<Dialog> dialog(new Dialog(defaultDir, keySuffix));
    registry().instance = dialog.get();
    return dialog;
}

Dialog* Dialog::instance() { return registry().instance.data(); }

// An engine takes ownership of what a singleton factory returns unless told otherwise; it would
// then delete the object that the unique_ptr from initialize still owns.
Dialog* Dialog::create(QQmlEngine*, QJSEngine*) {
    Dialog* dialog = instance();
    if (dialog) QJSEngine::setObjectOwnership(dialog, QJSEngine::CppOwnership);
    return dialog;
}

// An empty folder is not written, so it cannot replace a usable stored one. The settings are saved
// while the windows still exist. Each view leaves the list before it is deleted, so the list holds
// no pointer to a deleted view.
Dialog::~Dialog() {
    QSettings settings;
    if (!openDialogDirectory_.isEmpty()) settings.setValue(openKey + keySuffix_, openDialogDirectory_);
    if (!saveDialogDirectory_.isEmpty()) settings.setValue(saveKey + keySuffix_, saveDialogDirectory_);
    if (!dirDialogDirectory_.isEmpty()) settings.setValue(dirKey + keySuffix_, dirDialogDirectory_);
    const detail::DialogState& state = detail::dialogState();
    if (state.mainWindowRect.isValid()) settings.setValue(rectKey, state.mainWindowRect);
    settings.setValue(maximizedKey, state.mainWindowMaximized);
    settings.setValue(fullScreenKey, state.mainWindowFullScreen);
    while (!views_.isEmpty()) destroyView(views_.takeLast());
}

void Dialog::addImportPath(const QString& path) { registry().importPaths.append(path); }

void Dialog::addPluginPath(const QString& path) { registry().pluginPaths.append(path); }

void Dialog::addContextProperty(const QString& name, const QVariant& value) { registry().contextProperties.insert(name, value); }

void Dialog::addQmlComponentContextProperty(const QString& name, const QString& componentFile) {
    registry().qmlComponentsContextProperties.insert(name, componentFile);
}

void Dialog::setQuitOnMainWindowClosed(bool quit) { detail::dialogState().quitOnMainWindowClosed = quit; }

bool Dialog::quitOnMainWindowClosed() { return detail::dialogState().quitOnMainWindowClosed; }

// Tolerant parsing accepts input that strict parsing rejects, such as a bare percent sign, which
// becomes %25.
QUrl Dialog::getQmlUrl(const QString& url) { return QUrl(url, QUrl::TolerantMode); }

// The empty QVariant is invalid, so "dataContext" is not set for this window at all.
int Dialog::showDialog(const QString& view, int type) { return showDialog(view, QVariant(), type, nullptr, false); }

// A null viewModel still makes a valid QVariant, so here "dataContext" exists and is null, unlike
// in the overload without a view model.
int Dialog::showDialog(const QString& view, QObject* viewModel, int type, QObject* parent, bool hideView) {
    return showDialog(view, QVariant::fromValue(viewModel), type, parent, hideView);
}

// QML and the event loop call this, and Qt does not support exceptions passing through them, so a
// failure becomes a log entry and a return value. The view is already destroyed when the handler
// runs.
int Dialog::showDialog(const QString& view, const QVariant& viewModel, int type, QObject* parent, bool hideView) {
    try {
        return showDialogOrThrow(view, viewModel, type, parent, hideView);
    } catch (const std::exception& error) {
        logger().write(velmora::log::error, "Cannot show the dialog '", view.toStdString(), "': ", error.what());
        return LoadFailed;
    }
}

// The order matters: context, paths, providers and components must be in place before setSource,
// since bindings are evaluated while the root is created. The root's properties can be read only
// after that, and the flags are set before the window is shown. Until the view is released into
// the list, unique_ptr destroys it on every way out.
int Dialog::showDialogOrThrow(const QString& viewFile, const QVariant& viewModel, int type, QObject* parent, bool hideView) {
    trace("Dialog::showDialog has started. Set context properties");
    std::unique_ptr<QQuickView, ViewDeleter> view(new QQuickView);
    // A parent that belongs to no window leaves the new window without a transient parent. The
    // focus window, and after it the modal window, are tried only when no parent was passed.
    QWindow* parentWindow = parent ? asWindow(parent) : QGuiApplication::focusWindow();
    if (!parent && !parentWindow) parentWindow = QGuiApplication::modalWindow();

    const Registry& state = registry();
    QQmlContext* context = view->rootContext();
    for (auto it = state.contextProperties.cbegin(); it != state.contextProperties.cend(); ++it) {
        context->setContextProperty(it.key(), it.value());
    }
    // Set after the registered properties, so it replaces one registered under the same name.
    context->setContextProperty(QStringLiteral("windowContext"), view.get());

    trace("Set properties and add paths");
    // Modality and transient parent are set while the window is hidden, because a change of
    // modality on a visible window takes effect only after it is hidden and shown again.
    // FloatingDialog falls to the default and gets neither these nor a "dialogType".
    switch (type) {
    case ApplicationModalDialog:
    case WindowModalDialog:
        view->setProperty("dialogType", type);
        view->setTransientParent(parentWindow);
        view->setModality(type == ApplicationModalDialog ? Qt::ApplicationModal : Qt::WindowModal);
        break;
    case MainWindow:
        // The main window keeps the default surface format: a forced alpha channel makes X11
        // compositors blend the window with what lies beneath.
        view->setProperty("dialogType", type);
        break;
    default:
        break;
    }
    QQmlEngine* engine = view->engine();
    for (const QString& path : state.importPaths) engine->addImportPath(path);
    for (const QString& path : state.pluginPaths) engine->addPluginPath(path);

    trace("Add image providers");
    if (viewModel.isValid()) {
        // A gadget or a plain value is no object: it brings no image providers.
        if (QObject* object = viewModel.value<QObject*>()) {
            const QMetaObject* meta = object->metaObject();
            for (int i = 0; i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                if (!property.isReadable() || qstrcmp(property.typeName(), "QQuickImageProvider*") != 0) continue;
                auto* provider = property.read(object).value<QQuickImageProvider*>();
                // The engine owns the proxy; the provider stays with the view model.
                if (provider) engine->addImageProvider(QString::fromLatin1(property.name()), Base::Qml::proxyOf(provider));
            }
        }
        context->setContextProperty(dataContextProperty, viewModel);
    }

    trace("Create components and add to the dialog");
    for (auto it = state.qmlComponentsContextProperties.cbegin(); it != state.qmlComponentsContextProperties.cend(); ++it) {
        // The component is a local of this loop and goes at the end of each round, while the
        // object it made lives on. If creation fails, the name is bound to null and loading goes
        // on.
        QQmlComponent component(engine, QUrl(it.value(), QUrl::TolerantMode));
        QObject* object = component.create(context);
        // One object per window, deleted with it.
        if (object) object->setParent(view.get());
        context->setContextProperty(it.key(), object);
    }

    trace("Set QML source to file. Load and instance QML component");
    view->setSource(QUrl(viewFile, QUrl::TolerantMode));
    trace("Set resize mode. Collect dialog's errors");
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    QQuickItem* root = view->rootObject();
    // The collected errors travel in the exception's text. The callbacks are not attached yet, so
    // no close notice is sent for the discarded view.
    if (!root) {
        std::string text;
        for (const QQmlError& error : view->errors()) text += error.toString().toStdString() + "\n";
        throw std::runtime_error(text);
    }

    trace("Set dialog's settings");
    // The settings hold what the last destroyed manager saved; the rectangle in memory serves only
    // while no such entry exists.
    const QRect stored = QSettings().value(rectKey, detail::dialogState().mainWindowRect).toRect();
    bool tooSmall = false;
    if (const QVariant title = rootValue(root, "dialogTitle"); title.isValid()) view->setTitle(title.toString());
    if (const QVariant icon = rootValue(root, "dialogIcon"); icon.isValid()) {
        // QIcon wants a resource path, not a URL: "qrc:/icons/app.png" becomes ":/icons/app.png".
        view->setIcon(QIcon(icon.toString().replace(QStringLiteral("qrc:/"), QStringLiteral(":/"))));
    }
    if (const QVariant path = rootValue(root, "dialogFilePath"); path.isValid()) view->setFilePath(path.toString());
    if (const QVariant width = rootValue(root, "dialogMinWidth"); width.isValid()) {
        view->setMinimumWidth(width.toInt());
        // With a dialogMinWidth of 800, a stored width of 640 sets the flag, and the main window
        // is then centred instead of restored. A null rectangle means nothing is stored and does
        // not count as too small. The height check below keeps a verdict already reached here.
        tooSmall = !stored.isNull() && stored.width() < width.toInt();
    }
    if (const QVariant height = rootValue(root, "dialogMinHeight"); height.isValid()) {
        view->setMinimumHeight(height.toInt());
        tooSmall = tooSmall || (!stored.isNull() && stored.height() < height.toInt());
    }
    if (const QVariant width = rootValue(root, "dialogMaxWidth"); width.isValid()) view->setMaximumWidth(width.toInt());
    if (const QVariant height = rootValue(root, "dialogMaxHeight"); height.isValid()) view->setMaximumHeight(height.toInt());

    Qt::WindowStates windowState = view->windowStates();
    // CustomizeWindowHint turns off the platform's default decorations, so the hints listed here
    // alone decide which buttons appear, and the table further down can remove them one by one.
    Qt::WindowFlags flags = view->flags() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                            Qt::WindowFullscreenButtonHint;
    // The property is searched as text for "Qt::Tool"; other flag names in it have no effect.
    if (const QVariant windowFlags = rootValue(root, "dialogWindowFlags");
        windowFlags.isValid() && windowFlags.toString().contains(QStringLiteral("Qt::Tool"))) {
        flags |= Qt::Tool;
    }
    if (const QVariant resizable = rootValue(root, "dialogResizable"); resizable.isValid() && !resizable.toBool()) {
        // The limits taken from the root are lifted first, then both are set to the current size:
        // a view of 400 x 300 gets 400 x 300 as minimum and maximum and cannot be resized.
        view->setMinimumSize(QSize(-1, -1));
        view->setMaximumSize(QSize(2147483647, 2147483647));
        view->setMinimumSize(view->size());
        view->setMaximumSize(view->size());
        flags &= ~Qt::WindowFullscreenButtonHint;
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    }
    const std::pair<const char*, Qt::WindowType> buttons[] = {
        {"dialogMinimizeButton", Qt::WindowMinimizeButtonHint},
        {"dialogMaximizeButton", Qt::WindowMaximizeButtonHint},
        {"dialogCloseButton", Qt::WindowCloseButtonHint},
        {"dialogFullScreenButton", Qt::WindowFullscreenButtonHint},
    };
    // An absent property leaves its flag as it is. This runs after the fixed-size step, so a true
    // "dialogFullScreenButton" brings back the button which that step removed.
    for (const auto& [name, hint] : buttons) {
        if (const QVariant value = rootValue(root, name); value.isValid()) flags.setFlag(hint, value.toBool());
    }
    if (const QVariant fullScreen = rootValue(root, "dialogFullScreen"); fullScreen.isValid() && fullScreen.toBool()) {
        windowState = Qt::WindowFullScreen;
    }

    trace("Set dialog's flags and callbacks");
    view->setFlags(flags & ~Qt::WindowContextHelpButtonHint);
    view->setWindowStates(windowState);
    auto* callbacks = new DialogCallbacks(view.get());
    // The connection is queued because onDialogClosed deletes the view; a direct call would delete
    // it while it is still handling its own close event.
    connect(callbacks, &DialogCallbacks::dialogClosed, this, &Dialog::onDialogClosed, Qt::QueuedConnection);
    connect(callbacks, &DialogCallbacks::mainWindowClosed, this, &Dialog::mainWindowClosed, Qt::QueuedConnection);

    trace("Execute the dialog");
    // Captures root by reference, because the modal branch assigns it again after its loop. A
    // missing root or property counts as 0.
    const auto result = [&root] {
        const QVariant value = root ? root->property("dialogResult") : QVariant();
        return value.isValid() ? value.toInt() : 0;
    };
    int answer = 0;
    if (type == ApplicationModalDialog || type == WindowModalDialog) {
        // QML code may delete the root while the loop runs; the guard then gives null and the
        // answer is 0.
        QPointer<QQuickItem> guardedRoot = root;
        view->show();
        trace("ApplicationModalDialog is shown");
        QEventLoop loop;
        connect(view.get(), &QWindow::visibleChanged, &loop, &QEventLoop::quit);
        // A handler run by show() may already have hidden the window, before the connection
        // existed. Without this check the loop would wait for a change that has already happened.
        if (view->isVisible()) loop.exec(QEventLoop::DialogExec);
        root = guardedRoot.data();
        // Must be read before the function returns, since the view and its root are destroyed
        // there.
        answer = result();
    } else {
        QSettings settings;
        const bool maximized = settings.value(maximizedKey, false).toBool();
        const bool fullScreen = settings.value(fullScreenKey, false).toBool();
        // hideView comes before the stored states, and maximized before full screen when both are
        // stored.
        if (hideView) {
            view->hide();
        } else if (maximized) {
            view->showMaximized();
        } else if (fullScreen) {
            view->showFullScreen();
        } else {
            view->show();
            trace("Dialog is shown");
        }
        // The window system chooses the geometry of a maximized or full-screen window, so the
        // stored rectangle is used for neither.
        if (type == MainWindow && !maximized && !fullScreen) {
            placeMainWindow(view.get(), stored, tooSmall);
            trace("MainWindow is shown");
        }
        answer = result();
        // From here the list owns the view, until onDialogClosed or the destructor destroys it.
        views_.append(view.release());
    }
    trace("Dialog::showDialog has finished");
    return answer;
}

void Dialog::placeMainWindow(QQuickView* view, QRect stored, bool tooSmall) {
    QScreen* screen = view->screen();
    if (!screen) return;
    const QRect virtualArea = screen->virtualGeometry();
    const QMargins margins = view->frameMargins();
    // Pulls the rectangle inside the virtual desktop, leaving room for the frame. On a desktop of
    // 1920 x 1080 with margins of 8 left and 31 top, a 1000 x 700 window stored at (1500, -50)
    // moves to (915, 36): 1919 - 1000 - 4 and 0 + 31 + 5. If the window is larger than the
    // desktop, the left and top bounds win and it overhangs at the right and bottom.
    const int left = std::max(virtualArea.left() + margins.left() + 5, std::min(virtualArea.right() - stored.width() - 4, stored.left()));
    const int top = std::max(virtualArea.top() + margins.top() + 5, std::min(virtualArea.bottom() - stored.height() - 4, stored.top()));
    stored.moveTo(left, top);
    bool visible = false;
    // The virtual desktop is the bounding box of all screens, and screens of different sizes leave
    // gaps in it. A rectangle inside the box can therefore still lie on no screen.
    for (const QScreen* sibling : screen->virtualSiblings()) {
        if (stored.intersects(sibling->availableGeometry())) visible = true;
    }
    if (!stored.isValid() || tooSmall || !visible) {
        const QRect area = screen->geometry();
        const QRect geometry = view->geometry();
        // QRect::right() is left + width - 1. For a screen 1920 wide at 0 and a window 800 wide
        // this gives 1919 / 2 - 799 / 2 = 959 - 399 = 560.
        view->setPosition((area.left() + area.right()) / 2 - (geometry.right() - geometry.left()) / 2,
                          (area.top() + area.bottom()) / 2 - (geometry.bottom() - geometry.top()) / 2);
        if (!visible) view->show();
    } else {
        view->setGeometry(stored);
    }
}

void Dialog::resetMainWindowContextProperty() {
    for (QQuickView* view : std::as_const(views_)) {
        if (isMainWindow(view)) {
            // fromValue(nullptr) makes a valid variant holding null, so QML bindings see a null
            // "dataContext" rather than a pointer to a deleted object.
            view->rootContext()->setContextProperty(dataContextProperty, QVariant::fromValue(nullptr));
            return;
        }
    }
}

void Dialog::retranslate() {
    // Each view was made with its own engine, so retranslating one would leave the texts of the
    // others unchanged.
    for (QQuickView* view : std::as_const(views_)) view->engine()->retranslate();
}

void Dialog::showMainWindow() {
    // The method is static and has no list of views at hand, so it searches the application's
    // windows.
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (isMainWindow(window)) {
            window->show();
            window->raise();
        }
    }
}

void Dialog::closeWindows() {
    // Works on a copy, because handlers run by hide() may change views_ during the loop.
    const QList<QQuickView*> views = views_;
    for (QQuickView* view : views) {
        if (view->isVisible()) view->hide();
    }
}

void Dialog::quitApplication() {
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (!isMainWindow(window)) continue;
        auto* view = qobject_cast<QQuickView*>(window);
        QQuickItem* root = view ? view->rootObject() : nullptr;
        // A refusal returns before anything is hidden. Only the first main window found is asked;
        // when there is none, or it has no root, quitting goes ahead.
        if (root && !dialogCanClose(root)) return;
        break;
    }
    // The windows go at once: the run may end a while later, once the work still running is done.
    closeWindows();
    QCoreApplication::quit();
}

void Dialog::onDialogClosed(QPointer<QQuickView> dialog) {
    // Removal from the list also tests ownership. A modal view is never listed, as
    // showDialogOrThrow destroys it, and a second notice for the same view finds nothing, so no
    // view is deleted twice.
    if (!dialog || !views_.removeOne(dialog.data())) return;
    destroyView(dialog.data());
}

QStringList Dialog::showOpenDialog(bool singleSelect, const QString& filters, const QString& directory, const QString& caption) const {
    FocusKeeper focus;
    const QString folder = startFolder(directory.isEmpty() ? openDialogDirectory_ : directory);
    QStringList files;
    if (singleSelect) {
        const QString file = QFileDialog::getOpenFileName(nullptr, captionOrName(caption), folder, filters);
        if (!file.isEmpty()) files.append(file);
    } else {
        files = QFileDialog::getOpenFileNames(nullptr, captionOrName(caption), folder, filters);
    }
    // Files picked together share a folder, so the first one is enough. Cancelling leaves the
    // remembered folder as it was, and the member is mutable because this method is const.
    if (!files.isEmpty()) openDialogDirectory_ = QFileInfo(files.first()).canonicalPath();
    return files;
}

QString Dialog::showSaveDialog(const QString& filters, const QString& directory, const QString& caption, const QString& fileName) const {
    FocusKeeper focus;
    // The dialog splits this path into a folder and a preselected name: "/home/u" and "a.json"
    // give "/home/u/a.json". An empty fileName leaves a trailing slash and no name.
    const QString start = startFolder(directory.isEmpty() ? saveDialogDirectory_ : directory) + u'/' + fileName;
    QFileDialog dialog(nullptr, captionOrName(caption), start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added only to a name typed without a suffix: "scene" becomes "scene.json".
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.setNameFilter(filters);
    QString file;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) file = dialog.selectedFiles().first();
    // The chosen file need not exist yet; its folder does.
    if (!file.isEmpty()) saveDialogDirectory_ = canonicalFolderOf(file);
    return file;
}

QString Dialog::showDirectoryDialog(const QString& directory, const QString& caption) const {
    FocusKeeper focus;
    const QString folder = QFileDialog::getExistingDirectory(nullptr, captionOrName(caption),
                                                             startFolder(directory.isEmpty() ? dirDialogDirectory_ : directory),
                                                             QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty()) dirDialogDirectory_ = QDir(folder).canonicalPath();
    return folder;
}

int Dialog::showMessageDialog(const QString& text, int icon, const QString& caption, const QVariantList& buttons, int defaultIndex,
                              int escapeIndex, const QString& informativeText, const QString& detailedText, QObject* extra) const {
    FocusKeeper focus;
    // The cast relies on IconType having the same numbers as QMessageBox::Icon, from 0 for none to
    // 4 for question.
    QMessageBox box(QMessageBox::Icon(icon), captionOrName(caption), text, QMessageBox::NoButton, nullptr,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setInformativeText(informativeText);
    box.setDetailedText(detailedText);
    // A non-null extra skips the bundled picture even when it has neither property. When it has
    // both, "iconPixmap" is used.
    if (extra) {
        if (const QVariant pixmap = extra->property("iconPixmap"); pixmap.isValid()) {
            box.setIconPixmap(pixmap.value<QPixmap>());
        } else if (const QVariant source = extra->property("iconSource"); source.isValid()) {
            box.setIconPixmap(QPixmap(source.toString()));
        }
    } else if (icon != NoIcon) {
        const QString picture = QStringLiteral(":/image/osx-messagebox-icon.png");
        if (QFileInfo::exists(picture)) box.setIconPixmap(Base::Graphics::deviceDependentPixmap(picture));
    }
    // Keeps the caller's order, since the platform may arrange the buttons differently on screen
    // and the returned index must refer to the caller's list.
    QList<QAbstractButton*> added;
    for (const QVariant& entry : buttons) {
        const QVariantMap button = entry.toMap();
        int role = button.value(QStringLiteral("role"), AcceptButton).toInt();
        // A role outside the four would leave the button out and shift every later index.
        if (role < AcceptButton || role > CriticalButton) role = AcceptButton;
        // The numbers match QMessageBox's accept, reject, destructive and action roles, so
        // CriticalButton becomes an action button.
        added.append(box.addButton(button.value(QStringLiteral("text")).toString(), QMessageBox::ButtonRole(role)));
    }
    if (defaultIndex >= 0 && defaultIndex < added.size()) box.setDefaultButton(qobject_cast<QPushButton*>(added.at(defaultIndex)));
    // Pressing Escape counts as a click on this button: with three buttons and escapeIndex 2,
    // Escape returns 2. An index out of range, such as the default -1, is ignored.
    if (escapeIndex >= 0 && escapeIndex < added.size()) box.setEscapeButton(added.at(escapeIndex));
    Gui::Window::centerInActiveWindow(&box, true);
    box.exec();
    // With an empty button list the box supplies its own OK button, which is not in the list, so
    // the result is -1.
    return int(added.indexOf(box.clickedButton()));
}

}  // namespace Mvvm::Qml
