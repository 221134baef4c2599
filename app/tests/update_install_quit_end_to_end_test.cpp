// The real program on a screen of its own (Xvfb) quits while the installation of an update that
// needs rights runs: a table of {a start while the installer runs, none} by renderer (its own
// choice and OpenGL), the four runs side by side. The program runs as a second user from a tree of
// root's, as a system-wide install is; its update, offered by a feed from nginx on 127.0.0.1, is
// installed from the windows (the probe loaded into the program, update_dialog_probe.cpp, answers
// the offer and "Install and Relaunch"), and pkexec is a stand-in first on the program's PATH
// (support/installer_stand_in.cpp), set-user-ID root as pkexec is: it runs as root wholly, as the
// installer pkexec runs does, so the program cannot end it, and it takes at least 20 s, until the
// test releases it. File > Quit (Ctrl+Q, pressed on the display) while it runs: the main window
// goes and a window says the update is being installed ("Installing..."); a start meanwhile hands
// its command line over and is shown that window. Once the installer answers, the program ends;
// the updated program starts after it where a start asked for it, and nothing starts where none
// did, as the user quit. The quit used to take every window away while the process waited up to
// 30 s for the installer, and a start in that time handed over to it and showed nothing. With
// SCREENSHOTS naming a folder, the screen after the quit and after the start is saved there. As
// root only: the second user and the stand-in need it.
#include "installed_application.h"
#include "window_on_display.h"

#include "child_process.h"
#include "nginx_server.h"
#include "throwaway_accounts.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Renderer {
    const char* name;
    const char* graphicsApi;  // QSG_RHI_BACKEND, or none: the program's choice
};

const Renderer renderers[] = {{"default", nullptr}, {"opengl", "opengl"}};

const QString mainWindowName = QStringLiteral("^Zelto Image Compressor$");
const QString updateWindowName = QStringLiteral("^Software Update$");

bool writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions = {}) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return false;
    return permissions == QFileDevice::Permissions() || file.setPermissions(permissions);
}

void giveTo(const QString& root, uid_t user, gid_t group) {
    ASSERT_EQ(::lchown(QFile::encodeName(root).constData(), user, group), 0) << root.toStdString();
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), user, group), 0);
}

// The package: the application's marker and a program where the running one lies in its tree, in
// the folder named after the application id, zipped by Debian's Python. The stand-in installs
// nothing; the program checks this much before it hands over.
void servePackage(const QString& root, const QString& scratch, QString* digest) {
    const QString id = app_test::applicationId();
    ASSERT_TRUE(QDir().mkpath(scratch + QStringLiteral("/tree/bin")));
    ASSERT_TRUE(writeFile(scratch + QStringLiteral("/tree/.application-id"), id.toUtf8() + "\n"));
    ASSERT_TRUE(writeFile(scratch + QStringLiteral("/tree/bin/") + app_test::programName(), "#!/bin/sh\n",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    static const char* script = R"(
import os, sys, zipfile
tree, top, out = sys.argv[1:4]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as archive:
    for folder, folders, files in os.walk(tree):
        for name in sorted(folders) + sorted(files):
            path = os.path.join(folder, name)
            archive.write(path, os.path.join(top, os.path.relpath(path, tree)))
)";
    const QString package = root + QStringLiteral("/package.zip");
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), scratch + QStringLiteral("/tree"), id, package});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAll().toStdString();
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    *digest = QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
}

// The child of `parent` whose name is `name`; 0 when it has none.
qint64 childNamed(qint64 parent, const QByteArray& name) {
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString& process : processes) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open) continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (line.mid(open + 1, close - open - 1) == name && fields.size() > 1 && fields[1].toLongLong() == parent)
            return process.toLongLong();
    }
    return 0;
}

// The "Uid:" line of a process's status (real, effective, saved, file system); empty once it is gone.
QString uidsOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Uid:")) return QString::fromLatin1(line.mid(4)).simplified();
    return {};
}

// The processes that carry the home's probe report in their environment (the program and what it
// started), each with its command line.
std::map<qint64, QString> processesOf(const app_test::ApplicationHome& home) {
    const QByteArray mark = "UPDATE_PROBE_REPORT=" + QFile::encodeName(home.path()) + "/probe-report";
    std::map<qint64, QString> found;
    for (const QString& process : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(process));
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(process));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(mark) && command.open(QIODevice::ReadOnly))
            found[process.toLongLong()] = QString::fromLocal8Bit(command.readAll().replace('\0', ' ')).trimmed();
    }
    return found;
}

struct Session {
    const Renderer* renderer = nullptr;
    bool startMeanwhile = false;
    std::unique_ptr<app_test::ApplicationHome> home;
    std::unique_ptr<app_test::XvfbDisplay> display;
    QProcessEnvironment environment;
    std::unique_ptr<base_test::ChildProcess> app;
    std::unique_ptr<base_test::ChildProcess> secondStart;
    qint64 second = 0;      // the second start's process
    QString release;        // the stand-in answers once this file exists
    qint64 installer = 0;   // the stand-in's process
    QElapsedTimer sinceQuit;
    qint64 endedAfterMs = -1;

    ~Session() {
        // The stand-in (root's: the program could not end it) and what the program started (the
        // session bus it had launched as no session had one) go with the home.
        if (!home) return;
        home->endReportedProcesses();
        for (const auto& [pid, command] : processesOf(*home)) ::kill(pid_t(pid), SIGKILL);
    }
    qint64 pid() { return app->process().processId(); }
    bool runsAfter(int ms) { return app_test::runsAfter(*app, ms); }
    bool logged(const char* text) const { return home->logs().contains(QLatin1String(text)); }
    bool reported(qint64 pid, const QString& what) const {
        for (const auto& [from, line] : home->reportLines())
            if (from == pid && line == what) return true;
        return false;
    }
    std::string label() const {
        return std::string(renderer->name) + " renderer, " + (startMeanwhile ? "a start meanwhile" : "no start");
    }
    QString lastReported(qint64 pid, const QString& kind) const {
        const QStringList lines = home->reportedBy(pid, kind);
        return lines.isEmpty() ? QString() : lines.last();
    }
    QStringList visible(const QString& name) const {
        return app_test::onDisplay(*display, QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name})
            .split(u'\n', Qt::SkipEmptyParts);
    }
    std::string saw() const {
        return (QStringLiteral("the probe saw:\n") + home->report().join(u'\n') + QStringLiteral("\nthe log:\n") +
                home->logs().right(5000))
            .toStdString();
    }
    void screenshot(const QString& folder, const char* what) const {
        if (folder.isEmpty()) return;
        app_test::onDisplay(*display, QStringLiteral("import"),
                            {QStringLiteral("-window"), QStringLiteral("root"),
                             folder + QStringLiteral("/update-install-quit-%1-%2-%3.png")
                                          .arg(QString::fromLatin1(what), QString::fromLatin1(renderer->name),
                                               startMeanwhile ? QStringLiteral("start") : QStringLiteral("none"))});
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

TEST(UpdateInstallQuitEndToEnd, QuitWhileTheInstallerRunsKeepsItsWindowUntilItAnswersAndAStartMeanwhileIsShownIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the program runs as a second user over a tree of root's, and pkexec's stand-in is root's: run as root";
    velmora::test::ThrowawayAccounts accounts;
    const auto user = accounts.add();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 0755), 0);
    const QString screenshots = qEnvironmentVariable("SCREENSHOTS");

    // The installed tree, root's in a folder of root's: the user cannot write it, its update needs rights.
    const QString tree = temp.filePath(QStringLiteral("apps/Zelto Image Compressor"));
    ASSERT_EQ(app_test::installApplication(tree), "");
    const QString program = QDir(tree).filePath(QStringLiteral("bin/") + app_test::programName());

    velmora::test::NginxServer nginx;
    const QString root = QString::fromStdString(nginx.root().string());
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(nginx.port());
    QString digest;
    ASSERT_NO_FATAL_FAILURE(servePackage(root, temp.filePath(QStringLiteral("package")), &digest));
    ASSERT_TRUE(writeFile(root + QStringLiteral("/appcast.xml"),
                          QStringLiteral(R"(<rss xmlns:sparkle="x"><channel><item><title>Zelto Image Compressor 99.0</title>)"
                                         R"(<description>The new version.</description><sparkle:version>99.0.0.0100</sparkle:version>)"
                                         R"(<enclosure url="%1/package.zip" md5="%2"/></item></channel></rss>)")
                              .arg(base, digest)
                              .toUtf8()));

    // pkexec's stand-in, root's with the set-user-ID bit, and the probe, where the user reaches them.
    const QString bin = temp.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0755), 0);
    const QString pkexec = bin + QStringLiteral("/pkexec");
    ASSERT_TRUE(QFile::copy(QStringLiteral(INSTALLER_STAND_IN), pkexec));
    ASSERT_EQ(::chown(QFile::encodeName(pkexec).constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(pkexec).constData(), 04755), 0);
    const QString probe = temp.filePath(QStringLiteral("probe.so"));

    std::list<Session> runs;
    for (const bool startMeanwhile : {true, false}) {
        for (const Renderer& renderer : renderers) {
            Session& run = runs.emplace_back();
            run.renderer = &renderer;
            run.startMeanwhile = startMeanwhile;
            SCOPED_TRACE(run.label());
            run.home = std::make_unique<app_test::ApplicationHome>();
            ASSERT_TRUE(run.home->isValid());
            if (!QFileInfo::exists(probe)) {
                ASSERT_TRUE(QFile::copy(run.home->environment().value(QStringLiteral("LD_PRELOAD")), probe));
            }
            run.home->setSetting(QStringLiteral("Agreement/eula_v1"), true);
            // The first scheduled check offers the update; the probe installs it from the windows.
            run.home->setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);
            ASSERT_NO_FATAL_FAILURE(giveTo(run.home->path(), user.uid, user.group));
            run.release = temp.filePath(QStringLiteral("release-%1").arg(runs.size()));
            run.display = std::make_unique<app_test::XvfbDisplay>();
            ASSERT_FALSE(run.display->name().isEmpty()) << "Xvfb did not start (scripts/install-deps.sh test installs it)";
            run.environment = run.home->environment();
            run.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            run.environment.insert(QStringLiteral("DISPLAY"), run.display->name());
            run.environment.insert(QStringLiteral("QSG_INFO"), QStringLiteral("1"));
            if (renderer.graphicsApi) run.environment.insert(QStringLiteral("QSG_RHI_BACKEND"), QString::fromLatin1(renderer.graphicsApi));
            run.environment.insert(QStringLiteral("LD_PRELOAD"), probe);
            run.environment.insert(QStringLiteral("PATH"), bin + u':' + run.environment.value(QStringLiteral("PATH")));
            run.environment.insert(QStringLiteral("INSTALLER_STAND_IN_RELEASE"), run.release);
        }
    }
    const auto asUser = [&](Session& run, const QStringList& arguments) {
        return std::make_unique<base_test::ChildProcess>(
            QStringLiteral("/usr/bin/setpriv"),
            QStringList{QStringLiteral("--reuid=%1").arg(user.uid), QStringLiteral("--regid=%1").arg(user.group),
                        QStringLiteral("--init-groups"), QStringLiteral("--"), program} +
                arguments,
            run.environment);
    };
    for (Session& run : runs) run.app = asUser(run, {QStringLiteral("--appcast"), base + QStringLiteral("/appcast.xml")});

    // The offer of the first scheduled check, 10 s after the start, installed: the installer runs,
    // as root, and the window shows it.
    for (Session& run : runs) {
        SCOPED_TRACE(run.label());
        ASSERT_TRUE(waitWhileRunning(run, 240000, [&] { return run.reported(run.pid(), QStringLiteral("installing")); }))
            << run.saw();
        run.installer = childNamed(run.pid(), "pkexec");
        ASSERT_GT(run.installer, 0) << "the installer stand-in is not the program's child; " << run.saw();
        ASSERT_EQ(uidsOf(run.installer), QStringLiteral("0 0 0 0"))
            << "the stand-in did not run as root (a file system mounted nosuid?); " << run.saw();
    }

    // Quit, by File > Quit's shortcut pressed on the display.
    for (Session& run : runs) {
        SCOPED_TRACE(run.label());
        const QStringList windows = run.visible(mainWindowName);
        ASSERT_FALSE(windows.isEmpty()) << "xdotool found no main window (scripts/install-deps.sh test installs it)";
        app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows.first(), QStringLiteral("key"),
                             QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+q")});
        run.sinceQuit.start();
    }
    // The main window goes, the window of the installation stays: the program waits for the
    // installer, which still runs.
    for (Session& run : runs) {
        SCOPED_TRACE(run.label());
        ASSERT_TRUE(waitWhileRunning(run, 60000, [&] {
            return run.logged("application quits while the installation runs") && run.visible(mainWindowName).isEmpty() &&
                   !run.visible(updateWindowName).isEmpty();
        })) << "after the quit: the main window shown " << run.visible(mainWindowName).size() << " times, the update window "
            << run.visible(updateWindowName).size() << " times, the program running " << run.runsAfter(0) << "; "
            << run.saw();
        std::printf("%s: the installation's window alone %lld ms after the quit\n", run.label().c_str(),
                    static_cast<long long>(run.sinceQuit.elapsed()));
        EXPECT_EQ(run.visible(updateWindowName).size(), 1);
        EXPECT_EQ(run.lastReported(run.pid(), QStringLiteral("progress")), QStringLiteral("Installing..."));
        EXPECT_EQ(uidsOf(run.installer), QStringLiteral("0 0 0 0")) << "the installer has ended";
        run.screenshot(screenshots, "after-quit");
    }

    // A start meanwhile hands over to the program, which shows it the installation's window.
    for (Session& run : runs) {
        if (!run.startMeanwhile) continue;
        run.secondStart = asUser(run, {});
        run.second = run.secondStart->process().processId();
    }
    for (Session& run : runs) {
        if (!run.startMeanwhile) continue;
        SCOPED_TRACE(run.label());
        ASSERT_TRUE(run.secondStart->waitForFinished(60000)) << run.saw();
        EXPECT_EQ(run.secondStart->process().exitCode(), 0);
        EXPECT_EQ(run.home->reportedBy(run.second, QStringLiteral("instance")), QStringList{QStringLiteral("held %1").arg(run.pid())})
            << run.saw();
        ASSERT_TRUE(waitWhileRunning(run, 60000, [&] { return run.logged("a later start handed over while the installation runs"); }))
            << run.saw();
        const QStringList shown = run.visible(updateWindowName);
        ASSERT_EQ(shown.size(), 1) << run.saw();
        EXPECT_TRUE(waitWhileRunning(run, 30000, [&] {
            return app_test::onDisplay(*run.display, QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}) == shown.first();
        })) << "the installation's window did not get the focus";
        EXPECT_TRUE(run.visible(mainWindowName).isEmpty());
        run.screenshot(screenshots, "after-start");
    }

    // The installer answers; the program ends. The start that came meanwhile is made, the updated
    // program once the program has given up its instance; without one nothing starts.
    for (Session& run : runs) ASSERT_TRUE(writeFile(run.release, "now"));
    QDeadlineTimer deadline(120000);
    for (bool waiting = true; waiting && !deadline.hasExpired();) {
        waiting = false;
        for (Session& run : runs) {
            if (run.endedAfterMs >= 0) continue;
            if (run.runsAfter(50))
                waiting = true;
            else
                run.endedAfterMs = run.sinceQuit.elapsed();
        }
    }
    for (Session& run : runs) {
        SCOPED_TRACE(run.label());
        ASSERT_GE(run.endedAfterMs, 0) << "the program still runs after the installer was released; " << run.saw();
        std::printf("%s: the program ended %lld ms after the quit\n", run.label().c_str(),
                    static_cast<long long>(run.endedAfterMs));
        EXPECT_EQ(run.app->process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.app->process().exitCode(), 0);
        // The installer ran as root, for the user, and answered when it was released.
        const QString logs = run.home->logs();
        EXPECT_TRUE(logs.contains(QStringLiteral("installer stand-in: uids 0 0 0 for user %1: %2 --suinstall=%3 --sunolaunch=true")
                                      .arg(user.uid)
                                      .arg(program, tree)))
            << run.saw();
        EXPECT_TRUE(logs.contains(QLatin1String("installer stand-in: answered after"))) << run.saw();
        EXPECT_TRUE(logs.contains(QLatin1String("a later start asked for the program meanwhile: ") +
                                  (run.startMeanwhile ? QLatin1String("yes") : QLatin1String("no"))))
            << run.saw();
        if (!run.startMeanwhile) {
            // What the program starts as it ends has started by now, and would carry its environment.
            for (const auto& [pid, command] : processesOf(*run.home))
                EXPECT_FALSE(command.contains(QLatin1String("--suupdated"))) << command.toStdString();
            continue;
        }
        const qint64 relaunched = run.home->waitForReport(QStringLiteral("start --suupdated=true"), 120000);
        ASSERT_NE(relaunched, 0) << run.saw();
        EXPECT_EQ(run.home->reportedBy(relaunched, QStringLiteral("instance")), QStringList{QStringLiteral("free")});
        EXPECT_EQ(run.home->reportedBy(relaunched, QStringLiteral("user")), QStringList{QString::number(user.uid)});
        EXPECT_NE(run.home->waitForReport(QStringLiteral("quit"), 120000), 0) << "the updated program showed no window; " << run.saw();
        EXPECT_TRUE(app_test::waitForProcessEnd(relaunched, 60000));
    }
}

}  // namespace
