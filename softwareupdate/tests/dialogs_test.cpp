// The update windows and their controllers, offscreen: the offer, progress and failure flows of a
// real manager over a scripted network, the automatic checks on short injected intervals, the
// offer's banner for a system that is too old, the links of its release notes, and the install
// mode's progress and failure.
#include "archive_fixtures.h"
#include "scripted_network.h"

#include "softwareupdate/Analytics.h"
#include "softwareupdate/DownloadView.h"
#include "softwareupdate/Installer.h"
#include "softwareupdate/InstallerController.h"
#include "softwareupdate/ManagerController.h"
#include "softwareupdate/Parameters.h"
#include "softwareupdate/UpdateView.h"

#include "base/OutsideText.h"
#include "base/RichText.h"
#include "base/tests/support/outside_text_trials.h"
#include "hostile_markup.h"
#include "log_capture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <QTranslator>
#include <QUrlQuery>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

namespace {

using SoftwareUpdate::DownloadView;
using SoftwareUpdate::Manager;
using SoftwareUpdate::ManagerController;
using SoftwareUpdate::UpdateView;
using SoftwareUpdate::test::ScriptedNetwork;
using testing::HasSubstr;

const QString siteUrl = QStringLiteral("https://site.example.test/");
const QString guideUrl = QStringLiteral("https://site.example.test/guide");

// Records the addresses the windows open in the browser or the mail program.
class Browser : public QObject {
    Q_OBJECT
public:
    Browser() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open");
    }
    ~Browser() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }
    QStringList opened;
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) {
        opened << url.toString();
        urls << url;
    }
};

// Answers the next message box with the button named `answer`, and keeps what it showed.
class BoxAnswer {
public:
    explicit BoxAnswer(QString answer) : answer_(std::move(answer)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            poll_.stop();
            text = box->text();
            informativeText = box->informativeText();
            for (QAbstractButton* button : box->findChildren<QPushButton*>()) buttons << button->text();
            buttons.sort();
            for (QAbstractButton* button : box->findChildren<QPushButton*>())
                if (button->text() == answer_) button->click();
        });
        poll_.start(5);
    }
    bool seen() const { return !text.isEmpty(); }

    QString text;
    QString informativeText;
    QStringList buttons;

private:
    QString answer_;
    QTimer poll_;
};

// Calls `painted` with each widget of the application about to be painted.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void(QWidget*)> painted) : painted_(std::move(painted)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) painted_(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::function<void(QWidget*)> painted_;
};

template <class T>
T* child(QWidget* window, const char* name) {
    T* widget = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QString title(QWidget* window) { return child<QLabel>(window, "titleLabel")->text(); }
QPushButton* button(QWidget* window, const char* name) { return child<QPushButton>(window, name); }

class ManagerControllerTest : public testing::Test {
public:
    void SetUp() override {
        QSettings().clear();
        network = std::make_shared<ScriptedNetwork>();
        usePackage(SoftwareUpdate::test::markedPackage());
        network->appcast.content = SoftwareUpdate::test::appcastWith(digest).toStdString();
    }
    void TearDown() override {
        controller.reset();
        manager.reset();
    }

    void usePackage(const std::vector<SoftwareUpdate::test::Entry>& entries) {
        QTemporaryDir scratch;
        SoftwareUpdate::test::makeZip(scratch.filePath("package.zip"), entries);
        QFile file(scratch.filePath("package.zip"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        network->package = file.readAll();
        digest = QString::fromLatin1(QCryptographicHash::hash(network->package, QCryptographicHash::Md5).toHex());
    }

    // Without a schedule the automatic checks stay out of the way of the test.
    void make(ManagerController::Schedule schedule = {std::chrono::hours(1), std::chrono::hours(1)}) {
        manager = QSharedPointer<Manager>::create(QStringLiteral("com.example.app"), QStringLiteral("App"),
                                                  QStringLiteral("2.0"), SoftwareUpdate::test::feedUrl, network);
        manager->setBuildPlatform(QStringLiteral("linux-64"));
        manager->setRunPlatform(QStringLiteral("linux-64"));
        manager->setInstallation(installed, installed + "/bin/run");
        manager->setShellBehavior(Manager::CallOnQuit);  // the test's manager runs no hand-off
        controller = std::make_unique<ManagerController>(manager, siteUrl, guideUrl, schedule);
    }

    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 15000); }

    QTemporaryDir temp;
    QString installed = SoftwareUpdate::test::makeInstalledTree(temp.filePath("app"));
    std::shared_ptr<ScriptedNetwork> network;
    QString digest;
    QSharedPointer<Manager> manager;
    std::unique_ptr<ManagerController> controller;
};

TEST_F(ManagerControllerTest, AutomaticChecksRunOnTheScheduleAndShowNothing) {
    network->appcast.content = "<rss><channel></channel></rss>";
    make({std::chrono::milliseconds(40), std::chrono::milliseconds(80)});
    EXPECT_EQ(network->requests, 0);
    ASSERT_TRUE(waitFor([&] { return network->requests >= 1; }));
    ASSERT_TRUE(waitFor([&] { return network->requests >= 3; }));
    ASSERT_TRUE(waitFor([&] { return manager->state() == Manager::NoUpdateState; }));
    QTest::qWait(20);  // queued reactions to the last check, if any, arrive now
    EXPECT_EQ(controller->updateView(), nullptr);
    EXPECT_EQ(controller->downloadView(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

TEST_F(ManagerControllerTest, OfferDownloadAndInstall) {
    make();
    QSignalSpy quit(manager.data(), &Manager::quitRequested);
    network->responseGate.close();
    manager->check();
    ASSERT_TRUE(waitFor([&] { return controller->downloadView() && controller->downloadView()->isVisible(); }));
    DownloadView* checking = controller->downloadView();
    EXPECT_EQ(title(checking), "Checking for update...");
    EXPECT_EQ(child<QProgressBar>(checking, "progressBar")->value(), 100);
    EXPECT_TRUE(button(checking, "cancelButton")->isVisible());
    EXPECT_FALSE(button(checking, "actionButton")->isVisible());
    network->responseGate.open();

    ASSERT_TRUE(waitFor([&] { return controller->updateView() != nullptr; }));
    UpdateView* offer = controller->updateView();
    EXPECT_EQ(controller->downloadView(), nullptr);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_EQ(title(offer), "A new version of App is available!");
    EXPECT_EQ(child<QLabel>(offer, "descriptionLabel")->text(),
              QString::fromUtf8("App 2.1 is now available — you have 2.0. Would you like to download it now?"));
    EXPECT_EQ(button(offer, "actionButton")->text(), "Install Update");
    // The box follows the manager's setting both ways.
    ASSERT_TRUE(offer->autoUpdateBox()->isVisible());
    EXPECT_TRUE(offer->autoUpdateBox()->isChecked());
    offer->autoUpdateBox()->click();
    EXPECT_FALSE(manager->isAutoUpdateEnabled());
    manager->setAutoUpdateEnabled(true);
    EXPECT_TRUE(offer->autoUpdateBox()->isChecked());

    network->downloadGate.close();  // the download waits after its first quarter
    button(offer, "actionButton")->click();
    EXPECT_EQ(controller->updateView(), nullptr);
    ASSERT_NE(controller->downloadView(), nullptr);
    DownloadView* progress = controller->downloadView();
    EXPECT_EQ(title(progress), "Downloading update...");
    ASSERT_TRUE(waitFor([&] { return child<QLabel>(progress, "progressLabel")->isVisible(); }));
    const int value = child<QProgressBar>(progress, "progressBar")->value();
    EXPECT_GE(value, 20);
    EXPECT_LE(value, 25);
    EXPECT_THAT(child<QLabel>(progress, "progressLabel")->text().toStdString(), HasSubstr(" of "));
    network->downloadGate.open();

    ASSERT_TRUE(waitFor([&] { return title(progress) == "Ready to Install"; }));
    EXPECT_TRUE(button(progress, "actionButton")->isVisible());
    EXPECT_FALSE(button(progress, "cancelButton")->isVisible());
    button(progress, "actionButton")->click();
    EXPECT_EQ(controller->downloadView(), nullptr);
    EXPECT_EQ(manager->state(), Manager::InstallingState);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(manager->handOffArguments(), QStringList{"--suinstall=" + QFileInfo(installed).absoluteFilePath()});
}

// The failure box speaks the user's language (the German catalogue of the application); the
// statistics label keeps the English words of the error.
TEST_F(ManagerControllerTest, TheFailureBoxIsTranslatedTheStatisticsLabelIsNot) {
    struct Labels : SoftwareUpdate::Analytics::Sender {
        void addEvent(const QString&, const QString& action, const QString& label) override {
            if (action == QLatin1String("Failed")) failures << label;
        }
        void scheduleUserProperties(const QVariantMap&) override {}
        QStringList failures;
    };
    auto labels = std::make_shared<Labels>();
    SoftwareUpdate::Analytics::setSender(labels);
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/i18n/SoftwareUpdate_de.qm")));
    QCoreApplication::installTranslator(&german);

    network->endWith = SoftwareUpdate::DownloadEvent::ErrorDownload;
    make();
    Browser browser;
    BoxAnswer box(QStringLiteral("Website öffnen"));
    manager->check();
    ASSERT_TRUE(waitFor([&] { return controller->updateView() != nullptr; }));
    button(controller->updateView(), "actionButton")->click();
    EXPECT_TRUE(waitFor([&] { return box.seen(); }));
    QCoreApplication::removeTranslator(&german);
    SoftwareUpdate::Analytics::setSender(nullptr);

    EXPECT_EQ(box.text, "Die Anwendung kann nicht automatisch aktualisiert werden!");
    EXPECT_THAT(box.informativeText.toStdString(), HasSubstr("Herunterladen des Updates fehlgeschlagen"));
    EXPECT_THAT(box.informativeText.toStdString(), testing::Not(HasSubstr("update download failed")));
    EXPECT_EQ(labels->failures, QStringList{"SoftwareUpdate::Manager: update download failed error, description: "});
    EXPECT_EQ(browser.opened, QStringList{siteUrl});
}

TEST_F(ManagerControllerTest, OutcomesThatEndInAMessage) {
    struct Case {
        const char* label;
        std::function<void(ManagerControllerTest&)> arrange;
        QString answer;
        QString text;            // empty: no box at all
        QString informativePart;
        QStringList buttons;     // sorted
        QStringList opened;
    };
    const std::vector<Case> cases = {
        {"no update", [](ManagerControllerTest& t) { t.network->appcast.content = "<rss><channel></channel></rss>"; },
         "OK", "You're up-to-date!", "App 2.0 is currently the newest version available.", {"OK"}, {}},
        {"download fails, the site is opened",
         [](ManagerControllerTest& t) { t.network->endWith = SoftwareUpdate::DownloadEvent::ErrorDownload; }, "View Site",
         "Can't automatically update application!",
         "<a href='" + guideUrl + "'>this troubleshooting guide</a>.<br><br>update download failed", {"Close", "View Site"},
         {siteUrl}},
        {"unreadable feed, closed",
         [](ManagerControllerTest& t) { t.network->appcast.content = "<rss"; }, "Close",
         "Can't automatically update application!",
         "update info parsing error<br><br>" + Base::RichText::fromPlainText(QStringLiteral("can't read xml data")),
         {"Close", "View Site"}, {}},
        {"canceled by Escape on the progress window",
         [](ManagerControllerTest& t) { t.network->downloadGate.close(); }, "Close", "", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        network = std::make_shared<ScriptedNetwork>();
        usePackage(SoftwareUpdate::test::markedPackage());
        network->appcast.content = SoftwareUpdate::test::appcastWith(digest).toStdString();
        c.arrange(*this);
        make();
        Browser browser;
        QSignalSpy failed(manager.data(), &Manager::updateFailed);
        BoxAnswer box(c.answer);
        manager->check();
        ASSERT_TRUE(waitFor([&] { return box.seen() || controller->updateView(); }));
        if (controller->updateView()) {
            button(controller->updateView(), "actionButton")->click();
            if (c.text.isEmpty()) {
                ASSERT_TRUE(waitFor([&] { return child<QLabel>(controller->downloadView(), "progressLabel")->isVisible(); }));
                QTest::keyClick(controller->downloadView(), Qt::Key_Escape);
                network->downloadGate.open();
                ASSERT_TRUE(waitFor([&] { return failed.count() == 1 && !controller->downloadView(); }));
            } else {
                ASSERT_TRUE(waitFor([&] { return box.seen(); }));
            }
        }
        EXPECT_EQ(box.text, c.text);
        EXPECT_THAT(box.informativeText.toStdString(), HasSubstr(c.informativePart.toStdString()));
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(browser.opened, c.opened);
        EXPECT_EQ(controller->updateView(), nullptr);
        EXPECT_EQ(controller->downloadView(), nullptr);
        if (c.text.isEmpty()) {
            EXPECT_EQ(failed.at(0).at(0).value<Manager::Error>(), Manager::CancelError);
        }
        controller.reset();
        manager.reset();
    }
}

TEST_F(ManagerControllerTest, ManualUpdateOpensItsPageAndSkipLater) {
    network->appcast.content = SoftwareUpdate::test::appcastWith(QString(), QStringLiteral("zip"),
                                                                 QStringLiteral("http://elsewhere.test/a.zip"))
                                   .toStdString();
    make();
    Browser browser;
    manager->check();
    ASSERT_TRUE(waitFor([&] { return controller->updateView() != nullptr; }));
    UpdateView* offer = controller->updateView();
    EXPECT_EQ(button(offer, "actionButton")->text(), "Download Update");
    EXPECT_FALSE(offer->autoUpdateBox()->isVisible());
    button(offer, "actionButton")->click();
    EXPECT_EQ(browser.opened, QStringList{manager->patch().manualUrl});
    EXPECT_FALSE(manager->patch().manualUrl.isEmpty());
    EXPECT_EQ(controller->updateView(), nullptr);
    EXPECT_EQ(controller->downloadView(), nullptr);
    EXPECT_EQ(network->downloads, 0);

    // "Remind Me Later" keeps the update; "Skip This Version" remembers it as skipped.
    for (const char* name : {"laterButton", "skipButton"}) {
        SCOPED_TRACE(name);
        manager->check();
        ASSERT_TRUE(waitFor([&] { return controller->updateView() != nullptr; }));
        button(controller->updateView(), name)->click();
        EXPECT_EQ(controller->updateView(), nullptr);
    }
    EXPECT_EQ(QSettings().value(QStringLiteral("SoftwareUpdate/skipVersion")).toString(), "2.1");
    EXPECT_EQ(manager->state(), Manager::NoUpdateState);
}

// An offer still up when the user asks for a check goes as the check starts: left up, its "Skip
// This Version" acted on nothing (the manager was checking) and the version came back. The offer
// the check brings takes the skip, which the scheduled checks then keep to.
TEST_F(ManagerControllerTest, TheUsersCheckClosesTheOfferUpAndItsAnswerTakesTheSkip) {
    make();
    manager->check();
    ASSERT_TRUE(waitFor([&] { return controller->updateView() && controller->updateView()->isVisible(); }));
    QPointer<UpdateView> left = controller->updateView();

    network->responseGate.close();
    manager->check();
    EXPECT_EQ(controller->updateView(), nullptr);
    EXPECT_TRUE(!left || !left->isVisible());
    ASSERT_TRUE(waitFor([&] { return controller->downloadView() && controller->downloadView()->isVisible(); }));
    EXPECT_EQ(title(controller->downloadView()), "Checking for update...");
    EXPECT_EQ(controller->updateView(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<UpdateView*>(window) && window->isVisible());
    network->responseGate.open();

    ASSERT_TRUE(waitFor([&] { return controller->updateView() && controller->updateView()->isVisible(); }));
    EXPECT_EQ(controller->downloadView(), nullptr);
    button(controller->updateView(), "skipButton")->click();
    EXPECT_EQ(controller->updateView(), nullptr);
    EXPECT_EQ(QSettings().value(QStringLiteral("SoftwareUpdate/skipVersion")).toString(), "2.1");
    EXPECT_EQ(manager->state(), Manager::NoUpdateState);

    // A scheduled check passes the skipped version by.
    const int requests = network->requests;
    manager->check(true);
    ASSERT_TRUE(waitFor([&] { return network->requests > requests && manager->state() == Manager::NoUpdateState; }));
    QTest::qWait(20);  // queued reactions to the check, if any, arrive now
    EXPECT_EQ(controller->updateView(), nullptr);
    EXPECT_EQ(network->downloads, 0);
}

// The user's answer to an offer on screen is the one acted on, whether the controller's own timer
// brought a scheduled check due before the answer (it is held back: with automatic updates on it
// downloaded and prepared the update under the offer, whose Skip then stored nothing; with them
// off it brought the same offer back) or after it. Skip stores the version and nothing is
// downloaded or prepared after it; Later clears the stored skip, and no offer takes the place of
// the one that went before the next check; Install Update leads to the download's own progress
// and "Ready to Install". An offer dismissed (Escape, or a close request as the window's close
// button sends it) is gone and deleted, neither skipped nor put off: it holds no check back (it
// held every later one back, hidden), and the next one does what a scheduled check does.
TEST_F(ManagerControllerTest, TheAnswerToAnOfferHoldsAgainstTheScheduledCheck) {
    enum Answer { Skip, Later, Install, Escape, Close };
    const char* const names[] = {"skipButton", "laterButton", "actionButton", "Escape", "a close request"};
    velmora::test::LogCapture log;
    const auto heldBack = [&log] { return log.count("scheduled check held back"); };
    for (const bool automatic : {true, false})
        for (const Answer answer : {Skip, Later, Install, Escape, Close})
            for (const bool afterDue : {false, true}) {
                SCOPED_TRACE(std::string(automatic ? "automatic updates on, " : "automatic updates off, ") + names[answer] +
                             (afterDue ? ", answered after the scheduled check was due" : ", answered before it was due"));
                QSettings().clear();
                QSettings().setValue(QStringLiteral("SoftwareUpdate/autoUpdate"), automatic);
                QSettings().setValue(QStringLiteral("SoftwareUpdate/skipVersion"), QStringLiteral("1.9"));
                network = std::make_shared<ScriptedNetwork>();
                usePackage(SoftwareUpdate::test::markedPackage());
                network->appcast.content = SoftwareUpdate::test::appcastWith(digest).toStdString();
                // Scheduled checks every half second; the first one an hour away.
                make({std::chrono::hours(1), std::chrono::milliseconds(500)});
                QSignalSpy ready(manager.data(), &Manager::readyToInstall);

                // The user's own check brings the offer.
                manager->check();
                ASSERT_TRUE(waitFor([&] { return controller->updateView() && controller->updateView()->isVisible(); }));
                const std::size_t held = heldBack();
                // Due under the offer: held back, where it acted on the offer before.
                if (afterDue) {
                    ASSERT_TRUE(waitFor([&] { return heldBack() > held || network->requests > 1; }));
                }
                EXPECT_EQ(manager->state(), Manager::UpdateAvailableState);
                EXPECT_EQ(network->requests, 1);
                EXPECT_EQ(network->downloads, 0);

                // The next scheduled check is held at its answer, to see what is up when it asks.
                network->responseGate.close();
                network->downloadGate.close();
                const int requests = network->requests;
                QPointer<UpdateView> offer = controller->updateView();
                if (answer == Escape) {
                    QTest::keyClick(offer, Qt::Key_Escape);
                } else if (answer == Close) {
                    // Delivered to the window as the platform delivers the window manager's request.
                    QCloseEvent request;
                    QCoreApplication::sendEvent(offer->windowHandle(), &request);
                } else {
                    button(offer, names[answer])->click();
                }
                EXPECT_EQ(controller->updateView(), nullptr);
                EXPECT_FALSE(offer && offer->isVisible());
                const QString skipped = QSettings().value(QStringLiteral("SoftwareUpdate/skipVersion")).toString();

                if (answer == Install) {
                    ASSERT_NE(controller->downloadView(), nullptr);
                    DownloadView* progress = controller->downloadView();
                    EXPECT_EQ(title(progress), "Downloading update...");
                    ASSERT_TRUE(waitFor([&] { return child<QLabel>(progress, "progressLabel")->isVisible(); }));
                    EXPECT_GT(child<QProgressBar>(progress, "progressBar")->value(), 0);
                    network->downloadGate.open();
                    ASSERT_TRUE(waitFor([&] { return controller->downloadView() && title(controller->downloadView()) == "Ready to Install"; }));
                    EXPECT_TRUE(button(controller->downloadView(), "actionButton")->isVisible());
                    EXPECT_EQ(manager->state(), Manager::ReadyState);
                    EXPECT_EQ(network->downloads, 1);
                    EXPECT_EQ(ready.count(), 0);
                    // While "Ready to Install" waits for the user, the scheduled checks do too.
                    const std::size_t before = heldBack();
                    ASSERT_TRUE(waitFor([&] { return heldBack() > before; }));
                    EXPECT_EQ(network->requests, requests);
                } else {
                    EXPECT_EQ(skipped, answer == Skip ? "2.1" : answer == Later ? "" : "1.9");
                    EXPECT_EQ(manager->state(), answer == Skip ? Manager::NoUpdateState : Manager::UpdateAvailableState);
                    EXPECT_EQ(controller->downloadView(), nullptr);
                    EXPECT_TRUE(waitFor([&] { return offer.isNull(); })) << "the offer was not deleted";
                    // The next scheduled check is made, with no offer up in the meantime.
                    ASSERT_TRUE(waitFor([&] { return network->requests > requests; }));
                    EXPECT_EQ(controller->updateView(), nullptr);
                    EXPECT_EQ(controller->downloadView(), nullptr);
                    network->responseGate.open();
                    if (answer == Skip) {
                        // It passes the skipped version by: nothing downloaded, unpacked or prepared.
                        ASSERT_TRUE(waitFor([&] { return manager->state() == Manager::NoUpdateState; }));
                        QTest::qWait(50);  // queued reactions to the check, if any, arrive now
                        EXPECT_EQ(controller->updateView(), nullptr);
                        EXPECT_EQ(network->downloads, 0);
                        EXPECT_TRUE(manager->handOffProgram().isEmpty());
                        EXPECT_EQ(ready.count(), 0);
                    } else if (automatic) {
                        // Then it does what a scheduled check does: downloads by itself, no window up.
                        ASSERT_TRUE(waitFor([&] { return manager->state() == Manager::DownloadingState; }));
                        EXPECT_EQ(controller->updateView(), nullptr);
                        EXPECT_EQ(controller->downloadView(), nullptr);
                        manager->cancel();  // nothing is left prepared to run
                        network->downloadGate.open();
                        ASSERT_TRUE(waitFor([&] { return manager->state() == Manager::NoUpdateState; }));
                    } else {
                        ASSERT_TRUE(waitFor([&] { return controller->updateView() && controller->updateView()->isVisible(); }));
                    }
                }
                EXPECT_EQ(QSettings().value(QStringLiteral("SoftwareUpdate/skipVersion")).toString(), skipped);
                network->responseGate.open();
                network->downloadGate.open();
                controller.reset();
                manager.reset();
            }
}

// Install Update on an offer whose update the manager no longer offers (something else acted on
// it) starts nothing: no window is left at "Downloading update..." waiting for it.
TEST_F(ManagerControllerTest, AProgressWindowShowsOnlyAStepTheManagerIsIn) {
    make();
    manager->check();
    ASSERT_TRUE(waitFor([&] { return controller->updateView() && controller->updateView()->isVisible(); }));
    manager->skip();  // as if from elsewhere: the manager has nothing to download now
    button(controller->updateView(), "actionButton")->click();
    EXPECT_EQ(controller->updateView(), nullptr);
    EXPECT_EQ(controller->downloadView(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    EXPECT_EQ(network->downloads, 0);
}

// The application quits whatever update window is up: the progress window refuses to close
// (Escape asks to cancel), and a window that refuses stops the quit. The step under way is
// canceled as Cancel does, and the windows go; an update prepared by itself still runs at the end.
TEST_F(ManagerControllerTest, TheApplicationQuitsWhateverUpdateWindowIsUp) {
    struct Case {
        const char* label;
        QString shown;  // the progress window's title; empty: no window
        Manager::State state;
        bool canceled;
    };
    const Case cases[] = {{"a check under way", "Checking for update...", Manager::CheckingState, true},
                          {"a download under way", "Downloading update...", Manager::DownloadingState, true},
                          {"ready to install", "Ready to Install", Manager::ReadyState, false},
                          {"an update prepared by itself", "", Manager::InstallingState, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        network = std::make_shared<ScriptedNetwork>();
        usePackage(SoftwareUpdate::test::markedPackage());
        network->appcast.content = SoftwareUpdate::test::appcastWith(digest).toStdString();
        make();
        QSignalSpy failed(manager.data(), &Manager::updateFailed);
        if (c.state == Manager::CheckingState) {
            network->responseGate.close();
            manager->check();
        } else if (c.state == Manager::InstallingState) {
            manager->check(true);  // as a scheduled check with automatic updates on
        } else {
            manager->check();
            ASSERT_TRUE(waitFor([&] { return controller->updateView() && controller->updateView()->isVisible(); }));
            if (c.state == Manager::DownloadingState) network->downloadGate.close();
            button(controller->updateView(), "actionButton")->click();
        }
        ASSERT_TRUE(waitFor([&] {
            return manager->state() == c.state &&
                   (c.shown.isEmpty() || (controller->downloadView() && controller->downloadView()->isVisible() &&
                                          title(controller->downloadView()) == c.shown));
        }));
        QPointer<DownloadView> window = controller->downloadView();
        const QString report = temp.filePath("handed-off");
        qputenv("HANDOFF_REPORT", QFile::encodeName(report));

        // The run's event loop ends on the quit, or on the watchdog's exit code.
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        watchdog.start(30000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << "the quit was refused";
        watchdog.stop();
        EXPECT_TRUE(!window || !window->isVisible());
        EXPECT_EQ(controller->downloadView(), nullptr);

        network->responseGate.open();
        network->downloadGate.open();
        if (c.canceled) {
            ASSERT_TRUE(waitFor([&] { return failed.count() == 1; }));
            EXPECT_EQ(failed.at(0).at(0).value<Manager::Error>(), Manager::CancelError);
            EXPECT_EQ(manager->state(), Manager::NoUpdateState);
        } else {
            EXPECT_EQ(failed.count(), 0);
            EXPECT_EQ(manager->state(), c.state);
        }
        if (c.state == Manager::InstallingState) {
            // The test's manager hands off as the application ends (its aboutToQuit).
            ASSERT_TRUE(waitFor([&] { return QFileInfo(report).size() > 0; }));
            QFile file(report);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts),
                      (QStringList{manager->extractedDirectory() + "/App/bin/run",
                                   "--suinstall=" + QFileInfo(installed).absoluteFilePath(), "--sunolaunch=true"}));
        }
        qunsetenv("HANDOFF_REPORT");
        controller.reset();
        manager.reset();
    }
}

// Release notes as the real manager reads them and the controller offers them once they are
// measured (a stand-in gives each form of a description its cost): each description shows in the
// fullest form that fits what the descriptions before it left of the notes' budget, the others stay
// as they are, one whose forms all pass shows its excerpt, and notes that cannot be shown as chosen
// show an excerpt of their text. Each description not shown rich is logged with why.
TEST_F(ManagerControllerTest, ReleaseNotesShowEachDescriptionInTheFullestFormThatFits) {
    using Base::OutsideText::Trial;
    const qint64 budget = Base::OutsideText::budgetUs(Base::OutsideText::View::ReleaseNotes);
    // A description costs what its markers say: "<b>rich N</b>" its rich form, "plain N" its plain
    // form, in thousandths of the budget; an excerpt (it ends with an ellipsis) nothing.
    const auto costOf = [budget](const Trial& trial) {
        qint64 total = 0;
        for (const QString& value : trial.values) {
            if (value.endsWith(QStringLiteral("\u2026</p>"))) continue;
            const bool rich = value.contains(QStringLiteral("<b>"));
            const QRegularExpression marker(rich ? QStringLiteral("rich (\\d+)") : QStringLiteral("plain (\\d+)"));
            const QRegularExpressionMatch match = marker.match(value);
            if (match.hasMatch()) total += budget * match.captured(1).toLongLong() / 1000;
        }
        return total;
    };
    // The choices, and what the notes show of them; the measuring's allowance, which a note past the
    // budget in both forms spends, is the gauge's own tests'.
    auto standIn = std::make_shared<velmora::test::StandInTrials>(costOf);
    standIn->allowanceAside = true;
    Base::OutsideText::Gauge::instance()->setTrials(standIn);
    // A description of "note-<index>", its costs, and words enough that its excerpt ends before them.
    const auto note = [](int index, int rich, int plain) {
        return QStringLiteral("<p>note-%1 %2</p><p><b>rich %3</b> plain %4</p>")
            .arg(index)
            .arg(QStringLiteral("word ").repeated(150))
            .arg(rich)
            .arg(plain);
    };
    enum Shown { Rich, Plain, Excerpt };
    struct Case {
        const char* label;
        QStringList descriptions;
        std::vector<Shown> shown;
        bool fellBack = false;
    };
    QStringList sixty;
    for (int i = 0; i < 60; ++i) sixty << note(i, 10, 5);
    const Case cases[] = {
        {"one that fits", {note(0, 100, 50)}, {Rich}},
        {"60 that fit together", sixty, std::vector<Shown>(60, Rich)},
        {"one past the budget rich between two that fit", {note(0, 100, 50), note(1, 2000, 300), note(2, 100, 50)}, {Rich, Plain, Rich}},
        {"one past it in both forms", {note(0, 100, 50), note(1, 2000, 2000), note(2, 100, 50)}, {Rich, Excerpt, Rich}},
        {"each fits, together they do not: the later fall back", {note(0, 450, 10), note(1, 450, 10), note(2, 450, 10)},
         {Rich, Rich, Plain}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QString items;
        for (const QString& text : c.descriptions)
            items += QStringLiteral(R"(<item><title>App 2.1</title><link>https://updates.example.test/</link>)"
                                    R"(<description><![CDATA[%1]]></description><sparkle:version>2.1</sparkle:version>)"
                                    R"(<enclosure sparkle:os="linux-64" url="%2" md5="%3"/></item>)")
                         .arg(text, SoftwareUpdate::test::packageUrl, digest);
        network->appcast.content =
            QStringLiteral(R"(<rss xmlns:sparkle="x"><channel>%1</channel></rss>)").arg(items).toStdString();
        controller.reset();
        manager.reset();
        make();
        velmora::test::LogCapture capture;
        manager->check();
        ASSERT_TRUE(waitFor([&] { return controller->updateView() != nullptr; }));
        const auto* notes = child<QTextBrowser>(controller->updateView(), "releaseNotes");
        const QString html = notes->toHtml();
        const QString text = notes->toPlainText();
        int plain = 0;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            const QString marker = QStringLiteral("note-%1 ").arg(i);
            EXPECT_TRUE(text.contains(marker)) << i;
            // Rich, its emphasis is kept; plain, its words are there without it; an excerpt ends
            // before them.
            const qsizetype at = text.indexOf(marker);
            const QString after = text.mid(at, 1200);
            EXPECT_EQ(after.contains(QStringLiteral("rich ")), c.shown[i] != Excerpt) << i;
            plain += c.shown[i] == Rich ? 0 : 1;
        }
        EXPECT_EQ(html.count(QStringLiteral("font-weight:700")), qsizetype(std::count(c.shown.begin(), c.shown.end(), Rich)));
        EXPECT_EQ(capture.withPrefix("release notes of 2.1: its description ").size(), std::size_t(plain));
    }
    // Notes that, laid out as chosen, still pass the budget show an excerpt of their text.
    {
        SCOPED_TRACE("the whole past the budget as chosen");
        Base::OutsideText::Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>([budget](const Trial& trial) {
            int present = 0;
            for (const QString& value : trial.values) present += value.isEmpty() ? 0 : 1;
            return present > 2 ? budget + 1 : qint64(0);
        }));
        network->appcast.content = QStringLiteral(
            R"(<rss xmlns:sparkle="x"><channel><item><title>App 2.1</title><description><![CDATA[<p>first note</p>]]></description>)"
            R"(<sparkle:version>2.1</sparkle:version><enclosure sparkle:os="linux-64" url="%1" md5="%2"/></item>)"
            R"(<item><title>App 2.1</title><description><![CDATA[<p>second note</p>]]></description>)"
            R"(<sparkle:version>2.1</sparkle:version><enclosure sparkle:os="linux-64" url="%1" md5="%2"/></item></channel></rss>)")
                                          .arg(SoftwareUpdate::test::packageUrl, digest)
                                          .toStdString();
        controller.reset();
        manager.reset();
        make();
        manager->check();
        ASSERT_TRUE(waitFor([&] { return controller->updateView() != nullptr; }));
        const QString text = child<QTextBrowser>(controller->updateView(), "releaseNotes")->toPlainText();
        EXPECT_GT(text.indexOf(QStringLiteral("second note")), text.indexOf(QStringLiteral("first note"))) << text.toStdString();
        EXPECT_GE(text.indexOf(QStringLiteral("first note")), 0) << text.toStdString();
    }
    Base::OutsideText::Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>());
}

// Notes whose measuring failed (the measuring's worker killed in its trial) show their excerpt in
// the offer at once and are measured again after a pause while the offer is up, then show as
// measured, in place; an offer put off meanwhile is not measured again.
TEST_F(ManagerControllerTest, NotesWhoseMeasuringFailedAreMeasuredAgainWhileTheOfferIsUp) {
    using namespace Base::OutsideText;
    Gauge::instance()->setAgainAfterMs({100, 100});
    velmora::test::GaugeRestore restore;
    network->appcast.content =
        QStringLiteral(R"(<rss xmlns:sparkle="x"><channel><item><title>App 2.1</title>)"
                       R"(<description><![CDATA[<p>The <b>bold</b> note</p>]]></description><sparkle:version>2.1</sparkle:version>)"
                       R"(<enclosure sparkle:os="linux-64" url="%1" md5="%2"/></item></channel></rss>)")
            .arg(SoftwareUpdate::test::packageUrl, digest)
            .toStdString();
    for (const bool putOff : {false, true}) {
        SCOPED_TRACE(putOff ? "put off before its pause ended" : "up");
        auto trials = std::make_shared<velmora::test::WorkerKilledFirst>();
        Gauge::instance()->setTrials(trials);
        controller.reset();
        manager.reset();
        make();
        manager->check();
        ASSERT_TRUE(waitFor([&] { return controller->updateView() != nullptr; }));
        const auto notes = [&] { return child<QTextBrowser>(controller->updateView(), "releaseNotes")->toHtml(); };
        EXPECT_FALSE(notes().contains(QStringLiteral("font-weight:700"))) << notes().toStdString();
        EXPECT_TRUE(child<QTextBrowser>(controller->updateView(), "releaseNotes")->toPlainText().contains(QStringLiteral("The bold note")));
        if (putOff) {
            button(controller->updateView(), "laterButton")->click();
            QTest::qWait(400);
            EXPECT_EQ(trials->runs, 1);
            continue;
        }
        UpdateView* offer = controller->updateView();
        EXPECT_TRUE(waitFor([&] { return notes().contains(QStringLiteral("font-weight:700")); })) << notes().toStdString();
        EXPECT_EQ(controller->updateView(), offer);
        EXPECT_EQ(trials->runs, 2);
    }
}

TEST(UpdateView, BannerForTheMinimumSystem) {
    struct Case {
        const char* label;
        QString minimum;
        bool banner;
        bool actionEnabled;
    };
    const Case cases[] = {
        {"no minimum", QString(), false, true},
        {"blanks only: none", QStringLiteral(" \t "), false, true},
        {"met", QStringLiteral("1.0"), true, true},
        {"above the running system", QStringLiteral("999.1"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoftwareUpdate::Patch patch;
        patch.version = QStringLiteral("2.1.0");
        patch.descriptions = {QStringLiteral("<p>Faster</p>"), QStringLiteral("<p>Smaller</p>")};
        patch.minimumSystemVersion = c.minimum;
        UpdateView::ShownNotes shown;
        shown.systemVersion = c.minimum;
        shown.descriptions = patch.descriptions;
        UpdateView view(QStringLiteral("App"), QStringLiteral("2.0.0"), patch, shown);
        const QString notes = view.findChild<QTextBrowser*>(QStringLiteral("releaseNotes"))->toPlainText();
        EXPECT_THAT(notes.toStdString(), HasSubstr("Faster"));
        EXPECT_THAT(notes.toStdString(), HasSubstr("Smaller"));
        const QString banner = "Requires Linux " + c.minimum + " or higher. Learn More";
        EXPECT_EQ(notes.contains(banner), c.banner) << notes.toStdString();
        EXPECT_EQ(button(&view, "actionButton")->isEnabled(), c.actionEnabled);
        EXPECT_EQ(child<QLabel>(&view, "descriptionLabel")->text(),
                  QString::fromUtf8("App 2.1 is now available — you have 2.0. Would you like to download it now?"));
    }
}

// A click on a link of the release notes opens a web link as it is written, and a mail link with
// only its address, its subject and its body: no header that would copy the mail to someone else,
// send it to another address or attach a file of the user's, and no separator within a value that
// would make one.
TEST(UpdateView, AClickedMailLinkOpensWithOnlyItsAddressSubjectAndBody) {
    using Items = QList<std::pair<QString, QString>>;
    struct Case {
        const char* label;
        QString href;
        QString scheme;
        QString address;  // the path of the link opened
        Items items;      // its query, decoded
    };
    const QString mailto = QStringLiteral("mailto");
    const Case cases[] = {
        {"an address alone", QStringLiteral("mailto:news@example.test"), mailto, QStringLiteral("news@example.test"), {}},
        {"a subject and a body", QStringLiteral("mailto:news@example.test?subject=Hello&body=Line%201%0ALine%202"), mailto,
         QStringLiteral("news@example.test"), {{"subject", "Hello"}, {"body", "Line 1\nLine 2"}}},
        {"an attachment", QStringLiteral("mailto:news@example.test?subject=Logs&attach=/etc/passwd&attachment=%2Fetc%2Fshadow"),
         mailto, QStringLiteral("news@example.test"), {{"subject", "Logs"}}},
        {"copies and another address",
         QStringLiteral("mailto:news@example.test?cc=a@evil.test&bcc=b@evil.test&to=c@evil.test&body=Hi&reply-to=d@evil.test"),
         mailto, QStringLiteral("news@example.test"), {{"body", "Hi"}}},
        {"several subjects and bodies", QStringLiteral("mailto:news@example.test?subject=First&Subject=Second&body=One&BODY=Two"),
         mailto, QStringLiteral("news@example.test"), {{"subject", "First"}, {"body", "One"}}},
        {"header names in capitals", QStringLiteral("mailto:news@example.test?SUBJECT=Hi&Body=There"), mailto,
         QStringLiteral("news@example.test"), {{"subject", "Hi"}, {"body", "There"}}},
        {"the body before the subject", QStringLiteral("mailto:news@example.test?body=There&subject=Hi"), mailto,
         QStringLiteral("news@example.test"), {{"subject", "Hi"}, {"body", "There"}}},
        {"encoded separators in the values",
         QStringLiteral("mailto:news@example.test?subject=A%26bcc%3Devil%40x.test&body=100%25%20%2B%20%23tag%3Fcc=x"), mailto,
         QStringLiteral("news@example.test"), {{"subject", "A&bcc=evil@x.test"}, {"body", "100% + #tag?cc=x"}}},
        {"an encoded address and letters", QStringLiteral("mailto:first.last%2Bnews@example.test?subject=%C3%A9t%C3%A9%20%E2%9C%93"),
         mailto, QStringLiteral("first.last+news@example.test"), {{"subject", QString::fromUtf8("été ✓")}}},
        {"no address", QStringLiteral("mailto:?subject=Hi&bcc=b@evil.test&to=c@evil.test"), mailto, QString(),
         {{"subject", "Hi"}}},
        {"only other headers", QStringLiteral("mailto:news@example.test?cc=a@evil.test"), mailto,
         QStringLiteral("news@example.test"), {}},
        {"an encoded question mark after the address",
         QStringLiteral("mailto:news@example.test%3Fcc=a@evil.test%26attach=%2Fetc%2Fpasswd?subject=Hi"), mailto,
         QStringLiteral("news@example.test"), {{"subject", "Hi"}}},
        {"a question mark encoded twice", QStringLiteral("mailto:news@example.test%253Fcc=a@evil.test"), mailto,
         QStringLiteral("news@example.test"), {}},
        {"several addresses", QStringLiteral("mailto:news@example.test,a@evil.test;b@evil.test?body=Hi"), mailto,
         QStringLiteral("news@example.test"), {{"body", "Hi"}}},
        {"an encoded comma and blank", QStringLiteral("mailto:news@example.test%2C%20a@evil.test"), mailto,
         QStringLiteral("news@example.test"), {}},
        {"a second at-sign", QStringLiteral("mailto:news@example.test@evil.test"), mailto,
         QStringLiteral("news@example.test"), {}},
        {"a web link", QStringLiteral("https://example.test/notes?cc=a@example.test&attach=x"), QStringLiteral("https"),
         QStringLiteral("/notes"), {{"cc", "a@example.test"}, {"attach", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoftwareUpdate::Patch patch;
        patch.version = QStringLiteral("2.1.0");
        patch.descriptions = {QStringLiteral("<p>Questions? <a href=\"%1\">Write to us</a></p>").arg(c.href.toHtmlEscaped())};
        UpdateView::ShownNotes shown;
        shown.descriptions = patch.descriptions;
        UpdateView view(QStringLiteral("App"), QStringLiteral("2.0.0"), patch, shown);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        auto* notes = child<QTextBrowser>(&view, "releaseNotes");
        QTextCursor link = notes->document()->find(QStringLiteral("Write to us"));
        ASSERT_FALSE(link.isNull());
        ASSERT_FALSE(link.charFormat().anchorHref().isEmpty()) << "the link was not kept";
        link.setPosition(link.selectionStart() + 2);
        const QPoint at = notes->cursorRect(link).center();
        Browser browser;
        QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(browser.urls.size(), 1);
        const QUrl opened = browser.urls.front();
        EXPECT_EQ(opened.scheme(), c.scheme);
        EXPECT_EQ(opened.path(QUrl::FullyDecoded).toStdString(), c.address.toStdString());
        EXPECT_EQ(QUrlQuery(opened).queryItems(QUrl::FullyDecoded), c.items) << opened.toString(QUrl::FullyEncoded).toStdString();
        EXPECT_TRUE(opened.fragment().isEmpty());
    }
}

TEST(DownloadView, ProgressAndEscape) {
    DownloadView view(true);
    view.show();
    view.processDownloadProgress(0, 0);
    EXPECT_EQ(child<QProgressBar>(&view, "progressBar")->value(), 0);
    EXPECT_FALSE(child<QLabel>(&view, "progressLabel")->isVisible());
    view.processDownloadProgress(4600000, 18400000);
    EXPECT_EQ(child<QProgressBar>(&view, "progressBar")->value(), 25);
    EXPECT_TRUE(child<QLabel>(&view, "progressLabel")->isVisible());
    EXPECT_EQ(child<QLabel>(&view, "progressLabel")->text(), "4.6 MB of 18.4 MB");
    view.processExtractProgress(40);
    EXPECT_EQ(title(&view), "Extracting...");
    EXPECT_FALSE(child<QLabel>(&view, "progressLabel")->isVisible());

    // Escape asks to cancel and leaves the window; after a button was clicked it does nothing.
    QSignalSpy cancel(&view, &DownloadView::cancelSelected);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_TRUE(view.isVisible());
    button(&view, "cancelButton")->click();
    EXPECT_EQ(cancel.count(), 2);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 2);
}

TEST(InstallerController, ProgressWindowThenFailureBox) {
    const QString id = QStringLiteral("com.example.app");
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails" : "succeeds");
        QTemporaryDir temp;
        SoftwareUpdate::test::makeInstalledTree(temp.filePath("new"));
        SoftwareUpdate::test::makeInstalledTree(temp.filePath("old"), fails ? QByteArray() : QByteArray("com.example.app\n"));
        auto parameters = QSharedPointer<SoftwareUpdate::Parameters>::create(
            QStringList{"app", "--suinstall=" + temp.filePath("old"), "--sunolaunch=true"});
        auto installer = QSharedPointer<SoftwareUpdate::Installer>::create(parameters, id);
        installer->setSourceTree(temp.filePath("new"));
        installer->setStartDelay(std::chrono::milliseconds(200));
        SoftwareUpdate::InstallerController controller(installer, siteUrl, guideUrl);
        Browser browser;
        BoxAnswer box("Close");
        QSignalSpy quit(installer.data(), &SoftwareUpdate::Installer::quitRequested);
        installer->install();

        DownloadView* window = controller.downloadView();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(title(window), "Installing...");
        EXPECT_EQ(child<QProgressBar>(window, "progressBar")->value(), 100);
        EXPECT_TRUE(button(window, "cancelButton")->isVisible());
        EXPECT_FALSE(button(window, "cancelButton")->isEnabled());
        EXPECT_FALSE(button(window, "actionButton")->isVisible());

        ASSERT_TRUE(quit.wait(15000));
        EXPECT_EQ(controller.downloadView(), nullptr);
        EXPECT_EQ(box.seen(), fails);
        if (fails) {
            EXPECT_EQ(box.text, "Can't automatically update application!");
            EXPECT_THAT(box.informativeText.toStdString(), HasSubstr(guideUrl.toStdString()));
            EXPECT_THAT(box.informativeText.toStdString(), HasSubstr("<br><br>Error 2"));
            EXPECT_EQ(box.buttons, (QStringList{"Close", "View Site"}));
        }
        EXPECT_TRUE(browser.opened.isEmpty());
    }
}

}  // namespace

#include "dialogs_test.moc"
