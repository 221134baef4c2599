// The real program on a screen of its own (Xvfb) with 200 kept notifications as an earlier version
// stored them (each measured at the start), its process that measures outside text made unable to
// start by the probe loaded into it (update_dialog_probe.cpp): ended with exit code 127 at each
// start, before it is ready (as when a library it needs is gone half-way through an update), or
// refused execution (as a program file that is not executable). Against the same rows with a
// working process, in the same run (the least of three starts of each, taken in turn): the window shows
// within 1.5 times that time; the process is started at most once a pause (2 s, then 10 s) and not
// once its tries are spent, while nothing is asked; the program and its children take under 5 s of
// processor time in the minute after the window shows; nothing is kept. And 10 such rows, shown as
// excerpts in the control panel by a start whose process fails, show rich at the next start with a
// working one. And a process that ends before it is ready at its first three starts, then works (as
// the kernel's out-of-memory killer ends it while memory runs short): past the long pause after its
// tries (shortened here), the message that comes is measured with one start, shown whole and kept.
// And with a working process, 20 rows of one text (a Japanese changelog of 80 K characters, within
// its view's time by less than half under OpenGL) keep one verdict among them, drawn as the program
// chooses and with OpenGL, whatever other work the machine does meanwhile: a form given way on a
// busy machine is kept nowhere (run it beside ../shared/tools/busy-machine.sh).
#include "installed_application.h"
#include "window_on_display.h"

#include "child_process.h"
#include "hostile_markup.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

struct Session {
    std::unique_ptr<app_test::XvfbDisplay> display;
    std::unique_ptr<base_test::ChildProcess> app;
    qint64 pid() const { return app->process().processId(); }
};

bool runsAfter(Session& run, int ms) { return app_test::runsAfter(*run.app, ms); }

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

qint64 ticksToMs(qint64 ticks) { return ticks * 1000 / ::sysconf(_SC_CLK_TCK); }

// How long the process has run, by the kernel's clock of its start.
qint64 runningMs(qint64 pid) {
    const QList<QByteArray> fields = app_test::statOf(pid);
    if (fields.size() < 20) return -1;
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 - ticksToMs(fields[19].toLongLong());
}

// The processor time of the program and its children, those it waited for and those that run.
qint64 processorMs(qint64 program) {
    const auto own = [](const QList<QByteArray>& fields) {
        return fields.size() < 15 ? 0 : fields[11].toLongLong() + fields[12].toLongLong() + fields[13].toLongLong() + fields[14].toLongLong();
    };
    qint64 ticks = own(app_test::statOf(program));
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == program) continue;
        const QList<QByteArray> fields = app_test::statOf(pid);
        if (fields.size() > 1 && fields[1].toLongLong() == program) ticks += own(fields);
    }
    return ticksToMs(ticks);
}

// When the program started its measuring process (the probe's monotonic milliseconds), as far as
// each start was let go.
QList<qint64> measuringStarts(const app_test::ApplicationHome& home, qint64 pid) {
    QList<qint64> starts;
    for (const QString& line : home.reportedBy(pid, QStringLiteral("measurer"))) starts.append(line.section(u' ', 1, 1).toLongLong());
    return starts;
}

// The text's length in a "notification <title> <text>" line of the probe.
qint64 textLength(const QString& line) { return line.section(u' ', 1, 1).toLongLong(); }

// The control panel opened with a click on its button (made again while it has not opened, as a
// click may come while the window is still busy), until the first notification it shows is what
// `enough` wants: the probe's lines of it.
QStringList panelShows(Session& run, const app_test::ApplicationHome& home, const std::function<bool(const QStringList&)>& enough) {
    const QString window = app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                QStringLiteral("^Zelto Image Compressor$")})
                               .section(u'\n', 0, 0);
    if (window.isEmpty()) {
        ADD_FAILURE() << "xdotool found no main window (scripts/install-deps.sh test installs it)";
        return {};
    }
    QStringList shown;
    QDeadlineTimer deadline(180000);
    while (!deadline.hasExpired() && !enough(shown = home.reportedBy(run.pid(), QStringLiteral("notification"))) && runsAfter(run, 100)) {
        const QStringList opener = home.reportedBy(run.pid(), QStringLiteral("opener"));
        if (opener.isEmpty() || !home.reportedBy(run.pid(), QStringLiteral("panel")).isEmpty()) continue;
        app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), QStringLiteral("--window"), window, opener.last().section(u' ', 0, 0),
                             opener.last().section(u' ', 1, 1), QStringLiteral("sleep"), QStringLiteral("0.3"),
                             QStringLiteral("click"), QStringLiteral("1")});
        QDeadlineTimer opening(10000);
        while (!opening.hasExpired() && home.reportedBy(run.pid(), QStringLiteral("panel")).isEmpty() && runsAfter(run, 100)) {
        }
    }
    return shown;
}

// The measuring process as the probe makes it: "start" works, "exit" ends with exit code 127 before
// it is ready, "refuse" cannot be executed.
struct Measurer {
    const char* what;
    const char* probe;
};
const Measurer working{"a working measuring process", "start"};
const Measurer exiting{"a measuring process that ends with exit code 127 at its start", "exit"};
const Measurer refused{"a measuring process that cannot be executed", "refuse"};
const Measurer thrice{"a measuring process that ends with exit code 127 at its first three starts, then works", "thrice"};

struct UnstartedMeasuringEndToEnd : testing::Test {
    // A database as the program makes it at its first start, without rows.
    void SetUp() override {
        ASSERT_TRUE(seed.isValid());
        seed.setSetting(QStringLiteral("Agreement/eula_v1"), true);
        ASSERT_TRUE(app_test::runUntil(
            seed, "<feed></feed>",
            [this](qint64 pid) { return !seed.reportedBy(pid, QStringLiteral("window")).isEmpty(); }, 180000))
            << "the program showed no window; the log:\n" << seed.logs().right(3000).toStdString();
        // Opened and closed here, its journal is written into the file the homes copy.
        app_test::StoredNotifications stored(seed);
        ASSERT_TRUE(stored.isValid());
        ASSERT_EQ(stored.count(), 0);
    }
    void TearDown() override {
        for (const auto& home : homes) home->endReportedProcesses();
        seed.endReportedProcesses();
    }

    // A home whose database holds `rows` notifications a minute apart, each a message's title and
    // its text (by default an ordinary 15-item list), as an earlier version stored them: to be
    // measured.
    app_test::ApplicationHome& homeWith(int rows, const QString& rowText = {}) {
        homes.push_back(std::make_unique<app_test::ApplicationHome>());
        app_test::ApplicationHome& home = *homes.back();
        EXPECT_TRUE(home.isValid());
        const QString stored = app_test::StoredNotifications::file(seed);
        const QString database = home.path() + u'/' + QDir(seed.path()).relativeFilePath(stored);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(database).absolutePath()));
        EXPECT_TRUE(QFile::copy(stored, database));
        home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
        home.setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);
        EXPECT_TRUE(writeFile(home.path() + QStringLiteral("/messages.xml"), "<feed></feed>"));
        EXPECT_TRUE(writeFile(home.path() + QStringLiteral("/appcast.xml"),
                              "<rss><channel><item><sparkle:version>1.0</sparkle:version></item></channel></rss>"));
        app_test::StoredNotifications notifications(home);
        EXPECT_TRUE(notifications.isValid());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (int i = 0; i < rows; ++i)
            EXPECT_TRUE(notifications.add(QStringLiteral("What is new %1").arg(i), rowText.isEmpty() ? text : rowText, now - 60 * i));
        return home;
    }

    // The program of `home` with its measuring process as `measurer` makes it, and the variables of
    // `extra` in its environment, until its window shows; drawn with `graphicsApi` (or as it chooses).
    void start(Session& run, const app_test::ApplicationHome& home, const Measurer& measurer, QProcessEnvironment extra = {},
               const char* graphicsApi = nullptr) {
        extra.insert(QStringLiteral("UPDATE_PROBE_MEASURER"), QString::fromLatin1(measurer.probe));
        app_test::startWithWindow(home, graphicsApi,
                                  {QStringLiteral("--messages"), home.path() + QStringLiteral("/messages.xml"), QStringLiteral("--appcast"),
                                   home.path() + QStringLiteral("/appcast.xml")},
                                  run.display, run.app, extra);
    }

    // The program given `rows` stored rows of `changelog` and left to measure them: one verdict kept
    // among them.
    void keepsOneVerdict(int rows, const QString& changelog, const char* graphicsApi);

    app_test::ApplicationHome seed;
    std::vector<std::unique_ptr<app_test::ApplicationHome>> homes;
    const QString text = QString::fromStdString(velmora::test::listMarkup(15));
};

TEST_F(UnstartedMeasuringEndToEnd, AProcessThatCannotStartIsPausedAndTheWindowDoesNotWaitForIt) {
    constexpr int rows = 200;
    constexpr int pausesMs[] = {2000, 10000};
    constexpr qint64 minuteMs = 60000;
    // How soon the window shows, with each measuring process: the least of a few starts taken in
    // turn, so that what the other work of a busy machine adds to one start is not read as the
    // program's own wait.
    constexpr int rounds = 3;
    const Measurer* const compared[] = {&working, &exiting, &refused};
    qint64 leastMs[std::size(compared)];
    std::fill(std::begin(leastMs), std::end(leastMs), std::numeric_limits<qint64>::max());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t m = 0; m < std::size(compared); ++m) {
            app_test::ApplicationHome& home = homeWith(rows);
            Session run;
            ASSERT_NO_FATAL_FAILURE(start(run, home, *compared[m]));
            const qint64 shownMs = runningMs(run.pid());
            std::printf("with %s the window showed %lld ms after the start\n", compared[m]->what, static_cast<long long>(shownMs));
            leastMs[m] = std::min(leastMs[m], shownMs);
            run.app->kill();
        }
    }
    // Within 1.5 times, and a second for what the clock of a start and the probe's lines may be off by.
    for (std::size_t m = 1; m < std::size(compared); ++m)
        EXPECT_LE(leastMs[m], leastMs[0] * 3 / 2 + 1000)
            << compared[m]->what << ": " << leastMs[m] << " ms at the least; with a working measuring process " << leastMs[0] << " ms";
    for (const Measurer& measurer : {exiting, refused}) {
        SCOPED_TRACE(measurer.what);
        app_test::ApplicationHome& home = homeWith(rows);
        const auto log = [&home] { return home.logs().right(4000).toStdString(); };
        Session run;
        ASSERT_NO_FATAL_FAILURE(start(run, home, measurer));
        const qint64 shownMs = runningMs(run.pid());
        const qint64 before = processorMs(run.pid());
        // The minute after the window showed: each try, and none after them.
        QDeadlineTimer minute(minuteMs);
        while (!minute.hasExpired() && runsAfter(run, 500)) {
        }
        ASSERT_EQ(run.app->process().state(), QProcess::Running) << "the program ended; the log:\n" << log();
        const qint64 spentMs = processorMs(run.pid()) - before;
        const QList<qint64> starts = measuringStarts(home, run.pid());
        std::printf("with %s the window showed %lld ms after the start; the program and its children took %lld ms of "
                    "processor time in the minute after; the measuring process was started %lld times\n",
                    measurer.what, static_cast<long long>(shownMs), static_cast<long long>(spentMs), static_cast<long long>(starts.size()));
        EXPECT_LT(spentMs, 5000) << log();
        // A start, then one after each pause, and none once the tries are spent.
        ASSERT_EQ(starts.size(), 1 + std::size(pausesMs)) << home.reportedBy(run.pid(), QStringLiteral("measurer")).join(u'\n').toStdString()
                                                          << "\nthe log:\n" << log();
        // A pause may end early by a twentieth, as the program's coarse timers do.
        for (qsizetype k = 1; k < starts.size(); ++k)
            EXPECT_GE(starts[k] - starts[k - 1], pausesMs[k - 1] * 19 / 20) << "start " << k;
        const QString logs = home.logs();
        EXPECT_TRUE(logs.contains(QStringLiteral("; measured again in 2 s; %1 views wait for it").arg(rows))) << log();
        EXPECT_TRUE(logs.contains(QStringLiteral("not measured again for 5 min, then once a view is asked"))) << log();
        run.app->kill();
        app_test::StoredNotifications stored(home);
        EXPECT_EQ(stored.count(), rows);
        EXPECT_EQ(stored.measured(), 0) << "forms kept of a measuring that was never made";
    }
}

TEST_F(UnstartedMeasuringEndToEnd, RowsShownAsExcerptsShowRichAtTheNextStartWithAWorkingProcess) {
    constexpr int rows = 10;
    for (const Measurer& measurer : {exiting, refused}) {
        SCOPED_TRACE(measurer.what);
        app_test::ApplicationHome& home = homeWith(rows);
        const auto log = [&home] { return home.logs().right(4000).toStdString(); };
        qint64 excerpt = 0;
        {
            Session run;
            ASSERT_NO_FATAL_FAILURE(start(run, home, measurer));
            const QStringList shown = panelShows(run, home, [](const QStringList& lines) { return !lines.isEmpty(); });
            ASSERT_FALSE(shown.isEmpty()) << "the panel showed no notification; the log:\n" << log();
            excerpt = textLength(shown.first());
            // Until the tries are spent: nothing of them is kept either.
            QDeadlineTimer deadline(120000);
            const QString spent = QStringLiteral("then once a view is asked");
            while (!deadline.hasExpired() && !home.logs().contains(spent) && runsAfter(run, 200)) {
            }
            EXPECT_TRUE(home.logs().contains(spent)) << log();
            run.app->kill();
        }
        {
            app_test::StoredNotifications stored(home);
            EXPECT_EQ(stored.measured(), 0);
        }
        Session run;
        ASSERT_NO_FATAL_FAILURE(start(run, home, working));
        const auto rich = [excerpt](const QStringList& lines) { return !lines.isEmpty() && textLength(lines.last()) > excerpt; };
        const QStringList shown = panelShows(run, home, rich);
        EXPECT_TRUE(rich(shown)) << "its excerpt showed " << excerpt << " characters; the panel showed: "
                                 << shown.join(QStringLiteral(", ")).toStdString() << "\nthe log:\n" << log();
        run.app->kill();
        app_test::StoredNotifications stored(home);
        EXPECT_EQ(stored.measured(), rows) << log();
    }
}

TEST_F(UnstartedMeasuringEndToEnd, AProcessThatFailedItsTriesIsStartedOnceMoreAfterTheLongPause) {
    constexpr int rows = 10;
    constexpr int restMs = 2000;
    constexpr int pausesMs[] = {2000, 10000};
    app_test::ApplicationHome& home = homeWith(rows);
    const auto log = [&home] { return home.logs().right(4000).toStdString(); };
    // The message comes with the first fetch, 30 s after the start: the tries take some 12 s, and
    // the pause after them 2 s here.
    ASSERT_TRUE(writeFile(home.path() + QStringLiteral("/messages.xml"),
                          app_test::messageFeed(QStringLiteral("Notes"), text, QStringLiteral("Open"))));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("ZIC_MEASURING_REST_MS"), QString::number(restMs));
    Session run;
    ASSERT_NO_FATAL_FAILURE(start(run, home, thrice, extra));
    // The message shown whole: longer than any excerpt.
    const qint64 excerpt = 2 * 512;
    QDeadlineTimer deadline(180000);
    const auto whole = [&] {
        const QStringList shown = home.reportedBy(run.pid(), QStringLiteral("notification"));
        return !shown.isEmpty() && textLength(shown.last()) > excerpt;
    };
    while (!deadline.hasExpired() && !whole() && runsAfter(run, 200)) {
    }
    EXPECT_TRUE(whole()) << "shown: " << home.reportedBy(run.pid(), QStringLiteral("notification")).join(u',').toStdString()
                         << "\nthe log:\n" << log();
    // Its forms are kept once measured, which its showing whole waits for; the rows listed at the
    // start were given their fallbacks once the tries were spent, and are measured at the next start.
    const QList<qint64> starts = measuringStarts(home, run.pid());
    const QStringList how = home.reportedBy(run.pid(), QStringLiteral("measurer"));
    ASSERT_EQ(starts.size(), 4) << how.join(u'\n').toStdString() << "\nthe log:\n" << log();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(how[k].startsWith(QStringLiteral("exit "))) << how[k].toStdString();
    EXPECT_TRUE(how[3].startsWith(QStringLiteral("start "))) << how[3].toStdString();
    for (qsizetype k = 1; k < 3; ++k) EXPECT_GE(starts[k] - starts[k - 1], pausesMs[k - 1] * 19 / 20) << "start " << k;
    EXPECT_GE(starts[3] - starts[2], restMs * 19 / 20);
    EXPECT_TRUE(home.logs().contains(QStringLiteral("(its start failed 3 times in a row); not measured again for 2 s, then once a view is asked")))
        << log();
    run.app->kill();
    app_test::StoredNotifications stored(home);
    EXPECT_EQ(stored.count(), rows + 1);
    EXPECT_EQ(stored.measured(), 1) << log();
}

TEST_F(UnstartedMeasuringEndToEnd, IdenticalStoredRowsKeepOneVerdict) {
    constexpr int rows = 20;
    const QString changelog = QString::fromStdString(velmora::test::changelogIn(velmora::test::Language::Japanese, 80 * 1000));
    // Drawn as the program chooses, and with OpenGL, whose distance fields make the changelog's many
    // distinct ideographs cost several times as much.
    for (const char* graphicsApi : {static_cast<const char*>(nullptr), "opengl"}) {
        SCOPED_TRACE(graphicsApi ? graphicsApi : "the program's choice");
        keepsOneVerdict(rows, changelog, graphicsApi);
    }
}

void UnstartedMeasuringEndToEnd::keepsOneVerdict(int rows, const QString& changelog, const char* graphicsApi) {
    app_test::ApplicationHome& home = homeWith(rows, changelog);
    const auto log = [&home] { return home.logs().right(4000).toStdString(); };
    Session run;
    ASSERT_NO_FATAL_FAILURE(start(run, home, working, {}, graphicsApi));
    // The rows are measured once the window shows, and measured again 2 s, then 10 s later where a
    // measuring ended without a verdict; the measuring process ends 30 s after its last request.
    // Its end is the final word.
    QDeadlineTimer deadline(600000);
    qint64 measuring = 0;
    while (!deadline.hasExpired() && !measuring && runsAfter(run, 100)) measuring = app_test::measuringChild(run.pid());
    ASSERT_NE(measuring, 0) << "no measuring process; the log:\n" << log();
    while (!deadline.hasExpired() && app_test::measuringChild(run.pid()) && runsAfter(run, 500)) {
    }
    ASSERT_EQ(app_test::measuringChild(run.pid()), 0) << "the measuring process still runs after 10 minutes; the log:\n" << log();
    run.app->kill();
    // Each row kept its forms, or was said to show for now, to be measured again.
    const QString logs = home.logs();
    if (graphicsApi) {
        EXPECT_TRUE(logs.contains(QStringLiteral("outside text is measured as OpenGL draws it"))) << log();
    }
    const qsizetype forNow = logs.count(QRegularExpression(QStringLiteral(
        "stored notification: its text shown as its [a-z ]+: [^\n]*measured again later")));
    app_test::StoredNotifications stored(home);
    ASSERT_EQ(stored.count(), rows);
    const std::map<QString, int> kept = stored.keptForms();
    QStringList said;
    for (const auto& [forms, count] : kept) said.append(QStringLiteral("%1 rows %2").arg(count).arg(forms));
    std::printf("%s: %d rows of a Japanese changelog of %lld characters: kept %s; %lld shown for now\n",
                graphicsApi ? graphicsApi : "the program's choice", rows, static_cast<long long>(changelog.size()), qPrintable(said.isEmpty() ? QStringLiteral("none") : said.join(u',')),
                static_cast<long long>(forNow));
    EXPECT_LE(kept.size(), 1u) << "one text, several verdicts kept: " << said.join(u',').toStdString() << "\nthe log:\n" << log();
    EXPECT_EQ(stored.measured() + forNow, rows) << log();
}

}  // namespace
