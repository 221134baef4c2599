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

#include "base/RichText.h"
#include "hostile_markup.h"
#include "log_capture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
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
         "Can't automatically update application!", "update info parsing error<br><br>can't read xml data",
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

// Release notes of every size a feed may hold, as the real manager reads them and the controller
// offers them: each description is rebuilt on its own; one past a bound of rich text, or one that
// would take the notes as a whole past them, shows as its plain text among the others, which stay
// rich; the plain ones together are cut at a line past the bound of plain text with an ellipsis,
// and what follows the cut is left out. Each is logged. The time from the check to the offer's first
// frame is printed.
TEST_F(ManagerControllerTest, ReleaseNotesShowEveryDescription) {
    namespace RichText = Base::RichText;
    const auto fromStd = [](const std::string& text) { return QString::fromStdString(text); };
    // The description `index` of the notes: "note-<index>" on a line of its own, then `markup`.
    const auto note = [](int index, const QString& markup) { return QStringLiteral("<p>note-%1</p>").arg(index) + markup; };
    const auto versions = [&](int count) {
        QStringList notes;
        for (const std::string& text : velmora::test::versionNotes(count)) notes << note(int(notes.size()), fromStd(text));
        return notes;
    };
    const QString small = QStringLiteral("<ul><li><b>Faster export</b> of <i>large</i> pictures<ul><li>PNG</li></ul></li></ul>");
    const QString changelog = fromStd(velmora::test::changelogMarkup(200 * 1024));
    struct Case {
        const char* label;
        QStringList descriptions;
        int shown;                  // the descriptions whose marker is shown (the first ones); -1: some
                                    // first ones, not all
        int plainDescriptions = 0;  // descriptions shown as their plain text
        bool cut = false;           // the plain text cut, what follows left out
    };
    std::vector<Case> cases;
    cases.push_back({"1 KB", {note(0, small.repeated(10))}, 1});
    {
        // Each hostile shape between two descriptions of its own: the shape shows as its bounds say,
        // the others stay rich.
        static const std::vector<velmora::test::MarkupShape> shapes = velmora::test::hostileMarkup();
        for (const auto& shape : shapes) {
            const RichText::Rebuilt rebuilt = RichText::rebuild(note(1, fromStd(shape.markup)));
            // Cut past the length, the runs or the lines of plain text.
            const bool cut = !rebuilt.rich() && RichText::cutPlainText(rebuilt.plain) != rebuilt.plain;
            cases.push_back({shape.what.c_str(), {note(0, small), note(1, fromStd(shape.markup)), note(2, small)}, 3,
                             rebuilt.rich() ? 0 : 1, cut});
        }
    }
    cases.push_back({"a 9.6 K note of 100 list items", {note(0, fromStd(velmora::test::listMarkup(100)))}, 1});
    cases.push_back({"30 versions of 1-3 KB", versions(30), 30});
    cases.push_back({"60 versions of 1-3 KB", versions(60), 60});
    cases.push_back({"one 41.5 K changelog", {note(0, fromStd(velmora::test::changelogMarkup(41500)))}, 1});
    cases.push_back({"a 200 KB changelog", {note(0, changelog)}, 1});
    cases.push_back({"a changelog past the length as a whole between two small notes",
                     {note(0, small), note(1, changelog), note(2, changelog), note(3, small)}, 4, 1});
    {
        const QString cells = fromStd(velmora::test::tablesOfCells(600, 1));
        cases.push_back({"a table past the grid as a whole", {note(0, cells), note(1, cells), note(2, small)}, 3, 1});
    }
    {
        QStringList whole;
        for (int i = 0; i < 300; ++i) whole << note(i, fromStd(velmora::test::changelogMarkup(13000)));
        // The first ones rich, then plain as far as the bound of plain text reaches; the rest left out.
        cases.push_back({"3.9 MB of notes", whole, -1, -1, true});
    }
    {
        // What follows a description cut is shown when it fits.
        cases.push_back({"a description cut between two small ones",
                         {note(0, small), note(1, QStringLiteral("<b>").repeated(40) + fromStd(velmora::test::alternatingScripts(
                                                                                            2 * RichText::maxScriptRuns))),
                          note(2, small)},
                         3, 1, true});
    }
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
        // The offer's first frame: the first paint of any of its widgets.
        QElapsedTimer clock;
        qint64 firstFrame = -1;
        FirstPaint painted([&](QWidget* widget) {
            if (firstFrame < 0 && widget->window()->objectName() == QLatin1String("UpdateView"))
                firstFrame = clock.elapsed();
        });
        clock.start();
        manager->check();
        ASSERT_TRUE(waitFor([&] { return firstFrame >= 0; }));
        std::printf("[ release notes ] %-50s %8lld characters in %3lld descriptions: first frame of the offer after %lld ms\n",
                    c.label, static_cast<long long>(c.descriptions.join(QString()).size()),
                    static_cast<long long>(c.descriptions.size()), static_cast<long long>(firstFrame));
        UpdateView* offer = controller->updateView();
        ASSERT_NE(offer, nullptr);
        const auto* notes = child<QTextBrowser>(offer, "releaseNotes");
        const QString shown = notes->toPlainText();
        int markers = 0;
        while (markers < c.descriptions.size() && shown.contains(QStringLiteral("note-%1\n").arg(markers))) ++markers;
        for (int i = markers; i < c.descriptions.size(); ++i)
            EXPECT_FALSE(shown.contains(QStringLiteral("note-%1\n").arg(i))) << i;
        if (c.shown >= 0) {
            EXPECT_EQ(markers, c.shown);
        } else {
            EXPECT_GT(markers, 1);
            EXPECT_LT(markers, c.descriptions.size());
        }
        EXPECT_TRUE(notes->isVisible());
        EXPECT_TRUE(child<QLabel>(offer, "releaseNotesLabel")->isVisible());
        // The rich descriptions keep their lists and links.
        EXPECT_FALSE(notes->document()->findChildren<QTextList*>().isEmpty());
        EXPECT_EQ(notes->document()->toHtml().contains(QStringLiteral("<a href=\"https://example.test/")),
                  c.descriptions.join(QString()).contains(QStringLiteral("<a href=\"https://example.test/")));
        EXPECT_EQ(shown.contains(QStringLiteral("\u2026")), c.cut);
        const auto each = capture.withPrefix("release notes of 2.1: description ");
        if (c.plainDescriptions >= 0)
            EXPECT_EQ(each.size(), std::size_t(c.plainDescriptions));
        else
            EXPECT_GT(each.size(), 1u);
        EXPECT_EQ(capture.withPrefix("release notes of 2.1: the plain text of description ").size(), c.cut ? 1u : 0u);
        EXPECT_EQ(capture.withPrefix("release notes of 2.1: ").size() > each.size() + (c.cut ? 1u : 0u), c.shown < 0);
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
        {"met", QStringLiteral("1.0"), true, true},
        {"above the running system", QStringLiteral("999.1"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoftwareUpdate::Patch patch;
        patch.version = QStringLiteral("2.1.0");
        patch.descriptions = {QStringLiteral("<p>Faster</p>"), QStringLiteral("<p>Smaller</p>")};
        patch.minimumSystemVersion = c.minimum;
        UpdateView view(QStringLiteral("App"), QStringLiteral("2.0.0"), patch);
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
        {"a web link", QStringLiteral("https://example.test/notes?cc=a@example.test&attach=x"), QStringLiteral("https"),
         QStringLiteral("/notes"), {{"cc", "a@example.test"}, {"attach", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoftwareUpdate::Patch patch;
        patch.version = QStringLiteral("2.1.0");
        patch.descriptions = {QStringLiteral("<p>Questions? <a href=\"%1\">Write to us</a></p>").arg(c.href.toHtmlEscaped())};
        UpdateView view(QStringLiteral("App"), QStringLiteral("2.0.0"), patch);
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
        EXPECT_EQ(opened.path(QUrl::FullyDecoded), c.address);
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
