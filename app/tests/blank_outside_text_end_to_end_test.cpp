// The real program on a screen of its own (Xvfb), given outside texts with nothing in them to lay
// out: an update whose newest item has no release notes (no description at all, an empty one),
// whose package cannot be fetched (the failure's reason is empty); a message whose title and text
// hold no visible character (blanks, line breaks, a zero-width space); a news story whose slides
// have no caption (a button without text, no button). The program lives through each and shows it:
// the offer, the failure box, the toast, and each slide once the control panel is opened and the
// story clicked with the pointer. What shows is read through the probe loaded into the program
// (update_dialog_probe.cpp); the clicks go to the display. With SCREENSHOTS naming a folder, the
// screen with the toast and with each slide is saved there.
#include "installed_application.h"

#include "child_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Blank {
    const char* what;
    const char* description;  // the item's description element, or none
    const char* title;        // the message's
    const char* text;
};

const Blank runs[] = {
    {"notes and message absent or blank", "", "  ", "<br> <br/>"},
    {"notes empty, a message of no visible character", "<description></description>", "<br>", "\u200b \n"},
};

struct Session {
    const Blank* blank;
    std::unique_ptr<app_test::XvfbDisplay> display;
    std::unique_ptr<app_test::ApplicationHome> home;
    std::unique_ptr<base_test::ChildProcess> app;
};

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Whether the program still runs, after waiting up to `ms` for its end (this process runs no event
// loop: a process's end is seen only while waiting for it).
bool runsAfter(Session& run, int ms) {
    return !run.app->process().waitForFinished(ms) && run.app->process().state() == QProcess::Running;
}

// The probe's last line of the kind, empty while none came; waits for one up to `ms` while the
// program runs.
QString waitForLine(Session& run, const QString& kind, int ms) {
    QDeadlineTimer deadline(ms);
    const qint64 pid = run.app->process().processId();
    QStringList lines;
    while ((lines = run.home->reportedBy(pid, kind)).isEmpty() && !deadline.hasExpired() && runsAfter(run, 100)) {
    }
    return lines.isEmpty() ? QString() : lines.last();
}

std::string whatHappened(const Session& run) {
    return "the probe saw:\n" + run.home->report().join(u'\n').toStdString() + "\nthe log:\n" +
           run.home->logs().right(3000).toStdString();
}

// A story of two slides: the first's button has no text, the second has no button.
QByteArray newsFeed() {
    const QJsonArray buttons{QJsonObject{{"type", "app-button"}, {"url", "https://example.test/offer"}, {"text", ""}}};
    const QJsonObject story{{"title", "Story"},
                            {"preview_image_48x48", "https://example.test/preview.png"},
                            {"timestamp", 1700000000000.0},
                            {"id", "{00000000-0000-4000-8000-0000000000b1}"},
                            {"slides", QJsonArray{QJsonObject{{"background", "https://example.test/1.png"}, {"items", buttons}},
                                                  QJsonObject{{"background", "https://example.test/2.png"}}}}};
    return QJsonDocument(QJsonObject{{"news", QJsonArray{story}}}).toJson();
}

void start(Session& run) {
    const QString folder = run.home->path();
    // The package lies on a port nothing listens to: its download fails at once, without a reason.
    const QString appcast =
        QStringLiteral(R"(<rss xmlns:sparkle="x"><channel><item><title>Zelto Image Compressor 99.0</title>%1)"
                       R"(<sparkle:version>99.0.0.0100</sparkle:version>)"
                       R"(<enclosure url="https://127.0.0.1:1/package.zip" md5="%2"/></item></channel></rss>)")
            .arg(QString::fromUtf8(run.blank->description), QString(32, u'0'));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/appcast.xml"), appcast.toUtf8()));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/messages.xml"),
                          app_test::messageFeed(QString::fromUtf8(run.blank->title), QString::fromUtf8(run.blank->text),
                                                QStringLiteral("Open"))));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/news.json"), newsFeed()));
    run.home->setSetting(QStringLiteral("Agreement/eula_v1"), true);
    run.home->setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);
    run.display = std::make_unique<app_test::XvfbDisplay>();
    ASSERT_FALSE(run.display->name().isEmpty()) << "Xvfb did not start (scripts/install-deps.sh test installs it)";
    QProcessEnvironment environment = run.home->environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), run.display->name());
    run.app = std::make_unique<base_test::ChildProcess>(
        app_test::buildProgram(),
        QStringList{QStringLiteral("--appcast"), folder + QStringLiteral("/appcast.xml"), QStringLiteral("--messages"),
                    folder + QStringLiteral("/messages.xml"), QStringLiteral("--news"), folder + QStringLiteral("/news.json")},
        environment);
    ASSERT_TRUE(run.app->process().waitForStarted());
}

void screenshot(const Session& run, const QString& name) {
    const QString folder = qEnvironmentVariable("SCREENSHOTS");
    if (folder.isEmpty()) return;
    app_test::onDisplay(*run.display, QStringLiteral("import"),
                        {QStringLiteral("-window"), QStringLiteral("root"),
                         folder + QStringLiteral("/blank-%1-%2.png").arg(run.blank == &runs[0] ? 1 : 2).arg(name)});
}

// A click of the pointer at a point of the main window, given as "<x> <y>".
void click(const Session& run, const QString& window, const QString& point) {
    app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove"), QStringLiteral("--window"), window, point.section(u' ', 0, 0),
                         point.section(u' ', 1, 1), QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("click"),
                         QStringLiteral("1")});
}

TEST(BlankOutsideTextEndToEnd, TheProgramLivesAndShowsEachView) {
    std::vector<Session> sessions;
    for (const Blank& blank : runs) {
        Session run{&blank, {}, std::make_unique<app_test::ApplicationHome>(), {}};
        ASSERT_TRUE(run.home->isValid());
        ASSERT_NO_FATAL_FAILURE(start(run));
        sessions.push_back(std::move(run));
    }
    for (Session& run : sessions) {
        SCOPED_TRACE(run.blank->what);
        // The first check of updates comes 10 s after the start; the probe answers the offer with
        // Return (install), and the download fails.
        const QString offer = waitForLine(run, QStringLiteral("offer"), 180000);
        ASSERT_FALSE(offer.isEmpty()) << "no offer; " << whatHappened(run);
        const QString box = waitForLine(run, QStringLiteral("box"), 180000);
        ASSERT_FALSE(box.isEmpty()) << "no failure box; " << whatHappened(run);
        EXPECT_TRUE(box.startsWith(QLatin1String("Can't automatically update application! | "))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QLatin1String("update download failed"))) << box.toStdString();

        // The first fetch of messages comes 30 s after the start. The toast may have shown and gone
        // again while the offer and the box were waited for: any toast shown counts.
        QString toast;
        {
            QDeadlineTimer deadline(180000);
            const qint64 pid = run.app->process().processId();
            const auto shown = [&run, pid, &toast] {
                for (const QString& line : run.home->reportedBy(pid, QStringLiteral("toast")))
                    if (line != QLatin1String("none")) toast = line;
                return !toast.isEmpty();
            };
            while (!shown() && !deadline.hasExpired() && runsAfter(run, 100)) {
            }
        }
        ASSERT_FALSE(toast.isEmpty()) << "no toast; " << whatHappened(run);
        screenshot(run, QStringLiteral("toast"));

        // The story's slides, through the control panel.
        const QString window = app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^Zelto Image Compressor$")})
                                   .section(u'\n', 0, 0);
        ASSERT_FALSE(window.isEmpty()) << "xdotool found no main window (scripts/install-deps.sh test installs it)";
        const QString panel = waitForLine(run, QStringLiteral("opener"), 60000);
        ASSERT_FALSE(panel.isEmpty()) << "no control panel button; " << whatHappened(run);
        QString story;
        // A click that came while the window was still busy is made again, as a user would.
        for (int attempt = 0; attempt < 3 && story.isEmpty(); ++attempt) {
            click(run, window, panel);
            story = waitForLine(run, QStringLiteral("story"), 20000);
        }
        ASSERT_FALSE(story.isEmpty()) << "the control panel shows no story; " << whatHappened(run);
        QString slide;
        for (int attempt = 0; attempt < 3 && slide.isEmpty(); ++attempt) {
            click(run, window, story);
            slide = waitForLine(run, QStringLiteral("slide"), 20000);
        }
        EXPECT_EQ(slide, QStringLiteral("0 2")) << whatHappened(run);
        // Once the story view has faded in.
        runsAfter(run, 1000);
        screenshot(run, QStringLiteral("slide-1"));
        // A slide whose picture cannot be shown moves on after its time.
        QDeadlineTimer deadline(60000);
        while (slide != QLatin1String("1 2") && !deadline.hasExpired() && runsAfter(run, 100))
            slide = waitForLine(run, QStringLiteral("slide"), 1000);
        EXPECT_EQ(slide, QStringLiteral("1 2")) << whatHappened(run);
        screenshot(run, QStringLiteral("slide-2"));
        EXPECT_TRUE(runsAfter(run, 500)) << "the program ended; " << whatHappened(run);
    }
    for (Session& run : sessions) {
        run.app->kill();
        run.home->endReportedProcesses();
    }
}

}  // namespace
