// The real program on a screen of its own (Xvfb) with its process that measures outside text (the
// program started again, a child of it) made to fail as a machine makes it fail, while a message of
// an ordinary 15-item list is delivered (the first fetch of messages comes 30 s after the start):
// - killed before it is ready (the kernel's first choice where memory runs short): the message
//   shows as its excerpt, nothing is kept beside its row, and after a restart its row, measured
//   again, shows whole in the control panel;
// - stopped (SIGSTOP) as soon as it runs: the message's toast still comes, with the excerpts,
//   within the few seconds a message waits, long before the measuring's deadline.
// The child is found by its command line among the program's children. What shows is read through
// the probe loaded into the program (update_dialog_probe.cpp); the click that opens the control
// panel goes to the display. With SCREENSHOTS naming a folder, the screens are saved there.
#include "installed_application.h"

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
#include <memory>

namespace {

struct Session {
    std::unique_ptr<app_test::XvfbDisplay> display;
    std::unique_ptr<base_test::ChildProcess> app;
};

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool runsAfter(Session& run, int ms) {
    return !run.app->process().waitForFinished(ms) && run.app->process().state() == QProcess::Running;
}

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

void start(Session& run, const app_test::ApplicationHome& home, const QString& messages) {
    run.display = std::make_unique<app_test::XvfbDisplay>();
    ASSERT_FALSE(run.display->name().isEmpty()) << "Xvfb did not start (scripts/install-deps.sh test installs it)";
    QProcessEnvironment environment = home.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), run.display->name());
    run.app = std::make_unique<base_test::ChildProcess>(app_test::buildProgram(),
                                                        QStringList{QStringLiteral("--messages"), messages}, environment);
    ASSERT_TRUE(run.app->process().waitForStarted());
}

// Waits for the program's measuring process, up to the first fetch of messages and well beyond;
// `act` is given it as soon as it is seen.
qint64 catchMeasuringChild(Session& run, const std::function<void(qint64)>& act) {
    QDeadlineTimer deadline(180000);
    while (!deadline.hasExpired() && run.app->process().state() == QProcess::Running) {
        if (const qint64 child = measuringChild(run.app->process().processId())) {
            act(child);
            return child;
        }
        QThread::msleep(2);
    }
    return 0;
}

void screenshot(const Session& run, const QString& name) {
    const QString folder = qEnvironmentVariable("SCREENSHOTS");
    if (folder.isEmpty()) return;
    app_test::onDisplay(*run.display, QStringLiteral("import"),
                        {QStringLiteral("-window"), QStringLiteral("root"), folder + QStringLiteral("/measuring-%1.png").arg(name)});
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
        ASSERT_NO_FATAL_FAILURE(start(run, home, messages));
        const qint64 child = catchMeasuringChild(run, [](qint64 pid) { ::kill(pid_t(pid), SIGKILL); });
        ASSERT_NE(child, 0) << "the program started no measuring process; the log:\n" << home.logs().right(3000).toStdString();
        const QStringList shown = waitForLines(run, home, QStringLiteral("notification"), 120000, any);
        ASSERT_FALSE(shown.isEmpty()) << "the message was not shown; the log:\n" << home.logs().right(3000).toStdString();
        toast = shown.first().section(u' ', 1, 1).toLongLong();
        const QString logs = home.logs();
        EXPECT_TRUE(logs.contains(QStringLiteral("its text shown as its excerpt: the measuring process ended before it was ready")))
            << logs.right(3000).toStdString();
        EXPECT_TRUE(logs.contains(QStringLiteral("; measured again later"))) << logs.right(3000).toStdString();
        screenshot(run, QStringLiteral("killed-toast"));
        run.app->kill();
    }
    const qsizetype before = excerptLines();
    EXPECT_GE(before, 1);

    // Started again: the row, which kept nothing, is measured again and shows whole in the panel.
    Session run;
    ASSERT_NO_FATAL_FAILURE(start(run, home, messages));
    const QStringList panel = waitForLines(run, home, QStringLiteral("opener"), 120000, any);
    ASSERT_FALSE(panel.isEmpty()) << "no control panel button";
    const QString window = app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                QStringLiteral("^Zelto Image Compressor$")})
                               .section(u'\n', 0, 0);
    ASSERT_FALSE(window.isEmpty()) << "xdotool found no main window (scripts/install-deps.sh test installs it)";
    const auto whole = [toast](const QStringList& lines) {
        return !lines.isEmpty() && lines.last().section(u' ', 1, 1).toLongLong() > toast;
    };
    QStringList shown;
    // A click that came while the window was still busy is made again, as a user would.
    for (int attempt = 0; attempt < 3 && !whole(shown); ++attempt) {
        app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), QStringLiteral("--window"), window, panel.last().section(u' ', 0, 0),
                             panel.last().section(u' ', 1, 1), QStringLiteral("sleep"), QStringLiteral("0.3"),
                             QStringLiteral("click"), QStringLiteral("1")});
        shown = waitForLines(run, home, QStringLiteral("notification"), 40000, whole);
    }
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
    ASSERT_NO_FATAL_FAILURE(start(run, home, messages));
    QElapsedTimer since;
    const qint64 child = catchMeasuringChild(run, [&since](qint64 pid) {
        ::kill(pid_t(pid), SIGSTOP);
        since.start();
    });
    ASSERT_NE(child, 0) << "the program started no measuring process; the log:\n" << home.logs().right(3000).toStdString();
    // The measuring's deadline is two minutes: a toast long before it came without it.
    const QStringList shown = waitForLines(run, home, QStringLiteral("toast"), 60000, any);
    const qint64 after = since.elapsed();
    ::kill(pid_t(child), SIGCONT);
    ASSERT_FALSE(shown.isEmpty()) << "no toast while the measuring process was stopped; the log:\n"
                                  << home.logs().right(3000).toStdString();
    std::printf("the message's toast came %lld ms after its measuring process was stopped\n", static_cast<long long>(after));
    EXPECT_TRUE(home.logs().contains(QStringLiteral("not measured within 3000 ms"))) << home.logs().right(3000).toStdString();
    screenshot(run, QStringLiteral("stopped-toast"));
    run.app->kill();
}

}  // namespace
