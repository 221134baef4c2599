#include "AppUtils/AppInitializer.h"

#include "AppUtils/ApplicationFinder.h"
#include "agreement/AgreementManager.h"
#include "base/Application.h"
#include "base/CrashDump.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/MetaTypeInit.h"
#include "base/Platform.h"
#include "base/Region.h"
#include "base/SettingsDiagnostics.h"
#include "base/SystemNotificationCenter.h"
#include "base/UrlScheme.h"
#include "feedback/ABTesting.h"
#include "feedback/Analytics.h"
#include "feedback/Links.h"
#include "feedback/MessageCenter.h"
#include "feedback/NewsCenter.h"
#include "feedback/RunLogger.h"
#include "feedback/UrlParams.h"
#include "gui/MetaTypeInit.h"
#include "gui/Translator.h"
#include "softwareupdate/Analytics.h"
#include "softwareupdate/ExitLaunch.h"
#include "softwareupdate/InstallerController.h"
#include "softwareupdate/ManagerController.h"
#include "softwareupdate/Installer.h"
#include "softwareupdate/Manager.h"
#include "softwareupdate/Parameters.h"
#include "velmora/http/HttpRequestsPool.h"
#include "velmora/util/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <exception>

namespace AppUtils {

namespace {

const Base::MetaTypeInit baseMetaTypeInit;
const Gui::MetaTypeInit guiMetaTypeInit;

const QString startChannel = QStringLiteral("start");

// The update layer's statistics go through the application's statistics sender, which sends only to
// the collectors the build names (none in a default build).
class UpdateStatistics : public SoftwareUpdate::Analytics::Sender {
public:
    void addEvent(const QString& category, const QString& action, const QString& label) override {
        Feedback::Analytics::addEvent(category, action, label);
    }
    void scheduleUserProperties(const QVariantMap& properties) override {
        Feedback::Analytics::scheduleUserProperties(properties);
    }
};

// Whether a window could be shown: a platform is named, or a display to reach. A process that
// pkexec starts has neither.
bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The install mode's progress and failure, without windows: on standard error, for whoever started
// the process, besides the log.
void reportOnStandardError(SoftwareUpdate::Installer* installer, bool* failed) {
    QObject::connect(installer, &SoftwareUpdate::Installer::started, [] {
        std::fprintf(stderr, "Installing the update...\n");
    });
    QObject::connect(installer, &SoftwareUpdate::Installer::completed, [] {
        std::fprintf(stderr, "The update is installed.\n");
    });
    QObject::connect(installer, &SoftwareUpdate::Installer::failed,
                     [installer, failed](SoftwareUpdate::Installer::Error error) {
        *failed = true;
        // The application that started this run shows this line in its failure box.
        const QString detail = installer->failureDetail();
        if (detail.isEmpty())
            std::fprintf(stderr, "The update failed: error %d (see the log for details).\n", static_cast<int>(error));
        else
            std::fprintf(stderr, "The update failed: %s\n", detail.toLocal8Bit().constData());
    });
}

// A failure that ends the run: into the log, which writes it to standard error too, once the log
// exists; before that, on standard error alone.
void reportFailure(const char* what) {
    const QString text = QStringLiteral("The run ended on an error: %1").arg(QString::fromUtf8(what));
    if (Base::Log::instance())
        Base::Log::fatal(startChannel, text);
    else
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// An address of the installed link table; empty (and logged) when the product installed none.
QString link(QString (Feedback::Links::*getter)()) {
    Feedback::Links* links = Feedback::Links::instance();
    if (!links) {
        Base::Log::error(QStringLiteral("AppInitializer"), QStringLiteral("No link table is installed"));
        return {};
    }
    return (links->*getter)();
}

}  // namespace

const QCommandLineOption AppInitializer::messagesOption({QStringLiteral("m"), QStringLiteral("messages")},
                                                        QStringLiteral("Path to messages xml."),
                                                        QStringLiteral("path"), QString());
const QCommandLineOption AppInitializer::appcastOption({QStringLiteral("a"), QStringLiteral("appcast")},
                                                       QStringLiteral("Path to appcast xml."), QStringLiteral("path"),
                                                       QString());
const QCommandLineOption AppInitializer::localeOption({QStringLiteral("l"), QStringLiteral("locale")},
                                                      QStringLiteral("Change app locale: 'en', 'de', 'fr' etc."),
                                                      QStringLiteral("locale"), QString());
const QCommandLineOption AppInitializer::logOption({QStringLiteral("lg"), QStringLiteral("log")},
                                                   QStringLiteral("Enable additional logging sources"),
                                                   QStringLiteral("log sources"), QString());
const QCommandLineOption AppInitializer::newsUrlOption({QStringLiteral("n"), QStringLiteral("news")},
                                                       QStringLiteral("Path to news json."), QStringLiteral("path"),
                                                       QString());

AppInitializer::AppInitializer(const ApplicationDesc& desc, velmora::http::HttpApplicationContext& httpContext,
                               const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool)
    : desc(desc), httpContext(httpContext), requestsPool(requestsPool) {}

AppInitializer::~AppInitializer() {
    // The QML layer has deleted the dialog service by now (its destructor ran first).
    if (application) {
        const QList<QQuickItem*> items = application->findChildren<QQuickItem*>(Qt::FindDirectChildrenOnly);
        for (QQuickItem* item : items)
            delete item;
        Base::SettingsDiagnostics::log(QStringLiteral("shutdown"));
    }
    // Requests that end while the pool stops can still log; logging ends after it.
    if (requestsPool)
        requestsPool->stop();
    if (application || headlessApplication)
        Base::Log::shutdown();
    updateParameters.reset();
    crashAttachments.clear();
    requestsPool.reset();
    // The application object goes last, and the services made through the singleton templates
    // with it.
    application.reset();
    headlessApplication.reset();
    // Last: a relaunch after an update starts only now, when this instance is gone.
    SoftwareUpdate::ExitLaunch::runScheduled();
}

QString AppInitializer::feedAddress(const QString& value) {
    if (value.isEmpty())
        return value;
    const QUrl url(value);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("file")))
        return value;
    return QUrl::fromLocalFile(QFileInfo(value).absoluteFilePath()).toString();
}

QList<QCommandLineOption> AppInitializer::cmdOptions() const {
    static const QList<QCommandLineOption> shellOptions{messagesOption, appcastOption, localeOption, logOption,
                                                        newsUrlOption};
    return specificCmdOptions() + shellOptions;
}

void AppInitializer::parseArgs(const QStringList& arguments) {
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions(cmdOptions());
    // Only parsed: help and version have no effect, and unknown options are ignored.
    parser.parse(arguments);
    updateParameters = QSharedPointer<SoftwareUpdate::Parameters>::create(arguments);
}

bool AppInitializer::isInstallMode() const { return updateParameters && updateParameters->isInstall(); }

bool AppInitializer::isAfterUpdate() const { return updateParameters && updateParameters->isUpdated(); }

QStringList AppInitializer::logSources() const {
    return parser.value(logOption).split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

void AppInitializer::beforeApplicationCreated() {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.icc=false"));
    beforeSpecificApplicationCreated();
}

void AppInitializer::initLogging() {
    Base::Log::initialize(logSources());
    crashAttachments.push_back(Base::Log::logFile());
    initSpecificLogging();
}

void AppInitializer::initAnalytics() {
    if (Feedback::Analytics::isInitialized())
        return;
    QString version = QCoreApplication::applicationVersion();
    if (!desc.versionSuffix.isEmpty())
        version += QLatin1Char('/') + desc.versionSuffix;
    Feedback::Analytics::initialize(requestsPool, QString(), Feedback::User::identifier(),
                                    QCoreApplication::applicationName(), version,
                                    Feedback::Analytics::Backends(Feedback::Analytics::VelmoraBackend));
}

void AppInitializer::initResources() {
    // The bundle's "PlugIns" folder has no counterpart in the Linux installation: Qt finds its
    // plug-ins in the system's folders, so no library path is added here.
    initSpecificResources();
}

void AppInitializer::initSingletons() {
    Agreement::Manager::initialize(desc.applicationId, QStringLiteral("eula"), desc.agreementVersion);
    Feedback::RunLogger::initialize(!isAfterUpdate(), true);
    if (!isInstallMode())
        ApplicationFinder::commitAppLaunch();
    QString newsUrl = feedAddress(parser.value(newsUrlOption));
    if (newsUrl.isEmpty())
        newsUrl = link(&Feedback::Links::webNewsUrl);
    Feedback::NewsCenter::initialize(requestsPool, newsUrl);
    Base::UrlScheme::initialize(desc.urlScheme, desc.applicationName);
    initSpecificSingletons();
}

void AppInitializer::checkAgreement() {
    QTimer::singleShot(100, application.get(), [] {
        Agreement::Manager* manager = Agreement::Manager::instance();
        if (manager && !manager->validate())
            QCoreApplication::quit();
    });
}

int AppInitializer::runUpdate() {
    Base::Log::trace(startChannel, QStringLiteral("AppInitializer::runUpdate has started"));
    QSharedPointer<SoftwareUpdate::Installer> installer =
        QSharedPointer<SoftwareUpdate::Installer>::create(updateParameters, desc.applicationId);
    installer->setVersionedFiles(desc.versionedFiles);
    QObject::connect(installer.data(), &SoftwareUpdate::Installer::quitRequested, QCoreApplication::instance(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
    std::unique_ptr<SoftwareUpdate::InstallerController> controller;
    bool failed = false;
    if (application)
        controller = createInstallerController(installer, link(&Feedback::Links::webUrl),
                                               link(&Feedback::Links::autoUpdateIssueArticleUrl));
    else
        reportOnStandardError(installer.data(), &failed);
    installer->install();
    const int result = QCoreApplication::exec();
    controller.reset();
    // The installer relaunches the updated program when it goes: its single instance is given up
    // first, so that the relaunch becomes the first instance instead of handing its command line to
    // this process, which is still ending. (The relaunch cannot wait for the end of the teardown
    // with the application's own relaunch: its failure is written to the log, which ends before.)
    if (application)
        application->releaseInstance();
    installer.reset();
    return failed ? 1 : result;
}

std::unique_ptr<SoftwareUpdate::ManagerController> AppInitializer::createManagerController(
    const QSharedPointer<SoftwareUpdate::Manager>& manager, const QString& webUrl, const QString& articleUrl) const {
    return std::make_unique<SoftwareUpdate::ManagerController>(manager, webUrl, articleUrl, nullptr);
}

std::unique_ptr<SoftwareUpdate::InstallerController> AppInitializer::createInstallerController(
    const QSharedPointer<SoftwareUpdate::Installer>& installer, const QString& webUrl, const QString& articleUrl) const {
    return std::make_unique<SoftwareUpdate::InstallerController>(installer, webUrl, articleUrl, nullptr);
}

int AppInitializer::start(int& argc, char** argv) {
    // The macOS font substitution and the offer to move the bundle into the Applications folder
    // have no counterpart on Linux and are left out.
    const QStringList arguments = Base::Application::argumentList(argc, argv);
    parseArgs(arguments);

    beforeApplicationCreated();
    application.reset();
    if (isInstallMode() && !displayAvailable())
        headlessApplication = std::make_unique<QCoreApplication>(argc, argv);
    else
        application = std::make_unique<Base::Application>(argc, argv);
    setApplicationParams();

    initLogging();
    Base::Log::info(QStringLiteral("args: %1").arg(arguments.join(QLatin1Char(' '))));
    Base::Log::info(QStringLiteral("app settings path: %1").arg(QSettings().fileName()));
    Base::SettingsDiagnostics::log(QStringLiteral("startup"));
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { Base::SettingsDiagnostics::log(QStringLiteral("about-to-quit")); });

    // Crash reporting: a start without it is better than no start.
    try {
        const QString dataFolder = Base::FileSystem::location(QStandardPaths::AppLocalDataLocation, true, true);
        if (dataFolder.isEmpty()) {
            Base::Log::error(QStringLiteral("CrashDump"),
                             QStringLiteral("Crash reporting is off: the application data folder cannot be made"));
        } else {
            Base::CrashDump::init(dataFolder + QStringLiteral("/../crashdb"), link(&Feedback::Links::crashServerUrl),
                                  crashAttachments);
            if (!isInstallMode())
                Base::CrashDump::updateSettings(requestsPool, link(&Feedback::Links::crashSettingsUrl));
        }
    } catch (const std::exception& error) {
        Base::Log::error(QStringLiteral("CrashDump"), QStringLiteral("Crash reporting is off: %1").arg(error.what()));
    }

    try {
        Gui::Translator::initialize(desc.translationName, parser.value(localeOption));
    } catch (const std::exception& error) {
        Base::Log::error(QStringLiteral("Translator"), QStringLiteral("No translations: %1").arg(error.what()));
    }
    const Gui::Translator* translator = Gui::Translator::instance();
    Feedback::UrlParams::initialize(desc.urlAppName, translator ? translator->currentLanguage() : QString(),
                                    Feedback::Affiliate::identifier());

    if (isAfterUpdate()) {
        Base::Log::info(QStringLiteral("updated successfully"));
        QThread::sleep(2);
    }

    // The update layer reports through the statistics sender, and the update feed offers enclosures
    // limited to segments to the installation's own segment.
    const auto installUpdateStatistics = [] {
        SoftwareUpdate::Analytics::setSender(std::make_shared<UpdateStatistics>());
        SoftwareUpdate::Analytics::setSegmentSource([] { return static_cast<int>(Feedback::ABTesting::segment()); });
    };
    if (!application) {
        // Without a display there are no windows, no notifications and no resources for them.
        qInstallMessageHandler(&Base::Application::handleQtMessage);
        initAnalytics();
        Feedback::ABTesting::initialize();
        installUpdateStatistics();
        return runUpdate();
    }
    // The installer started through pkexec runs as the administrator: it claims no instance, so it
    // neither takes the administrator's nor stands in the way of the user's.
    const bool elevatedInstaller = isInstallMode() && qEnvironmentVariableIsSet("PKEXEC_UID");
    application->initialize(elevatedInstaller ? QString() : desc.instanceKey, true);
    if (!isInstallMode() && application->isRunning()) {
        application->sendMessage(arguments.join(QLatin1Char(' ')));
        return 0;
    }
    if (!isInstallMode() && application->isUnreachable()) {
        // A second program beside the running one would share its settings and database.
        const QString text = QStringLiteral("%1 is already running, but it could not be reached; this start ends.")
                                 .arg(QCoreApplication::applicationName());
        Base::Log::error(QStringLiteral("SingleInstance"), text);
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return 1;
    }
    // Only the first instance sends the reports of earlier crashes, and never the installer: a
    // start that hands over neither sends nor uses up the hourly allowance.
    if (!isInstallMode())
        Base::CrashDump::sendPendingReports();
    QTimer::singleShot(0, application.get(), [] { Gui::SystemNotificationCenter::authorize(); });

    initAnalytics();
    Feedback::ABTesting::initialize();
    installUpdateStatistics();
    initResources();

    if (isInstallMode())
        return runUpdate();

    beforeSpecificApplicationInitSingletones();
    initSingletons();

    // The update hand-off and the relaunch after an update start at the end of the teardown.
    SoftwareUpdate::ExitLaunch::enable();
    QString appcastUrl = feedAddress(parser.value(appcastOption));
    if (appcastUrl.isEmpty())
        appcastUrl = link(&Feedback::Links::downloadXmlUrl);
    QSharedPointer<SoftwareUpdate::Manager> manager = QSharedPointer<SoftwareUpdate::Manager>::create(
        desc.applicationId, QCoreApplication::applicationName(), QCoreApplication::applicationVersion(), appcastUrl,
        httpContext, requestsPool, nullptr);

    QString messagesUrl = feedAddress(parser.value(messagesOption));
    if (messagesUrl.isEmpty())
        messagesUrl = link(&Feedback::Links::webMessagesUrl);
    Feedback::MessageCenterLaunchParams launchParams{messagesUrl,
                                                     desc.feedAppName,
                                                     desc.applicationVersion,
                                                     Base::Platform::buildPlatform(),
                                                     Base::Region::countryCode(),
                                                     Feedback::RunLogger::runCount()};
    auto messageCenter = std::make_unique<Feedback::MessageCenter>(requestsPool, std::move(launchParams), nullptr);

    std::unique_ptr<SoftwareUpdate::ManagerController> controller = createManagerController(
        manager, link(&Feedback::Links::webUrl), link(&Feedback::Links::autoUpdateIssueArticleUrl));

    const int result = runApp(manager, std::move(messageCenter));

    controller.reset();
    messageCenter.reset();
    manager.reset();
    return result;
}

int AppInitializer::run(int& argc, char** argv) {
    try {
        return start(argc, argv);
    } catch (const StartFailure&) {
        throw;  // reported where it happened
    } catch (const std::exception& error) {
        reportFailure(error.what());
        throw StartFailure(error.what());
    }
}

void AppInitializer::setupWebEngineEnvironment() {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-blink-features=WebAuth");
}

void AppInitializer::setApplicationParams() {
    QCoreApplication::setOrganizationName(desc.organizationName);
    QCoreApplication::setApplicationName(desc.applicationName);
    QCoreApplication::setApplicationVersion(desc.applicationVersion);
    // The installed desktop entry is named after the application id; the data folder too
    // (Base::FileSystem::customLocation).
    QGuiApplication::setDesktopFileName(desc.applicationId);
}

void AppInitializer::initABTesting() { Feedback::ABTesting::initialize(); }

void AppInitializer::initStyles(QApplication*) {}

std::unique_ptr<velmora::Log> AppInitializer::initSdkLog(const std::wstring& fileName) {
    const QString path = Base::FileSystem::location(QStandardPaths::AppLocalDataLocation, true, true) +
                         QLatin1Char('/') + QString::fromStdWString(fileName);
    crashAttachments.push_back(path);
    return std::make_unique<velmora::Log>(path.toStdWString());
}

}  // namespace AppUtils
