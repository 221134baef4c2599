// A small product on the shell's start-up chain, started by the start-up tests as a child process.
// It prints "probe: ..." lines on standard output: the window shown, the command lines handed over
// by second starts, and the teardown as it happens. Environment:
//   TEST_INSTANCE_KEY      the single-instance key
//   TEST_AGREEMENT_DIR     the folder holding the agreement text
//   TEST_REJECT_AGREEMENT  "1": the agreement dialog, when it opens, is cancelled
//   TEST_CRASH_SERVER      the crash-report server (none when unset)
//   TEST_MAIN_QML          the main window's QML file instead of the product's own; a message box
//                          that start-up shows is noted ("probe: message ...") and closed
// A handed-over command line that holds "--probe-quit" ends the run. Built with
// SHELL_TEST_FAMILY it starts through the family layer instead of the QML layer alone.
#include "feedback/tests/empty_links.h"
#include "AppUtils/Qml/AppInitializer.h"
#ifdef SHELL_TEST_FAMILY
#include "feedback/Advertisement.h"
#include "zeltobase/ApplicationLinks.h"
#include "zeltobase/Qml/AppInitializer.h"
#endif
#include "AppUtils/Qml/MainViewModel.h"
#include "agreement/AgreementManager.h"
#include "agreement/AgreementView.h"
#include "base/Application.h"
#include "base/Log.h"
#include "feedback/ABTesting.h"
#include "feedback/Links.h"
#include "feedback/MessageCenter.h"
#include "feedback/NewsCenter.h"
#include "mvvm/Dialog.h"
#include "softwareupdate/Analytics.h"
#include "softwareupdate/Manager.h"
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpRequestsPool.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QQuickItem>
#include <QTimer>
#include <QWindow>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <cstdio>
#include <thread>

namespace {

void probe(const QString& text) {
    std::fprintf(stdout, "probe: %s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void probeDestroyed(QObject* object, const char* name) {
    QObject::connect(object, &QObject::destroyed, [name] { probe(QStringLiteral("destroyed %1").arg(QLatin1String(name))); });
}

// Every address empty: the feeds are off unless the command line names them.
#ifdef SHELL_TEST_FAMILY
class TestLinks : public Zelto::ApplicationLinks {
public:
    QString downloadXmlUrl() override { return {}; }
    QString webHelpUrl() override { return {}; }
    QString webMessagesUrl() override { return {}; }
    QString webNewsUrl() override { return {}; }
    QString crashServerUrl() override { return qEnvironmentVariable("TEST_CRASH_SERVER"); }
    QString crashSettingsUrl() override { return {}; }
    QString webThanksUrl() override { return QStringLiteral("https://thanks.invalid/?from=test"); }
    QString webVideoTutorial() override { return {}; }
    QString webAdvertisementUrl() override { return {}; }
};
using ProductBase = Zelto::Qml::AppInitializer;
#else
class TestLinks : public feedback_test::EmptyLinks {
public:
    QString crashServerUrl() override { return qEnvironmentVariable("TEST_CRASH_SERVER"); }
    QString webThanksUrl() override { return QStringLiteral("https://thanks.invalid/?from=test"); }
};
using ProductBase = AppUtils::Qml::AppInitializer;
#endif

class TestViewModel : public AppUtils::Qml::MainViewModelWithDefaultAppDb {
public:
    using MainViewModelWithDefaultAppDb::MainViewModelWithDefaultAppDb;
    ~TestViewModel() override {
        bool shown = false;
        for (QWindow* window : QGuiApplication::allWindows())
            shown = shown || (window->property("dialogType").toInt() == Mvvm::Qml::Dialog::MainWindow && window->isVisible());
        probe(QStringLiteral("view model goes, main window %1").arg(shown ? QStringLiteral("shown") : QStringLiteral("hidden")));
    }

protected:
    void processAlert(QString message) override {
        probe(QStringLiteral("alert %1").arg(message));
        if (message.contains(QLatin1String("--probe-quit")))
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

class UrlOpener : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { probe(QStringLiteral("opened %1").arg(url.toString())); }
};

class TestProduct : public ProductBase {
public:
    using ProductBase::ProductBase;
    ~TestProduct() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        probe(QStringLiteral("product teardown"));
    }

protected:
#ifdef SHELL_TEST_FAMILY
    void initZeltoAppSingletons() override {
        if (Feedback::Advertisement::instance())
            probe(QStringLiteral("advertisement front made"));
#else
    void initSpecificSingletons() override {
#endif
        // Web pages the run opens (the first-run page) are only noted.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &opener, "open");
        if (Agreement::Manager* agreement = Agreement::Manager::instance()) {
            agreement->setFolders({qEnvironmentVariable("TEST_AGREEMENT_DIR")});
            probeDestroyed(agreement, "singleton");
        }
    }

#ifndef SHELL_TEST_FAMILY
    void initSpecificQmlResources() override {
        Mvvm::Qml::Dialog::addImportPath(QStringLiteral("qrc:/AppUtils/Qml"));
    }
#endif

    std::unique_ptr<QObject> initMainViewModel(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                                               std::unique_ptr<Feedback::MessageCenter>&& messageCenter) override {
        auto viewModel = std::make_unique<TestViewModel>(manager, requestsPool, std::move(messageCenter), QString());
        viewModel->loadAppDb();
        // The news feed is asked for once, from wherever the command line points it.
        if (Feedback::NewsCenter* news = Feedback::NewsCenter::instance())
            news->update();
        probeDestroyed(viewModel.get(), "view model");
        probeDestroyed(dialogService.get(), "dialog service");
        // An item under the application object: the teardown deletes it.
        auto* item = new QQuickItem;
        item->setParent(application.get());
        probeDestroyed(item, "quick item");
        probeDestroyed(application.get(), "application");
        probe(QStringLiteral("log %1").arg(Base::Log::logFile()));
        // The update layer's view of the installation's A/B segment.
        const std::optional<int> segment = SoftwareUpdate::Analytics::segment();
        probe(QStringLiteral("update segment %1 of %2")
                  .arg(segment ? QString::number(*segment) : QStringLiteral("none"))
                  .arg(Feedback::ABTesting::segment()));
        QTimer::singleShot(0, application.get(), [] { probe(QStringLiteral("window shown")); });
        if (qEnvironmentVariable("TEST_REJECT_AGREEMENT") == QLatin1String("1"))
            pollAgreement();
        if (qEnvironmentVariableIsSet("TEST_MAIN_QML"))
            pollMessageBox();
        return viewModel;
    }

private:
    UrlOpener opener;

    void pollMessageBox() {
        QTimer::singleShot(20, application.get(), [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                probe(QStringLiteral("message %1").arg(box->text()));
                probe(QStringLiteral("message details %1").arg(box->detailedText().simplified()));
                box->done(0);
                return;
            }
            pollMessageBox();
        });
    }

    void pollAgreement() {
        QTimer::singleShot(20, application.get(), [this] {
            if (auto* view = qobject_cast<Agreement::AgreementView*>(QApplication::activeModalWidget())) {
                probe(QStringLiteral("agreement shown"));
                view->reject();
                return;
            }
            pollAgreement();
        });
    }
};

}  // namespace

int main(int argc, char** argv) {
    boost::asio::io_context io;
    auto work = boost::asio::make_work_guard(io);
    std::thread ioThread([&io] { io.run(); });
    int result = 0;
    {
        velmora::http::HttpApplicationContext context(io.get_executor());
        auto pool = velmora::http::HttpRequestsPool::create(context, 4);
        Feedback::Links::reset(std::make_unique<TestLinks>());
        AppUtils::ApplicationDesc desc;
        desc.organizationName = QStringLiteral("shell-tests.example");
        desc.applicationName = QStringLiteral("Shell Test Product");
        desc.applicationVersion = QStringLiteral("1.2.3.4");
        desc.applicationId = QStringLiteral("shelltestproduct");
        desc.feedAppName = QStringLiteral("shelltest");
        desc.translationName = QStringLiteral("shellTest");
        desc.urlAppName = QStringLiteral("shelltest");
        desc.instanceKey = qEnvironmentVariable("TEST_INSTANCE_KEY");
        desc.agreementVersion = 1;
        desc.installerGuid = QStringLiteral("00000000-0000-0000-0000-000000000000");
        desc.urlScheme = QStringLiteral("shelltest");
        const QString mainQml = qEnvironmentVariableIsSet("TEST_MAIN_QML") ? qEnvironmentVariable("TEST_MAIN_QML")
                                                                            : QStringLiteral("qrc:/shelltest/Main.qml");
        // As a product's main does: a start-up that fails ends the process with a failure code.
        try {
            TestProduct product(mainQml, desc, context, pool, QString());
            result = product.run(argc, argv);
        } catch (const std::exception&) {
            probe(QStringLiteral("start-up failed"));
            result = 1;
        }
        probe(QStringLiteral("exit %1").arg(result));
    }
    work.reset();
    io.stop();
    ioThread.join();
    return result;
}

#include "test_product.moc"
