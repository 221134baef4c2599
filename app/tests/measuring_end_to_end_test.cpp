// The real program on a screen of its own (Xvfb) with its process that measures outside text (the
// program started again, a child of it) made to fail as a machine makes it fail, while a message of
// an ordinary 15-item list is delivered (the first fetch of messages comes 30 s after the start):
// - killed before it is ready (the kernel's first choice where memory runs short): the message
//   shows as its excerpt, nothing is kept beside its row, and it is measured again after a pause:
//   it turns whole in place, and after a restart its row shows whole in the control panel;
// - stopped (SIGSTOP) as soon as it runs: the message's toast still comes, with the excerpts,
//   within the few seconds a message waits, long before the measuring's deadline, and a
//   notification of the program's own pushed meanwhile shows without waiting for it.
// Then the worker the measuring process forks, acted on in its first trial (the probe holds it there
// once it has said the trial began), of an ordinary long message and of the offer of an update of
// 120 versions (the first check of updates comes 10 s after the start), each row beside the others:
// killed (SIGKILL, as the kernel's out-of-memory killer ends it), held 65 s and let go (SIGSTOP, then
// SIGCONT: its own alarm ends it), ended (SIGTERM). Nothing is kept of it: the view shows its
// excerpts, turns rich in place within seconds of the working run after it, and shows rich after a
// restart. And offers of 30 ordinary versions beside fields of 256 Ki Hangul syllables (the oldest
// description, two descriptions, the banner's minimum system version and the newest description):
// each costly field gives way alone, and the 30 show rich.
// The measuring process is found by its command line among the program's children. What shows is
// read through the probe loaded into the program (update_dialog_probe.cpp); the click that opens the
// control panel goes to the display. With SCREENSHOTS naming a folder, the screens are saved there.
#include "installed_application.h"
#include "window_on_display.h"

#include "child_process.h"
#include "hostile_markup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Session {
    std::unique_ptr<app_test::XvfbDisplay> display;
    std::unique_ptr<base_test::ChildProcess> app;
};

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool runsAfter(Session& run, int ms) { return app_test::runsAfter(*run.app, ms); }

// The measuring process of the program: its child started with the argument that makes it one.
qint64 measuringChild(qint64 program) {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold blanks, the fields after it do not.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2 || fields[1].toLongLong() != program) continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly) && command.readAll().contains("--lay-out-outside-text")) return pid;
    }
    return 0;
}

// The probe's lines of a kind that the program wrote, waiting up to `ms` for `enough` of them.
QStringList waitForLines(Session& run, const app_test::ApplicationHome& home, const QString& kind, int ms,
                         const std::function<bool(const QStringList&)>& enough) {
    QDeadlineTimer deadline(ms);
    const qint64 pid = run.app->process().processId();
    QStringList lines;
    while (!enough(lines = home.reportedBy(pid, kind)) && !deadline.hasExpired() && runsAfter(run, 50)) {
    }
    return lines;
}

bool any(const QStringList& lines) { return !lines.isEmpty(); }

// The program of `home` started with `arguments` on a display of its own until it shows its main
// window; `probe` names the probe's variables to set (each to its value).
void start(Session& run, const app_test::ApplicationHome& home, const QStringList& arguments,
           const QList<std::pair<QString, QString>>& probe = {}) {
    QProcessEnvironment extra;
    for (const auto& [name, value] : probe) extra.insert(name, value);
    app_test::startWithWindow(home, nullptr, arguments, run.display, run.app, extra);
}

// Waits for the program's measuring process, up to the first fetch of messages and well beyond;
// `act` is given it as soon as it is seen.
qint64 catchMeasuringChild(Session& run, const std::function<void(qint64)>& act) {
    QDeadlineTimer deadline(180000);
    while (!deadline.hasExpired() && runsAfter(run, 2)) {
        if (const qint64 child = measuringChild(run.app->process().processId())) {
            act(child);
            return child;
        }
    }
    return 0;
}

void screenshot(const Session& run, const QString& name) {
    const QString folder = qEnvironmentVariable("SCREENSHOTS");
    if (folder.isEmpty()) return;
    app_test::onDisplay(*run.display, QStringLiteral("import"),
                        {QStringLiteral("-window"), QStringLiteral("root"), folder + QStringLiteral("/measuring-%1.png").arg(name)});
}

// The text's length in a "notification <title> <text>" line of the probe.
qint64 textLength(const QString& line) { return line.section(u' ', 1, 1).toLongLong(); }

// The control panel opened by a click on its button, until the notification it shows holds what
// `whole` wants of its lines: those lines.
QStringList panelShows(Session& run, const app_test::ApplicationHome& home, const std::function<bool(const QStringList&)>& whole) {
    const QStringList panel = waitForLines(run, home, QStringLiteral("opener"), 120000, any);
    if (panel.isEmpty()) {
        ADD_FAILURE() << "no control panel button";
        return {};
    }
    const QString window = app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                QStringLiteral("^Zelto Image Compressor$")})
                               .section(u'\n', 0, 0);
    if (window.isEmpty()) {
        ADD_FAILURE() << "xdotool found no main window (scripts/install-deps.sh test installs it)";
        return {};
    }
    QStringList shown;
    // A click that came while the window was still busy is made again, as a user would.
    for (int attempt = 0; attempt < 3 && !whole(shown); ++attempt) {
        app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), QStringLiteral("--window"), window, panel.last().section(u' ', 0, 0),
                             panel.last().section(u' ', 1, 1), QStringLiteral("sleep"), QStringLiteral("0.3"),
                             QStringLiteral("click"), QStringLiteral("1")});
        shown = waitForLines(run, home, QStringLiteral("notification"), 40000, whole);
    }
    return shown;
}

// Rows that share nothing run side by side, each on a thread of its own.
void sideBySide(const std::vector<std::function<void()>>& rows) {
    std::vector<std::thread> threads;
    threads.reserve(rows.size());
    for (const auto& row : rows) threads.emplace_back(row);
    for (std::thread& thread : threads) thread.join();
}

struct MeasuringEndToEnd : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        messages = home.path() + QStringLiteral("/messages.xml");
        ASSERT_TRUE(writeFile(messages, app_test::messageFeed(QStringLiteral("What is new"),
                                                              QString::fromStdString(velmora::test::listMarkup(15)),
                                                              QStringLiteral("Open"))));
        home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
    }
    void TearDown() override { home.endReportedProcesses(); }

    // The lines of the log that say the message's text was shown as its excerpt.
    qsizetype excerptLines() const {
        return home.logs().count(QStringLiteral("message \"notes\": its text shown as its excerpt"));
    }

    app_test::ApplicationHome home;
    QString messages;
};

TEST_F(MeasuringEndToEnd, AMeasuringProcessKilledBeforeItIsReadyKeepsNothing) {
    qint64 toast = 0;
    {
        Session run;
        ASSERT_NO_FATAL_FAILURE(start(run, home, {QStringLiteral("--messages"), messages}));
        const qint64 child = catchMeasuringChild(run, [](qint64 pid) { ::kill(pid_t(pid), SIGKILL); });
        ASSERT_NE(child, 0) << "the program started no measuring process; the log:\n" << home.logs().right(3000).toStdString();
        const QStringList shown = waitForLines(run, home, QStringLiteral("notification"), 120000, any);
        ASSERT_FALSE(shown.isEmpty()) << "the message was not shown; the log:\n" << home.logs().right(3000).toStdString();
        toast = textLength(shown.first());
        const QString logs = home.logs();
        EXPECT_TRUE(logs.contains(QStringLiteral("its text shown as its excerpt: the measuring process ended before it was ready")))
            << logs.right(3000).toStdString();
        EXPECT_TRUE(logs.contains(QStringLiteral("; measured again in 2 s"))) << logs.right(3000).toStdString();
        screenshot(run, QStringLiteral("killed-toast"));
        // Measured again after its pause, with a measuring process started for it: whole in place.
        const QStringList whole = waitForLines(run, home, QStringLiteral("notification"), 120000, [toast](const QStringList& lines) {
            return !lines.isEmpty() && textLength(lines.last()) > toast;
        });
        EXPECT_FALSE(whole.isEmpty() || textLength(whole.last()) <= toast)
            << "its excerpt showed " << toast << " characters; then: " << whole.join(QStringLiteral(", ")).toStdString()
            << "\nthe log:\n" << home.logs().right(3000).toStdString();
        run.app->kill();
    }
    const qsizetype before = excerptLines();
    EXPECT_GE(before, 1);

    // Started again: the row shows whole in the panel.
    Session run;
    ASSERT_NO_FATAL_FAILURE(start(run, home, {QStringLiteral("--messages"), messages}));
    const auto whole = [toast](const QStringList& lines) { return !lines.isEmpty() && textLength(lines.last()) > toast; };
    const QStringList shown = panelShows(run, home, whole);
    EXPECT_TRUE(whole(shown)) << "its excerpt showed " << toast << " characters; the panel showed: "
                              << shown.join(QStringLiteral(", ")).toStdString() << "\nthe log:\n"
                              << home.logs().right(3000).toStdString();
    EXPECT_EQ(excerptLines(), before) << "shown as its excerpt again";
    runsAfter(run, 1000);
    screenshot(run, QStringLiteral("killed-restart-panel"));
    run.app->kill();
}

TEST_F(MeasuringEndToEnd, AStoppedMeasuringProcessHoldsTheMessageAFewSecondsOnly) {
    Session run;
    ASSERT_NO_FATAL_FAILURE(start(run, home, {QStringLiteral("--messages"), messages},
                                  {{QStringLiteral("UPDATE_PROBE_PUSH"), home.path() + QStringLiteral("/push")}}));
    QElapsedTimer since;
    const qint64 child = catchMeasuringChild(run, [&since](qint64 pid) {
        ::kill(pid_t(pid), SIGSTOP);
        since.start();
    });
    ASSERT_NE(child, 0) << "the program started no measuring process; the log:\n" << home.logs().right(3000).toStdString();
    // The program's own notification, pushed meanwhile, waits for no measuring.
    ASSERT_TRUE(writeFile(home.path() + QStringLiteral("/push"), "Files compressed"));
    QElapsedTimer pushed;
    pushed.start();
    const auto titled = [](const QString& title) {
        return [title](const QStringList& lines) { return !lines.isEmpty() && lines.last().split(QStringLiteral(" | ")).contains(title); };
    };
    const QStringList own = waitForLines(run, home, QStringLiteral("titles"), 60000, titled(QStringLiteral("Files compressed")));
    const qint64 ownAfter = pushed.elapsed();
    screenshot(run, QStringLiteral("stopped-own-toast"));
    // The measuring's deadline is two minutes: a toast long before it came without it.
    const QStringList shown = waitForLines(run, home, QStringLiteral("titles"), 60000, titled(QStringLiteral("What is new")));
    const qint64 after = since.elapsed();
    ::kill(pid_t(child), SIGCONT);
    ASSERT_TRUE(titled(QStringLiteral("Files compressed"))(own))
        << "no toast of the program's own while the measuring process was stopped; the probe saw:\n"
        << home.reportedBy(run.app->process().processId(), QStringLiteral("titles")).join(u'\n').toStdString();
    ASSERT_TRUE(titled(QStringLiteral("What is new"))(shown)) << "no toast while the measuring process was stopped; the log:\n"
                                                              << home.logs().right(3000).toStdString();
    std::printf("the program's own toast came %lld ms after it was asked for, the message's toast %lld ms after its "
                "measuring process was stopped\n",
                static_cast<long long>(ownAfter), static_cast<long long>(after));
    EXPECT_TRUE(home.logs().contains(QStringLiteral("not measured within 3000 ms"))) << home.logs().right(3000).toStdString();
    runsAfter(run, 1000);
    screenshot(run, QStringLiteral("stopped-toast"));
    run.app->kill();
}

// --- The worker of the measuring process, acted on in a trial ---

// An ordinary long message: a 20 KB changelog, rich when left alone. Shown rich, its text holds
// more characters than an excerpt of it ever does.
const QString longMessage = QString::fromStdString(velmora::test::changelogMarkup(20000));
constexpr qint64 moreThanAnExcerpt = 5000;

// The offer of an update whose appcast holds these descriptions, newest first, each its own version;
// the newest carries `systemVersion` as its minimum system version. Its package lies where nothing
// answers.
QByteArray appcastOf(const QStringList& descriptions, const QString& systemVersion = QString()) {
    QByteArray items;
    for (qsizetype i = 0; i < descriptions.size(); ++i) {
        const QByteArray version = "99." + QByteArray::number(descriptions.size() - i);
        const QByteArray system = i == 0 && !systemVersion.isEmpty()
                                      ? " sparkle:minimumSystemVersion=\"" + systemVersion.toHtmlEscaped().toUtf8() + "\""
                                      : QByteArray();
        items += "<item><title>Version " + version + "</title><description><![CDATA[" + descriptions[i].toUtf8() +
                 "]]></description><sparkle:version>" + version + "</sparkle:version><enclosure url=\"https://127.0.0.1:1/app.zip\"" +
                 system + " md5=\"0123456789abcdef0123456789abcdef\"/></item>";
    }
    return "<rss xmlns:sparkle=\"x\"><channel>" + items + "</channel></rss>";
}

QStringList versionNotes(int count) {
    QStringList notes;
    for (const std::string& note : velmora::test::versionNotes(count)) notes << QString::fromStdString(note);
    return notes;
}

// The links each description holds: rich, the notes show them; in any other form, none.
QList<qint64> linksOf(const QStringList& descriptions) {
    QList<qint64> links;
    for (const QString& description : descriptions) links << description.count(QStringLiteral("<a "));
    return links;
}

// How many of the newest descriptions the notes' links say are rich: -1 when no count of the
// newest ones holds that many links.
int newestRich(const QList<qint64>& links, qint64 shown) {
    qint64 sum = 0;
    for (int i = 0; i <= links.size(); ++i) {
        if (sum == shown) return i;
        if (i < links.size()) sum += links[i];
    }
    return -1;
}

// The links of the offer's notes in an "offered <links> <characters>" line of the probe.
qint64 linksShown(const QString& line) { return line.section(u' ', 0, 0).toLongLong(); }

// 256 Ki Hangul syllables without a blank: a field that costs more than its view's time in any form.
QString hangul() {
    QString text;
    text.reserve(256 * 1024);
    for (int i = 0; i < 256 * 1024; ++i) text += QChar(char16_t(0xAC00 + (i * 7919) % 11172));
    return text;
}

struct WorkerRow {
    const char* what;
    bool offer;  // the offer of 120 versions, else the long message
    int signal;  // SIGKILL or SIGTERM; SIGSTOP: held 65 s, then let go (SIGCONT)
};

// How long the row held its worker stopped before letting it go.
constexpr int heldMs = 65000;

// One row: the program whose first trial's worker is held by the probe, acted on, and what shows
// then and after a restart.
void actOnTheWorker(const WorkerRow& row) {
    SCOPED_TRACE(row.what);
    app_test::ApplicationHome home;
    ASSERT_TRUE(home.isValid());
    struct End {
        const app_test::ApplicationHome& home;
        ~End() { home.endReportedProcesses(); }
    } end{home};
    home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
    home.setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);
    const QStringList notes = versionNotes(120);
    const QList<qint64> links = linksOf(notes);
    QStringList arguments;
    if (row.offer) {
        ASSERT_TRUE(writeFile(home.path() + QStringLiteral("/appcast.xml"), appcastOf(notes)));
        arguments = QStringList{QStringLiteral("--appcast"), home.path() + QStringLiteral("/appcast.xml")};
    } else {
        ASSERT_TRUE(writeFile(home.path() + QStringLiteral("/messages.xml"),
                              app_test::messageFeed(QStringLiteral("Notes"), longMessage, QStringLiteral("Open"))));
        arguments = QStringList{QStringLiteral("--messages"), home.path() + QStringLiteral("/messages.xml")};
    }
    const QList<std::pair<QString, QString>> probe{{QStringLiteral("UPDATE_PROBE_TRIALS"), QStringLiteral("1")},
                                                   {QStringLiteral("UPDATE_PROBE_HOLD_TRIAL"), home.path() + QStringLiteral("/held")},
                                                   {QStringLiteral("UPDATE_PROBE_KEEP_OFFER"), QStringLiteral("1")}};
    const QString kind = row.offer ? QStringLiteral("offered") : QStringLiteral("notification");
    const auto rich = [&row, &links](const QStringList& lines) {
        if (lines.isEmpty()) return false;
        return row.offer ? linksShown(lines.last()) > 0 && newestRich(links, linksShown(lines.last())) > 0
                         : textLength(lines.last()) > moreThanAnExcerpt;
    };
    const auto log = [&home] { return home.logs().right(4000).toStdString(); };
    qint64 richAfter = -1;
    int newest = 0;
    {
        Session run;
        ASSERT_NO_FATAL_FAILURE(start(run, home, arguments, probe));
        // Held in its first trial by the probe, once it has said the trial began.
        qint64 worker = 0;
        QDeadlineTimer deadline(180000);
        while (!worker && !deadline.hasExpired() && runsAfter(run, 5)) {
            for (const auto& [pid, what] : home.reportLines())
                if (what.startsWith(QStringLiteral("held "))) worker = pid;
        }
        ASSERT_NE(worker, 0) << "no worker of the measuring process began a trial; the log:\n" << log();
        QElapsedTimer since;
        since.start();
        if (row.signal == SIGSTOP) {
            // The view does not wait for it: it shows its excerpts meanwhile.
            const QStringList shown = waitForLines(run, home, kind, heldMs, any);
            EXPECT_FALSE(shown.isEmpty()) << "nothing shown while the worker was held; the log:\n" << log();
            EXPECT_FALSE(rich(shown)) << shown.join(QStringLiteral(", ")).toStdString();
            while (since.elapsed() < heldMs && runsAfter(run, 100)) {
            }
            ::kill(pid_t(worker), SIGCONT);
        } else {
            ::kill(pid_t(worker), row.signal);
            ::kill(pid_t(worker), SIGCONT);
        }
        // The working run: from the worker's end on.
        since.restart();
        ASSERT_TRUE(app_test::waitForProcessEnd(worker, 60000)) << "the worker lives on after it was let go";
        const QStringList shown = waitForLines(run, home, kind, 120000, rich);
        richAfter = since.elapsed();
        ASSERT_TRUE(rich(shown)) << "not rich after the worker ended; shown: " << shown.join(QStringLiteral(", ")).toStdString()
                                 << "\nthe log:\n" << log();
        if (row.offer) newest = newestRich(links, linksShown(shown.last()));
        // Shown rich in place: the view showed its excerpts first.
        EXPECT_FALSE(rich(shown.mid(0, 1))) << shown.join(QStringLiteral(", ")).toStdString();
        const QString logs = home.logs();
        EXPECT_TRUE(logs.contains(QStringLiteral("the worker of the measuring process ended in a trial"))) << log();
        EXPECT_TRUE(logs.contains(QStringLiteral("; measured again in 2 s"))) << log();
        EXPECT_FALSE(logs.contains(QStringLiteral("shown as its plain form"))) << log();
        screenshot(run, QStringLiteral("worker-%1-%2").arg(row.offer ? "offer" : "message").arg(row.signal));
        run.app->kill();
    }
    if (!row.offer) {
        // Nothing of the worker's end was kept: the forms kept beside the row are those measured after.
        app_test::StoredNotifications stored(home);
        EXPECT_EQ(stored.count(), 1);
        EXPECT_EQ(stored.measured(), 1);
    }
    // Started again: rich.
    Session run;
    ASSERT_NO_FATAL_FAILURE(start(run, home, arguments, probe));
    const QStringList shown = row.offer ? waitForLines(run, home, kind, 120000, rich) : panelShows(run, home, rich);
    EXPECT_TRUE(rich(shown)) << "not rich after a restart; shown: " << shown.join(QStringLiteral(", ")).toStdString()
                             << "\nthe log:\n" << log();
    std::printf("%s: rich %lld ms after the worker ended%s\n", row.what, static_cast<long long>(richAfter),
                row.offer ? qPrintable(QStringLiteral(", its newest %1 of 120 versions").arg(newest)) : "");
    run.app->kill();
}

TEST(MeasuringEndToEndWorker, AWorkerEndedInATrialDecidesNothing) {
    const WorkerRow rows[] = {
        {"the long message, its worker killed", false, SIGKILL},
        {"the long message, its worker held 65 s", false, SIGSTOP},
        {"the long message, its worker ended", false, SIGTERM},
        {"the offer of 120 versions, its worker killed", true, SIGKILL},
        {"the offer of 120 versions, its worker held 65 s", true, SIGSTOP},
        {"the offer of 120 versions, its worker ended", true, SIGTERM},
    };
    std::vector<std::function<void()>> runs;
    for (const WorkerRow& row : rows) runs.emplace_back([&row] { actOnTheWorker(row); });
    QElapsedTimer clock;
    clock.start();
    sideBySide(runs);
    std::printf("the rows took %lld s side by side\n", static_cast<long long>(clock.elapsed() / 1000));
}

// Offers of 30 ordinary versions beside costly fields, wherever they lie: the costly ones give way
// alone, each to its excerpt, and the 30 show rich.
TEST(MeasuringEndToEndWorker, ACostlyFieldGivesWayAlone) {
    struct Row {
        const char* what;
        QList<int> costlyAt;  // the descriptions of 256 Ki Hangul, among 30 ordinary ones
        bool costlyBanner;    // the newest version's minimum system version too
    };
    const Row rows[] = {
        {"the oldest description costly", {30}, false},
        {"two descriptions costly", {0, 16}, false},
        {"the banner and the newest description costly", {0}, true},
    };
    const QString costly = hangul();
    std::vector<std::function<void()>> runs;
    for (const Row& row : rows) {
        runs.emplace_back([&row, &costly] {
            SCOPED_TRACE(row.what);
            app_test::ApplicationHome home;
            ASSERT_TRUE(home.isValid());
            struct End {
                const app_test::ApplicationHome& home;
                ~End() { home.endReportedProcesses(); }
            } end{home};
            home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
            home.setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);
            QStringList descriptions = versionNotes(30);
            const qint64 links = [&descriptions] {
                qint64 sum = 0;
                for (const qint64 count : linksOf(descriptions)) sum += count;
                return sum;
            }();
            for (const int at : row.costlyAt) descriptions.insert(at, costly);
            const QString appcast = home.path() + QStringLiteral("/appcast.xml");
            ASSERT_TRUE(writeFile(appcast, appcastOf(descriptions, row.costlyBanner ? costly : QString())));
            Session run;
            ASSERT_NO_FATAL_FAILURE(start(run, home, {QStringLiteral("--appcast"), appcast},
                                          {{QStringLiteral("UPDATE_PROBE_KEEP_OFFER"), QStringLiteral("1")}}));
            const QStringList shown = waitForLines(run, home, QStringLiteral("offered"), 120000, [links](const QStringList& lines) {
                return !lines.isEmpty() && linksShown(lines.last()) == links;
            });
            ASSERT_FALSE(shown.isEmpty()) << "no offer; the log:\n" << home.logs().right(4000).toStdString();
            EXPECT_EQ(linksShown(shown.last()), links) << "the 30 ordinary versions hold " << links << " links; the log:\n"
                                                       << home.logs().right(4000).toStdString();
            // Each costly field said as its excerpt for what it cost (not as the excerpts shown while the
            // offer waited), and nothing else given way.
            const QString logs = home.logs();
            for (const int at : row.costlyAt)
                EXPECT_TRUE(logs.contains(
                    QStringLiteral("its description %1 of %2 shown as its excerpt: its ").arg(at + 1).arg(descriptions.size())))
                    << at << "\n" << logs.right(4000).toStdString();
            if (row.costlyBanner)
                EXPECT_TRUE(logs.contains(QStringLiteral("its minimum system version shown as its excerpt: its "))) << logs.right(4000).toStdString();
            EXPECT_FALSE(logs.contains(QStringLiteral("shown as their excerpts"))) << logs.right(4000).toStdString();
            screenshot(run, QStringLiteral("costly-%1").arg(row.costlyAt.size() + (row.costlyBanner ? 10 : 0)));
            run.app->kill();
        });
    }
    sideBySide(runs);
}

}  // namespace
