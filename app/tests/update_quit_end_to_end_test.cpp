// The real program on a screen of its own (Xvfb), with each renderer (its own choice and OpenGL, the
// two side by side), quits whatever update window is up, and a start after it shows its window: a
// table of what is up, {"Checking for update..." on a feed that answers over half an hour,
// "Downloading update..." of a package served at 100 kB/s, the download of an offer a scheduled
// check came due under}, by the way the user quits, {File > Quit (its shortcut, Ctrl+Q, pressed on
// the display), the main window's close button (the window manager's request to close it, sent to
// the window as a window manager sends it)}. The progress window refuses to close (Escape asks to
// cancel), and a window that refused stopped the quit: the main window went and the process stayed,
// and every later start handed its command line over to it and ended without a window.
//
// The feeds and the package come from nginx on 127.0.0.1. A check the user asks for goes through
// the action the menu item Tools > Check For Updates triggers, triggered by the probe loaded into
// the program (update_dialog_probe.cpp), which also answers the offer and reports the progress
// window's title; the scheduled check under the offer is the controller's own 3-hour timer, brought
// due by the probe putting the clock of the program's main thread forward by 3 hours. The first
// scheduled check comes 10 s after the start; each row waits for it. With SCREENSHOTS naming a
// folder, the screen before each quit is saved there.
#include "installed_application.h"
#include "window_on_display.h"

#include "child_process.h"
#include "nginx_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Renderer {
    const char* name;
    const char* graphicsApi;  // QSG_RHI_BACKEND, or none: the program's choice
};

const Renderer renderers[] = {{"default", nullptr}, {"opengl", "opengl"}};

enum class Shown { Checking, Downloading, ScheduledCheckUnderTheOffer };
enum class Quit { FileQuit, CloseButton };

const char* name(Shown shown) {
    switch (shown) {
    case Shown::Checking: return "\"Checking for update...\" on a slow feed";
    case Shown::Downloading: return "\"Downloading update...\" of a slow package";
    case Shown::ScheduledCheckUnderTheOffer: return "the download of an offer a scheduled check came due under";
    }
    return "";
}

const char* name(Quit quit) { return quit == Quit::FileQuit ? "File > Quit" : "the main window's close button"; }

const QString mainWindowName = QStringLiteral("^Zelto Image Compressor$");

// The feeds: one that offers nothing; one that offers version 99 with the package; the same, made
// over 3 MB long by a comment, which the feeds' rate of 2 kB/s brings in over 25 minutes.
const QByteArray noUpdate = "<rss><channel><item><sparkle:version>1.0</sparkle:version></item></channel></rss>";

QByteArray update(const QString& base) {
    return QStringLiteral(R"(<rss xmlns:sparkle="x"><channel><item><title>Zelto Image Compressor 99.0</title>)"
                          R"(<description>The new version.</description><sparkle:version>99.0.0.0100</sparkle:version>)"
                          R"(<enclosure url="%1/package.zip" md5="%2"/></item></channel></rss>)")
        .arg(base, QString(32, u'0'))
        .toUtf8();
}

QByteArray slowUpdate(const QString& base) { return update(base) + "<!--" + QByteArray(3000000, 'x') + "-->"; }

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The request a window manager sends to a window whose close button was clicked.
bool sendCloseRequest(const QString& display, quint32 window) {
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    bool sent = event.type != XCB_ATOM_NONE && event.data.data32[0] != XCB_ATOM_NONE;
    if (sent) {
        // Waited for: the server has taken the request before the connection ends.
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event)));
        if (error) std::fprintf(stderr, "the close request to window %u failed: X error %d\n", window, error->error_code);
        sent = !error;
        std::free(error);
    }
    xcb_disconnect(connection);
    return sent;
}

struct Session {
    const Renderer* renderer;
    std::unique_ptr<app_test::ApplicationHome> home;
    std::unique_ptr<app_test::XvfbDisplay> display;
    std::unique_ptr<base_test::ChildProcess> app;
    QString feed;    // the file nginx serves as the session's feed
    QString asked;   // the probe triggers the user's check once this file exists
    QString answer;  // the probe answers the offer once this file exists
    qint64 quitAfterMs = -1;
    QString quitWindow;  // the main window's X window, which the quit was sent to

    qint64 pid() { return app->process().processId(); }
    bool runsAfter(int ms) { return app_test::runsAfter(*app, ms); }
    std::string saw() const {
        return (QStringLiteral("the probe saw:\n") + home->report().join(u'\n') + QStringLiteral("\nthe log:\n") +
                home->logs().right(4000))
            .toStdString();
    }
};

// Waits, while the program runs, until `done` holds; false when it did not within the time.
bool waitWhileRunning(Session& run, int ms, const std::function<bool()>& done) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired() || !run.runsAfter(100)) return done();
    }
    return true;
}

bool logged(Session& run, const char* text) { return run.home->logs().contains(QLatin1String(text)); }
qsizetype timesLogged(Session& run, const char* text) { return run.home->logs().count(QLatin1String(text)); }

bool reportedLine(Session& run, const QString& line) {
    const qint64 pid = run.pid();
    for (const auto& [from, what] : run.home->reportLines())
        if (from == pid && what == line) return true;
    return false;
}

QString mainWindow(Session& run) {
    return app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), mainWindowName})
        .section(u'\n', 0, 0);
}

// The windows shown on the session's display, each with its name.
std::string shownWindows(Session& run) {
    std::string shown;
    const QString windows = app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")});
    for (const QString& window : windows.split(u'\n', Qt::SkipEmptyParts))
        shown += "\n  " + window.toStdString() + " \"" +
                 app_test::onDisplay(*run.display, QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}).toStdString() + "\"";
    return shown;
}

TEST(UpdateQuitEndToEnd, QuitEndsTheProgramWhateverUpdateWindowIsUpAndTheNextStartShowsItsWindow) {
    // Feeds at 2 kB/s: one that offers nothing or an update comes whole at once, the long one takes
    // over 25 minutes. The package (64 MB, its bytes never looked at) takes over 10 minutes.
    velmora::test::NginxServer nginx("location /feeds/ { limit_rate 2k; }\nlocation /package.zip { limit_rate 100k; }");
    const QString root = QString::fromStdString(nginx.root().string());
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(nginx.port());
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/feeds")));
    {
        QFile package(root + QStringLiteral("/package.zip"));
        ASSERT_TRUE(package.open(QIODevice::WriteOnly) && package.resize(64 * 1000 * 1000));
    }
    const QString screenshots = qEnvironmentVariable("SCREENSHOTS");

    int row = 0;
    for (const Shown shown : {Shown::Checking, Shown::Downloading, Shown::ScheduledCheckUnderTheOffer})
        for (const Quit quit : {Quit::FileQuit, Quit::CloseButton}) {
            ++row;
            SCOPED_TRACE(std::string(name(shown)) + ", quit with " + name(quit));
            std::vector<Session> runs;
            for (const Renderer& renderer : renderers) {
                Session run{&renderer, std::make_unique<app_test::ApplicationHome>(), {}, {}, {}, {}, {}, -1, {}};
                ASSERT_TRUE(run.home->isValid());
                run.home->setSetting(QStringLiteral("Agreement/eula_v1"), true);
                // The offer of the download row comes from the first scheduled check: updates are
                // offered, not installed by themselves. The other rows keep the default (on).
                if (shown == Shown::Downloading) run.home->setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);
                const QString feedName = QStringLiteral("/feeds/%1-%2.xml").arg(row).arg(QString::fromLatin1(renderer.name));
                run.feed = root + feedName;
                run.asked = run.home->path() + QStringLiteral("/ask-check");
                run.answer = run.home->path() + QStringLiteral("/answer-offer");
                ASSERT_TRUE(writeFile(run.feed, shown == Shown::Downloading ? update(base) : noUpdate));
                QProcessEnvironment extra;
                extra.insert(QStringLiteral("UPDATE_PROBE_CHECK"), run.asked);
                if (shown == Shown::ScheduledCheckUnderTheOffer) {
                    extra.insert(QStringLiteral("UPDATE_PROBE_ANSWER"), run.answer);
                    extra.insert(QStringLiteral("UPDATE_PROBE_ADVANCE"), QString::number(3 * 3600));
                }
                ASSERT_NO_FATAL_FAILURE(app_test::startWithWindow(*run.home, renderer.graphicsApi,
                                                                  {QStringLiteral("--appcast"), base + feedName},
                                                                  run.display, run.app, extra));
                runs.push_back(std::move(run));
            }

            // The first scheduled check, 10 s after the start, has answered.
            for (Session& run : runs) {
                SCOPED_TRACE(run.renderer->name);
                const char* answer = shown == Shown::Downloading ? "update to 99.0.0.0100 version available" : "no update available";
                ASSERT_TRUE(waitWhileRunning(run, 150000, [&] { return logged(run, answer); }))
                    << "the first scheduled check did not answer; " << run.saw();
            }
            // The window the row quits over.
            for (Session& run : runs) {
                SCOPED_TRACE(run.renderer->name);
                if (shown != Shown::Downloading) {
                    ASSERT_TRUE(writeFile(run.feed, shown == Shown::Checking ? slowUpdate(base) : update(base)));
                    ASSERT_TRUE(writeFile(run.asked, "now"));
                    ASSERT_TRUE(waitWhileRunning(run, 60000, [&] { return reportedLine(run, QStringLiteral("asked check 1")); }))
                        << run.saw();
                }
                if (shown == Shown::ScheduledCheckUnderTheOffer) {
                    // The offer of the user's check is up when the 3-hour check comes due.
                    ASSERT_TRUE(waitWhileRunning(run, 120000, [&] {
                        return reportedLine(run, QStringLiteral("advanced 10800")) &&
                               logged(run, "scheduled check held back: an offer is up");
                    })) << "the scheduled check under the offer was not held back; "
                        << run.saw();
                    ASSERT_TRUE(writeFile(run.answer, "install"));
                }
                // A download shows its own progress: the bar moves and the sizes show.
                const QString progress = shown == Shown::Checking ? QStringLiteral("progress Checking for update...")
                                                                  : QStringLiteral("progress Downloading update... with sizes");
                ASSERT_TRUE(waitWhileRunning(run, 120000, [&] { return reportedLine(run, progress); })) << run.saw();
                // The step is under way, and its slow peer keeps it so: the check's feed is not
                // read yet (the first check's was), the package not whole.
                if (shown == Shown::Checking) {
                    EXPECT_EQ(timesLogged(run, "parsing"), 1) << run.saw();
                } else {
                    EXPECT_TRUE(logged(run, "downloading")) << run.saw();
                    EXPECT_FALSE(logged(run, "downloaded hash")) << run.saw();
                }
                if (!screenshots.isEmpty())
                    app_test::onDisplay(*run.display, QStringLiteral("import"),
                                        {QStringLiteral("-window"), QStringLiteral("root"),
                                         screenshots + QStringLiteral("/update-quit-%1-%2.png").arg(row).arg(QString::fromLatin1(run.renderer->name))});
            }

            // Quit, with each program's time to its end.
            std::vector<QElapsedTimer> since(runs.size());
            for (std::size_t i = 0; i < runs.size(); ++i) {
                Session& run = runs[i];
                SCOPED_TRACE(run.renderer->name);
                const QString window = mainWindow(run);
                ASSERT_FALSE(window.isEmpty()) << "xdotool found no main window (scripts/install-deps.sh test installs it)";
                run.quitWindow = window;
                if (quit == Quit::FileQuit) {
                    app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                                         QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+q")});
                } else {
                    ASSERT_TRUE(sendCloseRequest(run.display->name(), window.toUInt()));
                }
                since[i].start();
            }
            // A program that does not end is said once its deadline has passed: room for a busy
            // machine, where an idle one ends in about a second.
            constexpr int deadlineMs = 60000;
            QDeadlineTimer deadline(deadlineMs);
            for (bool waiting = true; waiting && !deadline.hasExpired();) {
                waiting = false;
                for (std::size_t i = 0; i < runs.size(); ++i) {
                    if (runs[i].quitAfterMs >= 0) continue;
                    if (runs[i].runsAfter(50)) {
                        waiting = true;
                    } else {
                        runs[i].quitAfterMs = since[i].elapsed();
                    }
                }
            }
            for (Session& run : runs) {
                SCOPED_TRACE(run.renderer->name);
                ASSERT_GE(run.quitAfterMs, 0) << "the program still runs " << deadlineMs / 1000 << " s after the quit to window "
                                              << run.quitWindow.toStdString() << "; the windows shown: " << shownWindows(run)
                                              << "; " << run.saw();
                std::printf("%s, quit with %s, %s renderer: the program ended %lld ms after the quit\n", name(shown),
                            name(quit), run.renderer->name, static_cast<long long>(run.quitAfterMs));
                EXPECT_EQ(run.app->process().exitStatus(), QProcess::NormalExit);
                EXPECT_EQ(run.app->process().exitCode(), 0);
                EXPECT_TRUE(logged(run, "application quits: the update step under way is canceled")) << run.saw();
            }

            // The next start is a first instance again: it shows its window.
            for (Session& run : runs) {
                SCOPED_TRACE(run.renderer->name);
                ASSERT_TRUE(writeFile(run.feed, noUpdate));
                const qint64 before = run.pid();
                ASSERT_NO_FATAL_FAILURE(app_test::startWithWindow(*run.home, run.renderer->graphicsApi,
                                                                  {QStringLiteral("--appcast"), base + run.feed.mid(root.size())},
                                                                  run.display, run.app));
                EXPECT_NE(run.pid(), before);
                EXPECT_EQ(run.home->reportedBy(run.pid(), QStringLiteral("instance")), QStringList{"free"});
                run.app->kill();
                run.home->endReportedProcesses();
            }
        }
}

}  // namespace
