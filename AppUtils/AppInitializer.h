// The base of the start-up chain every application of the family starts through. It owns the order
// of start-up (command line, application object, names, logging, crash reporting, translation,
// link parameters, single-instance hand-off, statistics, resources, then either the update
// installer or the shell services, the update manager, the message centre and the main window)
// and the teardown. What differs between applications is left to the virtual hooks, filled by the
// QML layer, the family layer and the product.
#pragma once

#include "AppUtils/ApplicationDesc.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
class Log;
}
namespace velmora::http {
class HttpApplicationContext;
class HttpRequestsPool;
}  // namespace velmora::http
namespace Base {
class Application;
}
namespace Feedback {
class MessageCenter;
}
class QApplication;
class QCoreApplication;
namespace SoftwareUpdate {
class Manager;
class ManagerController;
class Installer;
class InstallerController;
class Parameters;
}  // namespace SoftwareUpdate

namespace AppUtils {

// What run() throws when the run ends on a failure: by then the failure is on standard error and,
// once the log exists, in the log (and shown where a window could show it).
class StartFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AppInitializer {
public:
    AppInitializer(const ApplicationDesc& desc, velmora::http::HttpApplicationContext& httpContext,
                   const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool);
    virtual ~AppInitializer();

    AppInitializer(const AppInitializer&) = delete;
    AppInitializer& operator=(const AppInitializer&) = delete;

    // The whole life of the application; the result is the process exit code. A failure leaves
    // as StartFailure, reported.
    int run(int& argc, char** argv);

    // The shell's options; each takes a value and has an empty default.
    static const QCommandLineOption messagesOption;
    static const QCommandLineOption appcastOption;
    static const QCommandLineOption localeOption;
    static const QCommandLineOption logOption;
    static const QCommandLineOption newsUrlOption;

    // A feed option's value as an address: an http, https or file URL stays as it is, anything
    // else is taken as a local path and made an absolute file URL; empty stays empty.
    static QString feedAddress(const QString& value);

    // Offered to products; not part of run.
    static void setupWebEngineEnvironment();
    void setApplicationParams();
    static void initABTesting();
    static void initStyles(QApplication* application);
    std::unique_ptr<velmora::Log> initSdkLog(const std::wstring& fileName);

    const QCommandLineParser& commandLine() const { return parser; }
    QStringList logSources() const;

protected:
    // Hooks, in the order the chain declares them.
    virtual QList<QCommandLineOption> specificCmdOptions() const = 0;
    virtual void beforeSpecificApplicationCreated() = 0;
    virtual void beforeSpecificApplicationInitSingletones() {}
    virtual void initSpecificLogging() {}
    virtual void initSpecificSingletons() = 0;
    virtual void initSpecificResources() = 0;
    virtual int runApp(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                       std::unique_ptr<Feedback::MessageCenter>&& messageCenter) = 0;
    virtual std::unique_ptr<SoftwareUpdate::ManagerController> createManagerController(
        const QSharedPointer<SoftwareUpdate::Manager>& manager, const QString& webUrl, const QString& articleUrl) const;
    virtual std::unique_ptr<SoftwareUpdate::InstallerController> createInstallerController(
        const QSharedPointer<SoftwareUpdate::Installer>& installer, const QString& webUrl,
        const QString& articleUrl) const;

    // The steps of run.
    void parseArgs(const QStringList& arguments);
    QList<QCommandLineOption> cmdOptions() const;
    void beforeApplicationCreated();
    void initLogging();
    void initAnalytics();
    void initResources();
    int runUpdate();
    void initSingletons();
    void checkAgreement();

    bool isInstallMode() const;
    bool isAfterUpdate() const;

    std::unique_ptr<Base::Application> application;
    // In install mode without a display (pkexec starts it so): the application object in place of
    // `application`; no window is shown.
    std::unique_ptr<QCoreApplication> headlessApplication;
    ApplicationDesc desc;
    velmora::http::HttpApplicationContext& httpContext;
    std::shared_ptr<velmora::http::HttpRequestsPool> requestsPool;
    QCommandLineParser parser;
    std::vector<QString> crashAttachments;
    QSharedPointer<SoftwareUpdate::Parameters> updateParameters;
    bool startHidden = false;

private:
    // The steps of run, from the command line to the end of the event loop.
    int start(int& argc, char** argv);
};

}  // namespace AppUtils
