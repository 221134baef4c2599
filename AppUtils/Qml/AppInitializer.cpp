/*
 * Prepares Qt and QML for a windowed program, opens the main window and runs the event loop.
 * Settings that Qt reads at construction are made before the application object exists; after that
 * come the renderer, the import paths, the product's resources and the dialog service, in this
 * order. runApp() then needs that service: it owns the main view model for the whole run, lends it
 * to the window, and takes the window down before the view model. A window that cannot be loaded
 * ends the start with StartFailure.
 */
#include "AppUtils/Qml/AppInitializer.h"

#include "AppUtils/Qml/MainViewModel.h"
#include "AppUtils/Qml/MetaTypeInit.h"
#include "base/Application.h"
#include "base/Log.h"
#include "base/MetaTypeInit.h"
#include "base/QmlMetaTypeInit.h"
#include "feedback/Analytics.h"
#include "feedback/MessageCenter.h"
#include "gui/MetaTypeInit.h"
#include "gui/qml/SceneGraph.h"
#include "mvvm/Dialog.h"
#include "mvvm/MetaTypeInit.h"
#include "softwareupdate/Manager.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>

#include <stdexcept>

namespace AppUtils::Qml {

namespace {

const Base::MetaTypeInit baseMetaTypeInit;
const Base::Qml::MetaTypeInit baseQmlMetaTypeInit;
const Gui::MetaTypeInit guiMetaTypeInit;
const Gui::Qml::MetaTypeInit guiQmlMetaTypeInit;
const Mvvm::Qml::MetaTypeInit mvvmQmlMetaTypeInit;
// The constructor queues the type registration with qAddPreRoutine, which Qt runs while the
// application object is being constructed. As a namespace-scope constant this object is normally
// built before main(), early enough for that.
const AppUtils::Qml::MetaTypeInit appUtilsQmlMetaTypeInit;

const QString screenChannel = QStringLiteral("ScreenChange");

QString size(const QRect& geometry) {
    return QStringLiteral("%1x%2").arg(geometry.width()).arg(geometry.height());
}

}  // namespace

const QCommandLineOption AppInitializer::openglOption({QStringLiteral("o"), QStringLiteral("opengl")},
                                                      QStringLiteral("OpenGL render mode: 'desktop', 'es' or 'software'."),
                                                      QStringLiteral("opengl"));

void initBaseResources() {
    // "BaseQml" and "GuiQml" are linked in with their libraries and registered at load time.
    Base::Log::trace(QStringLiteral("start"), QStringLiteral("Resources BaseQml and GuiQml are registered"));
}

AppInitializer::AppInitializer(const QString& mainQmlUrl, const ApplicationDesc& desc,
                               velmora::http::HttpApplicationContext& httpContext,
                               const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool,
                               const QString& dialogFolder)
    : AppUtils::AppInitializer(desc, httpContext, requestsPool), mainQmlUrl(mainQmlUrl), dialogFolder(dialogFolder) {}

AppInitializer::~AppInitializer() {
    // The service goes while the base part of this object still exists.
    dialogService.reset();
    dialogFolder.clear();
    mainQmlUrl.clear();
}

QList<QCommandLineOption> AppInitializer::specificCmdOptions() const { return specificQmlAppCmdOptions(); }

void AppInitializer::beforeSpecificApplicationCreated() {
    // Turns on the scene graph's general log, which tells what Qt renders with, and silences the
    // colour profile messages.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.general=true\nqt.gui.icc=false"));
    // A start can be hidden, so a closed last window must not end the loop. It takes an explicit
    // quit, such as the one MainViewModel connects to the update manager.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Qt accepts this policy only before the application object exists. PassThrough keeps
    // fractional factors: a screen at 150% is scaled by 1.5 and not rounded to 2.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Runs last, so a product can override the settings above.
    beforeSpecificQmlApplicationCreated();
}

void AppInitializer::initBaseDialog() {
    Mvvm::Qml::Dialog::addImportPath(QStringLiteral("qrc:/base/qml"));
    Mvvm::Qml::Dialog::addImportPath(QStringLiteral("qrc:/gui/qml"));
}

void AppInitializer::initSpecificResources() {
    // Before the first window: the renderer is chosen once for all of them.
    Base::Log::info(QStringLiteral("SceneGraph"), Gui::Qml::SceneGraph::chooseRenderer());
    initBaseResources();
    initBaseDialog();
    initSpecificQmlResources();
    // Assigning alone would build the new service while the old one still lived. The reset
    // destroys the old one first, so the two do not overlap.
    dialogService.reset();
    dialogService = Mvvm::Qml::Dialog::initialize(dialogFolder, QString());
}

void AppInitializer::trackScreen(QScreen* screen) {
    const QString name = screen->name();
    // The screen is also the context object, so the connection ends with it and an unplugged
    // screen needs no cleanup. The name is captured by value, which spares the handler any access
    // to the screen.
    QObject::connect(screen, &QScreen::geometryChanged, screen, [name](const QRect& geometry) {
        Base::Log::info(screenChannel, QStringLiteral("geometry changed to %1 on screen '%2'").arg(size(geometry), name));
    });
    Base::Log::info(screenChannel, QStringLiteral("Tracking screen '%1' logicalDPI=%2 physicalDPI=%3 "
                                                  "devicePixelRatio=%4 geometry=%5")
                                       .arg(name, QString::number(screen->logicalDotsPerInch()),
                                            QString::number(screen->physicalDotsPerInch()),
                                            QString::number(screen->devicePixelRatio()), size(screen->geometry())));
}

void AppInitializer::logScreens() {
    for (QScreen* screen : QGuiApplication::screens())
        trackScreen(screen);
    // Screens plugged in later get the same tracking as those found by the loop above.
    QObject::connect(application.get(), &QGuiApplication::screenAdded, application.get(),
                     [this](QScreen* screen) { trackScreen(screen); });
    QObject::connect(application.get(), &QGuiApplication::screenRemoved, application.get(), [](QScreen* screen) {
        Base::Log::info(screenChannel, QStringLiteral("Screen removed: '%1'").arg(screen->name()));
    });
    QObject::connect(application.get(), &QGuiApplication::primaryScreenChanged, application.get(),
                     [](QScreen* screen) {
                         // Qt can report a null primary screen when none is left; the name is then
                         // logged as empty.
                         Base::Log::info(screenChannel,
                                         QStringLiteral("Primary screen changed to: '%1'").arg(screen ? screen->name() : QString()));
                     });
}

int AppInitializer::runApp(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                           std::unique_ptr<Feedback::MessageCenter>&& messageCenter) {
    std::unique_ptr<QObject> viewModel = initMainViewModel(manager, std::move(messageCenter));
    bool shown = false;
    try {
        // The window gets a bare pointer. Ownership stays with the local viewModel, which must
        // therefore outlive the window.
        dialogService->showDialogOrThrow(mainQmlUrl, QVariant::fromValue(viewModel.get()),
                                         Mvvm::Qml::Dialog::MainWindow, nullptr, startHidden);
        // True once the window has loaded without an exception, even if startHidden keeps it out
        // of sight. The teardown after the loop depends on this.
        shown = true;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        Feedback::Analytics::addEvent(QStringLiteral("Dialog"), QStringLiteral("ShowFailed"), text);
        Base::Log::error(QStringLiteral("ShowFailed"), text);
        // The user learns why nothing appears before start-up ends.
        dialogService->showMessageDialog(
            QCoreApplication::translate("AppInitializer", "The main window could not be loaded. The application will close."),
            Mvvm::Qml::Dialog::CriticalIcon, QString(), QVariantList(), -1, -1, QString(), text);
        // The event loop is not entered. Unwinding destroys the view model on the way out.
        throw StartFailure("the main window could not be loaded: " + text.toStdString());
    }
    // An object not derived from MainViewModel gives null here and gets no messages from later
    // starts.
    if (auto* mainViewModel = qobject_cast<MainViewModel*>(viewModel.get())) {
        // Logged as a start logs its own arguments.
        QObject::connect(application.get(), &Base::Application::messageAvailable, mainViewModel, [](const QString& message) {
            Base::Log::info(QStringLiteral("SingleInstance"), QStringLiteral("a later start handed over: %1").arg(message));
        });
        // Qt calls slots in the order they were connected, so the message is logged before
        // receiveAlert() acts on it. Both connections use the view model as context and end with
        // it.
        QObject::connect(application.get(), &Base::Application::messageAvailable, mainViewModel,
                         &MainViewModel::receiveAlert);
    }
    checkAgreement();
    logScreens();
    Base::Log::trace(QStringLiteral("start"), QStringLiteral("Application execution has started"));
    const int result = QApplication::exec();
    // Whatever ended the loop, the windows go before the view model does: its teardown waits for
    // the work still running and handles no event meanwhile.
    if (shown && Mvvm::Qml::Dialog::instance()) {
        Mvvm::Qml::Dialog::instance()->closeWindows();
        Mvvm::Qml::Dialog::instance()->resetMainWindowContextProperty();
    }
    viewModel.reset();
    return result;
}

}  // namespace AppUtils::Qml
