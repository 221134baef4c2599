// The install mode over trees in a temporary folder: the atomic swap, the refusal of a folder
// that is not an installation of this application, a copy failing half-way, and the install
// run with its signals and the prepared relaunch.
#include "archive_fixtures.h"
#include "throwaway_accounts.h"

#include "softwareupdate/InstallChecks.h"
#include "softwareupdate/Installer.h"
#include "softwareupdate/Parameters.h"
#include "softwareupdate/TreeReplace.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using SoftwareUpdate::InstallChecks;
using SoftwareUpdate::Installer;

const QString kId = QStringLiteral("com.example.compressor");

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void makeTree(const QString& root, const std::map<QString, QByteArray>& files, const QString& id = kId) {
    QDir().mkpath(root);
    if (!id.isEmpty()) writeFile(QDir(root).filePath(InstallChecks::markerFileName()), id.toUtf8() + "\n");
    for (const auto& [name, content] : files) writeFile(QDir(root).filePath(name), content);
}

// Every file below root (links by their target) with its content.
std::map<QString, QByteArray> snapshot(const QString& root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) files[name] = "-> " + QByteArray::fromStdString(std::filesystem::read_symlink(QFile::encodeName(path).toStdString()).string());
        else if (info.isFile()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files[name] = file.readAll();
        } else files[name] = "<dir>";
    }
    return files;
}

// The snapshot without the list of files an install writes into the result.
std::map<QString, QByteArray> withoutList(std::map<QString, QByteArray> files) {
    files.erase(QStringLiteral(".application-files"));
    return files;
}

QStringList siblings(const QString& parent) {
    return QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(Installer, SwapsTheNewTreeIntoPlace) {
    QTemporaryDir temp;
    const QString target = temp.filePath(QStringLiteral("installed app"));
    const QString source = temp.filePath(QStringLiteral("unpacked/app"));
    // The old version's own files are on its list; the one the new version no longer has goes.
    makeTree(target, {{"bin/app", "old program"}, {"share/old-only.txt", "gone after update"},
                      {".application-files", ".application-id\nbin/app\nshare/old-only.txt\n"}});
    makeTree(source, {{"bin/app", "new program"}, {"share/icons/app.png", "png"}});
    QFile::setPermissions(QDir(source).filePath("bin/app"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(QFile::link(QStringLiteral("bin/app"), QDir(source).filePath("app-link")));
    const auto expected = snapshot(source);

    QString detail;
    const auto result = Installer::replaceTree(source, target, kId, &detail);
    EXPECT_TRUE(result.first) << detail.toStdString();
    EXPECT_EQ(result.second, Installer::CancelError);
    EXPECT_EQ(withoutList(snapshot(target)), expected);
    EXPECT_TRUE(QFileInfo(QDir(target).filePath("bin/app")).permissions() & QFileDevice::ExeOwner);
    EXPECT_TRUE(QFileInfo(QDir(target).filePath("app-link")).isSymLink());
    // No staging or old folder is left beside the installation; the unpacked tree stays.
    EXPECT_EQ(siblings(temp.path()), (QStringList{"installed app", "unpacked"}));
    EXPECT_EQ(snapshot(source), expected);
}

TEST(Installer, RefusesWhatIsNotAnInstallationOfThisApplication) {
    struct Case {
        const char* name;
        QString targetId;  // empty: no marker
        QString sourceId;
        bool makeTarget;
        QString target;  // relative to the temporary folder
    };
    const Case cases[] = {
        {"target without marker", {}, kId, true, "target"},
        {"target of another application", "org.other.app", kId, true, "target"},
        {"source without marker", kId, {}, true, "target"},
        {"missing target", kId, kId, false, "target"},
        {"empty target", kId, kId, false, ""},
        {"source is the target", kId, kId, true, "source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        const QString source = temp.filePath("source");
        makeTree(source, {{"bin/app", "new"}}, c.sourceId);
        if (c.makeTarget) makeTree(temp.filePath("target"), {{"precious.txt", "keep"}}, c.targetId);
        const auto before = snapshot(temp.path());
        const QString target = c.target.isEmpty() ? QString() : temp.filePath(c.target);
        const auto result = Installer::replaceTree(source, target, kId);
        EXPECT_FALSE(result.first);
        EXPECT_EQ(result.second, Installer::CopyDirectoryError);
        EXPECT_EQ(snapshot(temp.path()), before);
    }
}

TEST(Installer, AFailureHalfWayLeavesTheOldTreeIntact) {
    QTemporaryDir temp;
    const QString target = temp.filePath("app");
    const QString source = temp.filePath("new/app");
    makeTree(target, {{"bin/app", "old program"}, {"share/data", "old data"}});
    makeTree(source, {{"bin/app", "new program"}, {"share/data", "new data"}});
    // A named pipe cannot be copied: the copy stops part-way through the new tree.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(source).filePath("share/zz-pipe")).constData(), 0600), 0);
    const auto before = snapshot(target);

    const auto result = Installer::replaceTree(source, target, kId);
    EXPECT_FALSE(result.first);
    EXPECT_EQ(result.second, Installer::CopyDirectoryError);
    EXPECT_EQ(snapshot(target), before);
    EXPECT_EQ(siblings(temp.path()), (QStringList{"app", "new"}));
}

struct Signals {
    QSignalSpy started, completed, failed, quit;
    explicit Signals(Installer& installer)
        : started(&installer, &Installer::started), completed(&installer, &Installer::completed),
          failed(&installer, &Installer::failed), quit(&installer, &Installer::quitRequested) {}
};

TEST(Installer, InstallRunsTheSwapAndPreparesTheRelaunch) {
    QTemporaryDir temp;
    // Spaces, quotes and a command substitution pass through unchanged: nothing parses them.
    const QString target = temp.filePath(QStringLiteral("my \"apps\" $(touch pwned)/app's tree"));
    const QString source = temp.filePath("new");
    makeTree(target, {{"bin/app", "old"}});
    makeTree(source, {{"bin/app", "new"}});

    for (const bool noLaunch : {false, true}) {
        SCOPED_TRACE(noLaunch ? "no launch" : "launch");
        QStringList arguments{"app", "--suinstall=" + target};
        if (noLaunch) arguments << "--sunolaunch=true";
        Installer installer(QSharedPointer<SoftwareUpdate::Parameters>::create(arguments), kId);
        installer.setSourceTree(source);
        installer.setStartDelay(std::chrono::milliseconds(0));
        Signals run(installer);
        installer.install();
        ASSERT_TRUE(run.quit.wait(10000));
        EXPECT_EQ(run.started.count(), 1);
        EXPECT_EQ(run.completed.count(), 1);
        EXPECT_EQ(run.failed.count(), 0);
        EXPECT_EQ(withoutList(snapshot(target)), snapshot(source));
        if (noLaunch) {
            EXPECT_TRUE(installer.relaunchProgram().isEmpty());
        } else {
            EXPECT_TRUE(installer.relaunchProgram().startsWith(target + "/"));
            EXPECT_EQ(installer.relaunchArguments(), QStringList{"--suupdated=true"});
        }
        // The relaunch runs when the installer goes; here the program does not exist there.
        installer.setShellBehavior(Installer::CallOnQuit);
    }
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("pwned")));
    EXPECT_FALSE(QFileInfo::exists("pwned"));
}

TEST(Installer, InstallFailuresQuitWithTheError) {
    QTemporaryDir temp;
    makeTree(temp.filePath("new"), {{"bin/app", "new"}});
    makeTree(temp.filePath("other"), {{"file", "not ours"}}, QString());
    {
        SCOPED_TRACE("without suinstall");
        Installer installer(QSharedPointer<SoftwareUpdate::Parameters>::create(QStringList{"app"}), kId);
        Signals run(installer);
        installer.install();
        EXPECT_EQ(run.quit.count(), 1);
        EXPECT_EQ(run.started.count(), 0);
        EXPECT_EQ(run.failed.count(), 0);
    }
    {
        // In install mode nothing that others could have changed is installed.
        SCOPED_TRACE("source writable by others");
        makeTree(temp.filePath("mine"), {{"bin/app", "old"}});
        makeTree(temp.filePath("open"), {{"bin/app", "new"}});
        ASSERT_TRUE(QFile::setPermissions(temp.filePath("open/bin/app"),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteOther));
        Installer installer(
            QSharedPointer<SoftwareUpdate::Parameters>::create(QStringList{"app", "--suinstall=" + temp.filePath("mine")}), kId);
        installer.setSourceTree(temp.filePath("open"));
        installer.setStartDelay(std::chrono::milliseconds(0));
        Signals run(installer);
        installer.install();
        ASSERT_TRUE(run.quit.wait(10000));
        ASSERT_EQ(run.failed.count(), 1);
        EXPECT_EQ(run.failed.at(0).at(0).value<Installer::Error>(), Installer::CopyDirectoryError);
        EXPECT_EQ(snapshot(temp.filePath("mine"))["bin/app"], "old");
    }
    {
        SCOPED_TRACE("unmarked target");
        Installer installer(
            QSharedPointer<SoftwareUpdate::Parameters>::create(QStringList{"app", "--suinstall=" + temp.filePath("other")}),
            kId);
        installer.setSourceTree(temp.filePath("new"));
        installer.setStartDelay(std::chrono::milliseconds(0));
        Signals run(installer);
        installer.install();
        ASSERT_TRUE(run.quit.wait(10000));
        EXPECT_EQ(run.started.count(), 1);
        ASSERT_EQ(run.failed.count(), 1);
        EXPECT_EQ(run.failed.at(0).at(0).value<Installer::Error>(), Installer::CopyDirectoryError);
        EXPECT_EQ(run.completed.count(), 0);
        EXPECT_TRUE(installer.relaunchProgram().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(temp.filePath("other/file")));
    }
}

}  // namespace

namespace {

// Installs the probe's tree at `prefix` with "cmake --install", as the application's is installed;
// with `staging`, below that folder (DESTDIR), as a package for `prefix` is made.
void installProbeTree(const QString& prefix, const QString& staging = QString()) {
    QProcess install;
    if (!staging.isEmpty()) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), staging);
        install.setProcessEnvironment(environment);
    }
    install.start(QStringLiteral(CMAKE_COMMAND),
                  {"--install", QStringLiteral(BUILD_TREE), "--component", "softwareupdate-probe", "--prefix", prefix});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "cmake --install" marks a prefix as the application's only when it held nothing else before (or
// was marked before); a prefix other programs use gets neither marker nor list.
TEST(Installer, TheInstallMarksOnlyAPrefixOfItsOwn) {
    QTemporaryDir temp;
    const QString fresh = temp.filePath("fresh");
    const QString shared = temp.filePath("shared");
    writeFile(shared + "/bin/other-tool", "another program");
    for (const QString& prefix : {fresh, shared}) installProbeTree(prefix);
    EXPECT_TRUE(InstallChecks::carriesMarker(fresh, QStringLiteral("com.example.compressor")));
    EXPECT_TRUE(QFileInfo::exists(fresh + "/.application-files"));
    EXPECT_FALSE(QFileInfo::exists(shared + "/.application-id"));
    EXPECT_FALSE(QFileInfo::exists(shared + "/.application-files"));
    EXPECT_TRUE(QFileInfo::exists(shared + "/bin/" PROBE_PROGRAM));
    // Installed again, the marked prefix stays marked, whatever else came into it meanwhile.
    writeFile(fresh + "/bin/other-tool", "another program");
    installProbeTree(fresh);
    EXPECT_TRUE(InstallChecks::carriesMarker(fresh, QStringLiteral("com.example.compressor")));
    EXPECT_THAT(readFile(fresh + "/.application-files").toStdString(), testing::Not(testing::HasSubstr("other-tool")));
}

// The whole update with real processes and installed trees: the running old version hands off to
// the new tree's program, which in install mode swaps it in and, after quitting, relaunches the
// program at the old location with "suupdated".
TEST(Installer, InstallModeEndToEnd) {
    QTemporaryDir temp;
    const QString oldTree = temp.filePath(QStringLiteral("old \"app\" $(touch pwned) 'x'"));
    const QString newTree = temp.filePath(QStringLiteral("update/app"));
    const QString probe = QStringLiteral("bin/" PROBE_PROGRAM);
    for (const QString& tree : {oldTree, newTree}) {
        SCOPED_TRACE(tree.toStdString());
        installProbeTree(tree);
        EXPECT_TRUE(InstallChecks::carriesMarker(tree, QStringLiteral("com.example.compressor")));
        EXPECT_TRUE(QFileInfo(QDir(tree).filePath(probe)).isExecutable());
        EXPECT_TRUE(QFileInfo(QDir(tree).filePath("share/com.example.compressor")).isDir());
        EXPECT_TRUE(QFileInfo::exists(QDir(tree).filePath("share/icons/hicolor/scalable/apps/com.example.compressor.svg")));
        // Beside the marker, the list of the files the install wrote.
        EXPECT_EQ(QString::fromUtf8(readFile(QDir(tree).filePath(".application-files"))).split(u'\n', Qt::SkipEmptyParts),
                  (QStringList{".application-files", ".application-id", probe,
                               "share/applications/com.example.compressor.desktop",
                               "share/icons/hicolor/scalable/apps/com.example.compressor.svg"}));
    }
    // The desktop entry names the program by its installed path, quoted as desktop entries quote.
    const QByteArray entry = readFile(QDir(oldTree).filePath("share/applications/com.example.compressor.desktop"));
    QString quoted = QDir(oldTree).filePath(probe);
    quoted.replace("\"", "\\\\\"").replace("$", "\\\\$");
    EXPECT_THAT(entry.toStdString(), testing::HasSubstr(("Exec=\"" + quoted + "\" %u\n").toStdString()));
    EXPECT_THAT(entry.toStdString(), testing::HasSubstr("Name=Install Probe\n"));

    // A file the old version installed (on its list) that the new one no longer has.
    writeFile(QDir(oldTree).filePath("share/com.example.compressor/old-only"), "gone");
    {
        QFile list(QDir(oldTree).filePath(".application-files"));
        ASSERT_TRUE(list.open(QIODevice::Append));
        list.write("share/com.example.compressor/old-only\n");
    }
    writeFile(QDir(newTree).filePath("share/com.example.compressor/version"), "2");
    auto expected = withoutList(snapshot(newTree));
    // The new tree was installed elsewhere: its desktop entry is the one written for the old place.
    expected["share/applications/com.example.compressor.desktop"] = entry;
    const QString report = temp.filePath("report");

    QProcess running;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("INSTALL_PROBE_REPORT", report);
    environment.insert("INSTALL_PROBE_HANDOFF", temp.filePath("update"));
    running.setProcessEnvironment(environment);
    running.setWorkingDirectory(temp.path());
    running.start(QDir(oldTree).filePath(probe), {"--unknown"});
    ASSERT_TRUE(running.waitForFinished(20000));
    EXPECT_EQ(running.exitCode(), 0);

    // The install mode and the relaunch run detached; the relaunched program writes the report.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(report), 20000);
    EXPECT_EQ(QString::fromUtf8(readFile(report)).split('\n'),
              (QStringList{QDir(oldTree).filePath(probe), "--suupdated=true"}));
    EXPECT_EQ(withoutList(snapshot(oldTree)), expected);
    EXPECT_THAT(readFile(QDir(oldTree).filePath(".application-files")).toStdString(),
                testing::HasSubstr("share/com.example.compressor/version\n"));
    EXPECT_EQ(siblings(temp.path()), (QStringList{"old \"app\" $(touch pwned) 'x'", "report", "update"}));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("pwned")));
}

// The program a launcher starts from the desktop entry `entry` ("gio launch", as the desktop starts
// it): what the probe reports (its path, which may hold a line break, and no argument, since the
// launcher is given no file), or what went wrong.
QString launchedBy(const QString& entry, const QString& report) {
    QFile::remove(report);
    QProcess launch;
    launch.setProcessChannelMode(QProcess::MergedChannels);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("INSTALL_PROBE_REPORT", report);
    environment.remove("INSTALL_PROBE_HANDOFF");
    launch.setProcessEnvironment(environment);
    launch.start(QStringLiteral("/usr/bin/gio"), {"launch", entry});
    if (!launch.waitForFinished(30000)) return QStringLiteral("gio launch did not finish");
    if (launch.exitStatus() != QProcess::NormalExit || launch.exitCode() != 0)
        return QStringLiteral("gio launch failed: ") + QString::fromLocal8Bit(launch.readAll());
    // The launcher does not wait for the program it starts.
    for (int waited = 0; !QFileInfo::exists(report) && waited < 20000; waited += 50) QTest::qWait(50);
    if (!QFileInfo::exists(report)) return QStringLiteral("nothing started");
    return QString::fromUtf8(readFile(report));
}

// The desktop entry of a tree after an update is the one "cmake --install" writes for the tree's
// own prefix, whatever prefix the package was built for, and it starts the tree's program: the new
// tree's program in install mode over trees whose prefixes the entry has to quote, from packages
// built for a plain prefix and for one the entry has to quote.
TEST(Installer, AfterAnUpdateTheDesktopEntryNamesTheInstalledTree) {
    QTemporaryDir temp;
    const QString entryName = QStringLiteral("share/applications/com.example.compressor.desktop");
    const QString report = temp.filePath("report");
    struct Package {
        QString built;  // the prefix it was built for
        QByteArray exec;  // the Exec line of its own entry
        QString tree;
    };
    std::vector<Package> packages = {
        {"/opt/com.example.compressor", "Exec=\"/opt/com.example.compressor/bin/" PROBE_PROGRAM "\" %u\n", {}},
        {"/opt/100% compressor", "Exec=env \"/opt/100%% compressor/bin/" PROBE_PROGRAM "\" %u\n", {}},
    };
    for (std::size_t i = 0; i < packages.size(); ++i) {
        const QString staging = temp.filePath(QStringLiteral("package%1").arg(i));
        installProbeTree(packages[i].built, staging);
        packages[i].tree = staging + packages[i].built;
        ASSERT_THAT(readFile(QDir(packages[i].tree).filePath(entryName)).toStdString(),
                    testing::HasSubstr(packages[i].exec.toStdString()));
    }

    const std::vector<std::pair<const char*, QString>> prefixes = {
        {"plain", "plain"},
        {"a blank", "with blank"},
        {"quotes", "it's \"quoted\""},
        {"a dollar sign and backquotes", "$HOME `id`"},
        {"percent signs", "100% %u %%f"},
        {"a line break and a semicolon", "line\nbreak; x;y"},
    };
    for (const Package& package : packages) {
        SCOPED_TRACE(package.built.toStdString());
        const QByteArray packaged = readFile(QDir(package.tree).filePath(entryName));
        for (const auto& [label, name] : prefixes) {
            SCOPED_TRACE(label);
            const QString tree = temp.filePath("trees/" + name);
            QDir(tree).removeRecursively();
            installProbeTree(tree);
            const QString program = QDir(tree).filePath("bin/" PROBE_PROGRAM);
            const QByteArray expected = readFile(QDir(tree).filePath(entryName));
            const QFile::Permissions mode = QFileInfo(QDir(tree).filePath(entryName)).permissions();
            ASSERT_NE(expected, packaged);
            // The install script's own entry starts the tree's program.
            EXPECT_EQ(launchedBy(QDir(tree).filePath(entryName), report), program);

            QProcess install;
            install.setProcessChannelMode(QProcess::MergedChannels);
            install.start(QDir(package.tree).filePath("bin/" PROBE_PROGRAM), {"--suinstall=" + tree, "--sunolaunch=true"});
            ASSERT_TRUE(install.waitForFinished(30000));
            EXPECT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
            EXPECT_EQ(readFile(QDir(tree).filePath(entryName)), expected);
            EXPECT_EQ(QFileInfo(QDir(tree).filePath(entryName)).permissions(), mode);
            EXPECT_EQ(siblings(QDir(tree).filePath("share/applications")), QStringList{"com.example.compressor.desktop"});
            EXPECT_EQ(readFile(QDir(package.tree).filePath(entryName)), packaged);
            EXPECT_EQ(launchedBy(QDir(tree).filePath(entryName), report), program);
        }
    }
}

// An update that swaps the new tree in flushes it to disk before the exchange, so that a power cut
// soon after the update never leaves the tree's names without their data: every file of the result
// (the new tree's, its desktop entry written for the tree, the list) and every folder of it is
// flushed (fsync, or fdatasync for data) in the staging copy before the exchange, and the folder
// holding the tree after it. The new tree's program in install mode, traced by strace.
TEST(Installer, TheSwappedInTreeIsOnDiskBeforeTheExchange) {
    QTemporaryDir temp;
    const QString tree = temp.filePath("installed");
    const QString package = temp.filePath("package");
    installProbeTree(tree);
    installProbeTree("/opt/com.example.compressor", package);
    const QString newTree = package + "/opt/com.example.compressor";
    writeFile(newTree + "/share/com.example.compressor/deep/er/data", QByteArray(300000, 'x'));
    writeFile(newTree + "/share/com.example.compressor/empty", QByteArray());
    ASSERT_TRUE(QDir().mkpath(newTree + "/share/com.example.compressor/an empty folder"));
    ASSERT_TRUE(QFile::link("deep/er/data", newTree + "/share/com.example.compressor/link"));
    const QString trace = temp.filePath("trace");

    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral("/usr/bin/strace"),
                  {"-f", "-qq", "-y", "-s", "4096", "-o", trace, "-e", "trace=fsync,fdatasync,syncfs,rename,renameat,renameat2",
                   newTree + "/bin/" PROBE_PROGRAM, "--suinstall=" + tree, "--sunolaunch=true"});
    ASSERT_TRUE(install.waitForStarted(10000)) << "strace (Debian package strace) is needed";
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    EXPECT_EQ(readFile(tree + "/share/com.example.compressor/deep/er/data"), QByteArray(300000, 'x'));

    // What was flushed before the exchange and after it, by the path strace gives the descriptor; a
    // file flushed under a name of its own and renamed counts under its new name.
    static const QRegularExpression flush(R"re(^\d+ +(fsync|fdatasync)\(\d+<([^>]+)>\) += 0)re");
    static const QRegularExpression rename(
        R"re(^\d+ +rename(?:at2?)?\((?:AT_FDCWD(?:<[^>]*>)?, )?"([^"]+)", (?:AT_FDCWD(?:<[^>]*>)?, )?"([^"]+)"(?:, (\w+))?\) += 0)re");
    QString staging;
    std::set<QString> before, after;
    for (const QString& line : QString::fromUtf8(readFile(trace)).split(u'\n')) {
        std::set<QString>& flushed = staging.isEmpty() ? before : after;
        if (const auto match = flush.match(line); match.hasMatch()) flushed.insert(match.captured(2));
        const auto renamed = rename.match(line);
        if (!renamed.hasMatch()) continue;
        if (renamed.captured(3) == QLatin1String("RENAME_EXCHANGE") && renamed.captured(2) == tree)
            staging = renamed.captured(1);
        else if (flushed.count(renamed.captured(1)))
            flushed.insert(renamed.captured(2));
    }
    ASSERT_FALSE(staging.isEmpty()) << readFile(trace).toStdString();
    EXPECT_TRUE(before.count(staging)) << "the copy's top folder";
    QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    int checked = 0;
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink()) continue;  // its name is flushed with its folder
        const QString name = QDir(tree).relativeFilePath(entry.filePath());
        EXPECT_TRUE(before.count(staging + "/" + name)) << name.toStdString() << " was not flushed before the exchange";
        ++checked;
    }
    EXPECT_GE(checked, 12);
    EXPECT_TRUE(after.count(temp.path())) << "the folder holding the tree, after the exchange";
}

}  // namespace

namespace {

// The privileged step of a hand-off that names the package: a package is installed only from a
// private copy whose digest matches, and only when nobody but root and the invoking user could
// have written it or the folders above it.
class PackageHandOff : public testing::Test {
public:
    static constexpr uid_t otherUser = 65534;  // "nobody"

    void SetUp() override {
        ASSERT_EQ(::geteuid(), 0u) << "the privileged install step is tested as root";
        fresh();
    }
    // A new folder with the package as the manager leaves it and an installed tree.
    void fresh() {
        root = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(root->isValid());
        upd = root->filePath("upd");
        ASSERT_TRUE(QDir().mkpath(upd));
        ASSERT_TRUE(QFile::setPermissions(upd, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        package = upd + "/package";
        SoftwareUpdate::test::makeZip(package, {{kId + "/", {}, 0755},
                                                {kId + "/.application-id", kId.toUtf8() + "\n", 0644},
                                                {kId + "/bin/app", "new program", 0755},
                                                {kId + "/share/new-only", "new", 0644}});
        digest = md5(package);
        target = root->filePath("installed");
        makeTree(target, {{"bin/app", "old program"}});
    }
    static QByteArray fileIn(const QString& tree, const QString& name) { return snapshot(tree)[name]; }

    static QString md5(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
    }
    static void chown(const QString& path, uid_t user) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), user, static_cast<gid_t>(-1)), 0);
    }
    static void chmod(const QString& path, mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }

    std::unique_ptr<QTemporaryDir> root;
    QString upd;
    QString package;
    QString digest;
    QString target;
};

TEST_F(PackageHandOff, RefusesWhatOthersCouldWriteOrWhatDoesNotMatch) {
    struct Case {
        const char* label;
        std::function<void(PackageHandOff&)> arrange;
        QString detail;  // a part of the reason; empty: the package is accepted
    };
    const std::vector<Case> cases = {
        {"the package as downloaded", [](PackageHandOff&) {}, {}},
        {"upper-case digest", [](PackageHandOff& t) { t.digest = t.digest.toUpper(); }, {}},
        {"no digest", [](PackageHandOff& t) { t.digest.clear(); }, "no expected hash"},
        {"digest of another package", [](PackageHandOff& t) { t.digest = QString(32, u'0'); }, "hash mismatch"},
        {"package in a folder others can write", [](PackageHandOff& t) { chmod(t.upd, 0777); }, "writable by other users"},
        {"package in a folder of another user", [](PackageHandOff& t) { chown(t.upd, otherUser); }, "belongs to another user"},
        {"folder above writable by others",
         [](PackageHandOff& t) {
             const QString shared = t.root->filePath("shared");
             QDir().mkpath(shared);
             chmod(shared, 0777);
             ASSERT_TRUE(QDir().rename(t.upd, shared + "/upd"));
             t.upd = shared + "/upd";
             t.package = t.upd + "/package";
         },
         "writable by other users"},
        {"package others can write", [](PackageHandOff& t) { chmod(t.package, 0666); }, "writable by other users"},
        {"package of another user", [](PackageHandOff& t) { chown(t.package, otherUser); }, "belongs to another user"},
        {"package is a link",
         [](PackageHandOff& t) {
             ASSERT_TRUE(QFile::link(t.package, t.upd + "/link"));
             t.package = t.upd + "/link";
         },
         "can't open the package"},
        {"not a package", [](PackageHandOff& t) { t.package = t.upd; }, "not a plain file"},
        // The path is opened as its folders are checked: a link is never followed on the way.
        {"package reached through another user's link in a sticky folder everyone can write",
         [](PackageHandOff& t) {
             const QString world = t.root->filePath("world");
             QDir().mkpath(world);
             chmod(world, 01777);
             ASSERT_TRUE(QFile::link(t.upd, world + "/upd"));
             chown(world + "/upd", otherUser);
             t.package = world + "/upd/package";
         },
         "can't open the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fresh();
        c.arrange(*this);
        QTemporaryDir work;
        const QString original = md5(package);
        QString detail;
        const QString tree = Installer::unpackPackage(package, digest, kId, work.path(), 0, &detail);
        if (c.detail.isEmpty()) {
            EXPECT_EQ(tree, work.path() + "/unpacked/" + kId) << detail.toStdString();
            EXPECT_EQ(fileIn(tree, "share/new-only"), "new");
            // The digest was taken of the copy in the private folder, the bytes that were unpacked.
            EXPECT_EQ(md5(work.path() + "/package"), original);
        } else {
            EXPECT_TRUE(tree.isEmpty());
            EXPECT_THAT(detail.toStdString(), testing::HasSubstr(c.detail.toStdString()));
            EXPECT_FALSE(QFileInfo::exists(work.path() + "/unpacked"));
        }
    }
}

// The ceiling holds for the bytes copied, not for the size the package had when it was opened:
// a file of the system that reports no size yet reads on (as a file that grows would) is cut.
TEST_F(PackageHandOff, TheCeilingHoldsWhileCopying) {
    const QString growing = QStringLiteral("/proc/%1/environ").arg(::getpid());
    QFile probe(growing);
    ASSERT_TRUE(probe.open(QIODevice::ReadOnly));
    ASSERT_GT(probe.readAll().size(), 64);
    QTemporaryDir work;
    QString detail;
    EXPECT_TRUE(Installer::unpackPackage(growing, digest, kId, work.path(), 0, &detail, 64).isEmpty());
    EXPECT_THAT(detail.toStdString(), testing::HasSubstr("too large"));
}

TEST_F(PackageHandOff, RefusesAWorkFolderOthersCanEnter) {
    for (const auto& [label, arrange] : std::vector<std::pair<const char*, std::function<void(const QString&)>>>{
             {"readable by others", [](const QString& work) { chmod(work, 0755); }},
             {"of another user", [](const QString& work) { chown(work, otherUser); }}}) {
        SCOPED_TRACE(label);
        QTemporaryDir work;
        arrange(work.path());
        QString detail;
        EXPECT_TRUE(Installer::unpackPackage(package, digest, kId, work.path(), 0, &detail).isEmpty());
        EXPECT_THAT(detail.toStdString(), testing::HasSubstr("not private"));
        EXPECT_FALSE(QFileInfo::exists(work.path() + "/package"));
    }
}

TEST_F(PackageHandOff, InstallModeSwapsInTheCheckedPackage) {
    for (const bool good : {false, true}) {
        SCOPED_TRACE(good ? "matching digest" : "wrong digest");
        const auto before = snapshot(target);
        Installer installer(QSharedPointer<SoftwareUpdate::Parameters>::create(QStringList{
                                "app", "--suinstall=" + target, "--sunolaunch=true", "--supackage=" + package,
                                "--sudigest=" + (good ? digest : QString(32, u'f'))}),
                            kId);
        // The running tree is not what is installed: the package is.
        installer.setSourceTree(root->filePath("does-not-exist"));
        installer.setStartDelay(std::chrono::milliseconds(0));
        Signals run(installer);
        installer.install();
        ASSERT_TRUE(run.quit.wait(10000));
        if (good) {
            EXPECT_EQ(run.completed.count(), 1);
            EXPECT_EQ(fileIn(target, "share/new-only"), "new");
            EXPECT_EQ(fileIn(target, "bin/app"), "new program");
        } else {
            ASSERT_EQ(run.failed.count(), 1);
            EXPECT_EQ(run.failed.at(0).at(0).value<Installer::Error>(), Installer::CopyDirectoryError);
            EXPECT_EQ(snapshot(target), before);
        }
        EXPECT_EQ(siblings(root->path()), (QStringList{"installed", "upd"}));
        // The private work folder goes with the install.
        EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"." + kId + "-update-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
}

QByteArray listOf(const QStringList& names) { return names.join(u'\n').toUtf8() + "\n"; }

void changeOwner(const QString& root, uid_t user, gid_t group) {
    ASSERT_EQ(::lchown(QFile::encodeName(root).constData(), user, group), 0) << root.toStdString();
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), user, group), 0);
}

// Modes as umask 002 leaves them: folders 0775, files 0664.
void groupWritable(const QString& root) {
    ::chmod(QFile::encodeName(root).constData(), 0775);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0775 : 0664);
    }
}

// Tests that give files to other users than root: two throwaway accounts, the second user (with a
// group of its own) and a third whose group the second user shares. One pair for all the tests of
// the process: the checks remember which groups are a user's own for the life of the process.
struct InstallChecksAsUsers : testing::Test {
    static void SetUpTestSuite() {
        if (::geteuid() != 0) return;
        try {
            accounts.emplace();
            third = accounts->add();
            second = accounts->add({third.group});
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    static void TearDownTestSuite() { accounts.reset(); }
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "giving files to other users than root needs root; run the test as root for these rows";
        ASSERT_TRUE(failure.empty()) << failure;
    }
    static inline std::optional<velmora::test::ThrowawayAccounts> accounts;
    static inline velmora::test::ThrowawayAccounts::Account second, third;
    static inline std::string failure;
};

TEST_F(InstallChecksAsUsers, OwnersAndModesOfWhatIsInstalled) {
    const uid_t secondUser = second.uid;
    const gid_t secondGroup = second.group;
    const gid_t sharedGroup = third.group;
    struct Case {
        const char* label;
        std::function<void(const QString& above, const QString& tree)> arrange;
        uid_t user;
        const char* refusal;  // nullptr: accepted
    };
    const std::vector<Case> cases = {
        {"umask 002 for the second user: the group is the user's own",
         [&](const QString& above, const QString& tree) {
             changeOwner(above, secondUser, secondGroup);
             groupWritable(above);
             (void)tree;
         },
         secondUser, nullptr},
        {"umask 002 for root: root's own group", [&](const QString& above, const QString&) { groupWritable(above); }, 0,
         nullptr},
        {"writable by a group the user does not have alone",
         [&](const QString& above, const QString&) {
             changeOwner(above, secondUser, sharedGroup);
             groupWritable(above);
         },
         secondUser, "writable by the group"},
        {"root's tree writable by the second user's group",
         [&](const QString&, const QString& tree) {
             changeOwner(tree, 0, secondGroup);
             groupWritable(tree);
         },
         0, "writable by the group"},
        {"a file writable by everyone",
         [&](const QString&, const QString& tree) { ::chmod(QFile::encodeName(tree + "/bin/app").constData(), 0666); }, 0,
         "writable by other users"},
        {"a file of another user", [&](const QString&, const QString& tree) { changeOwner(tree + "/bin/app", third.uid, third.group); },
         0, "belongs to another user"},
        {"a sticky folder everyone can write above",
         [&](const QString& above, const QString&) { ::chmod(QFile::encodeName(above).constData(), 01777); }, 0, nullptr},
        {"a folder everyone can write above",
         [&](const QString& above, const QString&) { ::chmod(QFile::encodeName(above).constData(), 0777); }, 0,
         "writable by other users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir temp;
        ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
        const QString above = temp.filePath("home");
        const QString tree = above + "/data/app";
        makeTree(tree, {{"bin/app", "program"}, {"share/app/data", "data"}});
        c.arrange(above, tree);
        QString detail;
        const bool accepted = InstallChecks::writableOnlyBy(tree, c.user, &detail);
        if (!c.refusal) {
            EXPECT_TRUE(accepted) << detail.toStdString();
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_THAT(detail.toStdString(), testing::HasSubstr(c.refusal));
        }
    }
}

// Answers, in a mount namespace of its own whose account files are `passwd` and `group`, whether
// `group` belongs to `user` alone: exit code 10 yes, 20 no, 1 when the namespace cannot be made.
[[noreturn]] void privateGroupWithAccounts(const QByteArray& passwd, const QByteArray& group, gid_t gid, uid_t uid) {
    QTemporaryDir folder;
    const auto bindOver = [&](const char* file, const QByteArray& content) {
        const QString copy = folder.filePath(QFileInfo(QString::fromLatin1(file)).fileName());
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) return false;
        out.close();
        return ::mount(QFile::encodeName(copy).constData(), file, nullptr, MS_BIND, nullptr) == 0;
    };
    if (!folder.isValid() || ::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !bindOver("/etc/passwd", passwd) ||
        !bindOver("/etc/group", group)) {
        std::fprintf(stderr, "no mount namespace with account files of its own: %s\n", std::strerror(errno));
        folder.remove();
        std::_Exit(1);
    }
    const bool isPrivate = InstallChecks::isPrivateGroup(gid, uid);
    folder.remove();  // _Exit runs no destructor
    std::_Exit(isPrivate ? 10 : 20);
}

// The accounts are read whole, however long an entry is; an entry that cannot be read never makes
// a group private.
TEST(InstallChecks, APrivateGroupIsOneTheAccountsShowToBeTheUsersAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "account files of its own need a mount namespace: run the test as root";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray root = "root:x:0:0:root:/root:/bin/sh\n";
    const QByteArray owner = "owner:x:54321:54321::/home/owner:/bin/sh\n";
    QByteArray manyMembers = "owner";
    for (int i = 0; i < 20000; ++i) manyMembers += ",member" + QByteArray::number(i);
    const QByteArray longComment(100000, 'c');
    struct Case {
        const char* label;
        QByteArray passwd, group;
        int exitCode;
    };
    const Case cases[] = {
        {"the user's own group", root + owner, "root:x:0:\nowner:x:54321:\n", 10},
        {"a group of many members, beyond a first read's buffer", root + owner,
         "root:x:0:\nowner:x:54321:" + manyMembers + "\n", 20},
        {"another account with the group as its primary one, whose entry is long",
         root + owner + "other:x:54322:54321:" + longComment + ":/home/other:/bin/sh\n", "root:x:0:\nowner:x:54321:\n", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EXIT(privateGroupWithAccounts(c.passwd, c.group, 54321, 54321), ::testing::ExitedWithCode(c.exitCode), "");
    }
}

TEST_F(InstallChecksAsUsers, ARunWithRightsStartsOnlyWhatRootAloneCanReplace) {
    const uid_t secondUser = second.uid;
    const gid_t secondGroup = second.group;
    struct Case {
        const char* label;
        std::function<void(const QString& folder, const QString& program)> arrange;
        const char* refusal;  // nullptr: accepted
    };
    const std::vector<Case> cases = {
        {"root's program in root's folders", [](const QString&, const QString&) {}, nullptr},
        {"the program belongs to the user", [&](const QString&, const QString& program) { changeOwner(program, secondUser, secondGroup); },
         "does not belong to root"},
        {"a folder above belongs to the user", [&](const QString& folder, const QString&) {
             ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), secondUser, secondGroup), 0);
         },
         "does not belong to root"},
        {"a folder above is writable by the user's group", [&](const QString& folder, const QString&) {
             ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), 0, secondGroup), 0);
             ::chmod(QFile::encodeName(folder).constData(), 0775);
         },
         "writable by the group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir temp;
        ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
        const QString folder = temp.filePath("opt");
        makeTree(folder + "/app", {{"bin/app", "program"}});
        const QString program = folder + "/app/bin/app";
        c.arrange(folder, program);
        QString detail;
        const bool accepted = InstallChecks::rootOnly(program, &detail);
        if (!c.refusal) {
            EXPECT_TRUE(accepted) << detail.toStdString();
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_THAT(detail.toStdString(), testing::HasSubstr(c.refusal));
        }
    }
    {
        SCOPED_TRACE("a link on the way");
        QTemporaryDir temp;
        ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
        makeTree(temp.filePath("real/app"), {{"bin/app", "program"}});
        ASSERT_TRUE(QFile::link(temp.filePath("real"), temp.filePath("linked")));
        QString detail;
        EXPECT_FALSE(InstallChecks::rootOnly(temp.filePath("linked/app/bin/app"), &detail));
        EXPECT_THAT(detail.toStdString(), testing::HasSubstr("is a link"));
    }
}

// Runs setfacl with `arguments`; its complaint, empty when it succeeded.
QString setfacl(const QStringList& arguments) {
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("setfacl"), arguments);
    if (!run.waitForFinished(30000)) return QStringLiteral("setfacl did not run: ") + run.errorString();
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 ? QString()
                                                                           : QString::fromLocal8Bit(run.readAll()) + u' ';
}

// An access control list counts as the mode: a named user or group that may write (within the
// list's mask) a folder on the way or the program must be one the check trusts, for the run with
// rights (root alone) and for the user's own checks (root and the user, the user's own group).
TEST_F(InstallChecksAsUsers, AnAccessControlListCountsAsTheMode) {
    QTemporaryDir probe;
    const QString refused = setfacl({"-m", "u:0:r", probe.path()});
    if (refused.contains(QLatin1String("Operation not supported")))
        GTEST_SKIP() << "the file system of " << probe.path().toStdString() << " keeps no access control lists";
    ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();

    struct Entry {
        const char* label;
        QString entries;  // setfacl's -m argument
        bool root, user;  // accepted by the run with rights, by the second user's checks
        gid_t group = 0;  // the owning group given first
    };
    const QString thirdUser = QString::number(third.uid), thirdGroup = QString::number(third.group);
    const QString secondUser = QString::number(second.uid), secondGroup = QString::number(second.group);
    const std::vector<Entry> entries = {
        {"another user may write", "u:" + thirdUser + ":rwx", false, false},
        {"another user may read", "u:" + thirdUser + ":r-x", true, true},
        {"another user's write is masked", "u:" + thirdUser + ":rwx,m::r-x", true, true},
        {"a group the user shares may write", "g:" + thirdGroup + ":rwx", false, false},
        {"the user may write", "u:" + secondUser + ":rwx", false, true},
        {"the user's own group may write", "g:" + secondGroup + ":rwx", false, true},
        // The mode's group bits show the mask: the owning group's own entry says it may only read.
        {"root may write, the owning group another user shares may read", "u:0:rwx,g::r-x", true, true, third.group},
    };
    const std::vector<std::pair<const char*, QString>> targets = {
        {"the folder holding the tree", "above/apps"}, {"a folder above it", "above"}, {"the program", "above/apps/tree/bin/app"}};
    for (const auto& [where, relative] : targets) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(std::string(entry.label) + " on " + where);
            QTemporaryDir temp;
            ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
            const QString tree = temp.filePath("above/apps/tree");
            makeTree(tree, {{"bin/app", "program"}});
            const QString program = tree + "/bin/app";
            const QString target = temp.filePath(relative);
            if (entry.group) {
                ASSERT_EQ(::lchown(QFile::encodeName(target).constData(), 0, entry.group), 0);
            }
            const QString failure = setfacl({"-m", entry.entries, target});
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

            QString detail;
            EXPECT_EQ(InstallChecks::rootOnly(program, &detail), entry.root) << detail.toStdString();
            if (!entry.root) {
                EXPECT_THAT(detail.toStdString(), testing::HasSubstr("through its access control list"));
            }
            detail.clear();
            EXPECT_EQ(InstallChecks::writableOnlyBy(tree, second.uid, &detail), entry.user) << detail.toStdString();
            if (!entry.user) {
                EXPECT_THAT(detail.toStdString(), testing::HasSubstr("through its access control list"));
            }
            // Opened folder by folder, as a package is, the open folders' and file's lists count.
            detail.clear();
            const int opened = InstallChecks::openPackage(program, second.uid, &detail);
            EXPECT_EQ(opened >= 0, entry.user) << detail.toStdString();
            if (opened >= 0) ::close(opened);
        }
    }
}

// A link may point anywhere inside the tree it is installed with, never out of it, even when it
// stays inside the folder the package was unpacked into.
TEST(Installer, RefusesLinksLeavingTheTree) {
    struct Case {
        const char* label;
        std::vector<std::pair<QString, QString>> links;  // name in the tree, target
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"inside", {{"share/app/icon", "../icons/app.png"}, {"bin/run", "app"}, {"share/app/sub/x", "../../.."}}, true},
        {"out of the tree, inside the unpack folder", {{"share/app/out", "../../../outside-of-tree"}}, false},
        {"absolute", {{"share/app/etc", "/etc"}}, false},
        // Read as text, "x/.." stays in share/app/sub; through the link x it leaves the tree.
        {"out through another link", {{"share/app/sub/x", "../../.."}, {"share/app/sub/y", "x/.."}}, false},
        {"a loop", {{"a", "b"}, {"b", "a"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir temp;
        const QString target = temp.filePath("installed");
        const QString source = temp.filePath("unpacked/app");
        makeTree(target, {{"bin/app", "old"}});
        makeTree(source, {{"bin/app", "new"}, {"share/icons/app.png", "png"}, {"share/app/sub/data", "data"}});
        writeFile(temp.filePath("unpacked/outside-of-tree"), "not the application's");
        for (const auto& [name, link] : c.links) ASSERT_TRUE(QFile::link(link, QDir(source).filePath(name)));
        const auto before = snapshot(target);
        QString detail;
        const auto result = Installer::replaceTree(source, target, kId, &detail);
        EXPECT_EQ(result.first, c.accepted) << detail.toStdString();
        if (!c.accepted) {
            EXPECT_THAT(detail.toStdString(), testing::HasSubstr("leads out of the tree"));
            EXPECT_EQ(snapshot(target), before);
        }
    }
}

// An update removes or replaces only the files on the installed tree's list and the files the new
// tree brings; other programs' files in a shared prefix, and the user's own, stay as they were.
// Both ways of writing the tree: swapped in beside it, or copied over it in place.
TEST(Installer, AnUpdateChangesOnlyTheApplicationsFiles) {
    const std::map<QString, QByteArray> others = {{"bin/other-tool", "another program"},
                                                  {"lib/libother.so.1", "another library"},
                                                  {"share/other-app/data", "another program's data"},
                                                  {"share/app/user-note", "the user's own file"}};
    for (const auto method : {InstallChecks::Swap, InstallChecks::InPlace}) {
        for (const bool listed : {true, false}) {
            SCOPED_TRACE(std::string(method == InstallChecks::Swap ? "swap" : "in place") + (listed ? ", listed" : ", no list"));
            QTemporaryDir temp;
            const QString target = temp.filePath("prefix");
            const QString source = temp.filePath("new/prefix");
            std::map<QString, QByteArray> old = others;
            old["bin/app"] = "old program";
            old["share/app/data"] = "old data";
            old["share/app/old-only"] = "the old version's own file";
            old["share/app/gone/inner"] = "in a folder only the old version had";
            if (listed)
                old[InstallChecks::fileListName()] =
                    listOf({".application-id", ".application-files", "bin/app", "share/app/data", "share/app/old-only",
                            "share/app/gone/inner", "../outside"});
            makeTree(target, old);
            ASSERT_TRUE(QFile::link(QStringLiteral("libother.so.1"), target + "/lib/libother.so"));
            makeTree(source, {{"bin/app", "new program"}, {"share/app/data", "new data"}, {"share/app/new-only", "new"}});
            writeFile(temp.filePath("outside"), "not in the tree");
            struct stat before {};
            ASSERT_EQ(::stat(QFile::encodeName(target + "/bin/other-tool").constData(), &before), 0);

            QString detail;
            bool done = false;
            if (method == InstallChecks::Swap) {
                done = Installer::replaceTree(source, target, kId, &detail).first;
            } else {
                done = SoftwareUpdate::TreeReplace::replace(source, target, method, &detail);
            }
            ASSERT_TRUE(done) << detail.toStdString();

            auto after = snapshot(target);
            for (const auto& [name, content] : others) EXPECT_EQ(after[name], content) << name.toStdString();
            EXPECT_EQ(after["lib/libother.so"], "-> libother.so.1");
            EXPECT_EQ(after["bin/app"], "new program");
            EXPECT_EQ(after["share/app/data"], "new data");
            EXPECT_EQ(after["share/app/new-only"], "new");
            // The old version's listed files go; without a list nothing but what the new tree replaces does.
            EXPECT_EQ(after.count("share/app/old-only"), listed ? 0u : 1u);
            EXPECT_EQ(after.count("share/app/gone"), listed ? 0u : 1u);
            EXPECT_EQ(readFile(temp.filePath("outside")), "not in the tree");
            // The result lists the new tree's files.
            EXPECT_EQ(after[InstallChecks::fileListName()],
                      listOf({".application-files", ".application-id", "bin/app", "share/app/data", "share/app/new-only"}));
            // Other files are the same files, not copies.
            struct stat kept {};
            ASSERT_EQ(::stat(QFile::encodeName(target + "/bin/other-tool").constData(), &kept), 0);
            EXPECT_EQ(kept.st_ino, before.st_ino);
            EXPECT_EQ(siblings(temp.path()), (QStringList{"new", "outside", "prefix"}));
            EXPECT_FALSE(siblings(target).join(u' ').contains(QStringLiteral(".old-")));
        }
    }
}

// The application's versioned files ("bin/helper-<version>", and "bin/helper" from before the name
// carried a version) are its own whether or not the list names them: an update removes those of
// other versions than the new tree brings, a link among them as a link, and leaves every other
// file, folder and link alone, however much its name looks like one. Both ways of writing the tree.
TEST(Installer, AnUpdateRemovesTheVersionedFilesOfOtherVersions) {
    const std::map<QString, QByteArray> others = {{"bin/helper-2.old", "the user's copy"},
                                                  {"bin/helper-x", "no version"},
                                                  {"bin/helper-", "no version"},
                                                  {"bin/helpers-2", "another name"},
                                                  {"bin/other-helper-2", "another program"},
                                                  {"bin/helper-5/inside", "in a folder of a helper's name"},
                                                  {"share/helper-2", "not where the helpers are"}};
    for (const auto method : {InstallChecks::Swap, InstallChecks::InPlace}) {
        SCOPED_TRACE(method == InstallChecks::Swap ? "swap" : "in place");
        QTemporaryDir temp;
        const QString target = temp.filePath("prefix");
        const QString source = temp.filePath("new/prefix");
        std::map<QString, QByteArray> old = others;
        old["bin/app"] = "old program";
        old["bin/helper-3"] = "the old version's helper, listed";
        old["bin/helper-2"] = "an older helper, off the list";
        old["bin/helper-40"] = "a newer helper, off the list";
        old["bin/helper"] = "the helper before its name carried a version, off the list";
        old[InstallChecks::fileListName()] = listOf({".application-files", ".application-id", "bin/app", "bin/helper-3"});
        makeTree(target, old);
        writeFile(temp.filePath("elsewhere"), "what a link of a helper's name points to");
        ASSERT_TRUE(QFile::link(temp.filePath("elsewhere"), target + "/bin/helper-9"));
        makeTree(source, {{"bin/app", "new program"}, {"bin/helper-4", "the new version's helper"}});
        auto expected = snapshot(source);
        for (const auto& [name, content] : snapshot(target))
            if (others.count(name) || name == QLatin1String("share") || name == QLatin1String("bin/helper-5"))
                expected[name] = content;

        QString detail;
        ASSERT_TRUE(SoftwareUpdate::TreeReplace::replace(source, target, method, &detail, {}, "bin/app", {"bin/helper"}))
            << detail.toStdString();
        EXPECT_EQ(withoutList(snapshot(target)), expected);
        EXPECT_EQ(readFile(target + "/" + InstallChecks::fileListName()),
                  listOf({".application-files", ".application-id", "bin/app", "bin/helper-4"}));
        EXPECT_EQ(readFile(temp.filePath("elsewhere")), "what a link of a helper's name points to");
    }
}

// Copied in place, a failure part-way puts back every file it had replaced or removed.
TEST(Installer, InPlaceAFailureHalfWayRestoresTheOldTree) {
    QTemporaryDir temp;
    const QString target = temp.filePath("app");
    const QString source = temp.filePath("new/app");
    makeTree(target, {{"bin/app", "old program"}, {"share/data", "old data"}, {"share/old-only", "old"},
                      {InstallChecks::fileListName(), listOf({"bin/app", "share/data", "share/old-only"})}});
    makeTree(source, {{"bin/app", "new program"}, {"share/data", "new data"}, {"share/new/inner", "new"}});
    // A named pipe cannot be copied: the copy stops part-way through the new tree.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(source).filePath("share/zz-pipe")).constData(), 0600), 0);
    const auto before = snapshot(target);
    QString detail;
    EXPECT_FALSE(SoftwareUpdate::TreeReplace::replace(source, target, InstallChecks::InPlace, &detail));
    EXPECT_THAT(detail.toStdString(), testing::HasSubstr("zz-pipe"));
    EXPECT_EQ(snapshot(target), before);
    EXPECT_EQ(siblings(temp.path()), (QStringList{"app", "new"}));
}

// Folders that an interrupted install left beside the tree, and the old files and new files it
// left inside it (in place), are removed by the next one, whichever way it writes the tree; a link
// among them is removed as a link, and nothing it points to is touched.
TEST(Installer, TheNextInstallRemovesLeftoversWithoutFollowingLinks) {
    for (const auto method : {InstallChecks::Swap, InstallChecks::InPlace}) {
        SCOPED_TRACE(method == InstallChecks::Swap ? "swap" : "in place");
        QTemporaryDir temp;
        const QString target = temp.filePath("app");
        const QString source = temp.filePath("new/app");
        makeTree(target, {{"bin/app", "old"}, {"share/data", "old data"}, {"share/.other.new-1", "another tree's name"}});
        makeTree(source, {{"bin/app", "new"}, {"share/data", "new data"}});
        makeTree(temp.filePath("precious"), {{"file", "must stay"}}, QString());
        makeTree(temp.filePath(".app.staging-abc123"), {{"bin/app", "a half-made copy"}}, QString());
        makeTree(temp.filePath(".app.old-def456"), {{"bin/app", "an old tree"}}, QString());
        ASSERT_TRUE(QFile::link(temp.filePath("precious"), temp.filePath(".app.old-def456/inner-link")));
        ASSERT_TRUE(QFile::link(temp.filePath("precious"), temp.filePath(".app.old-ghi789")));
        makeTree(temp.filePath(".other.old-1"), {{"x", "another tree's"}}, QString());
        makeTree(target + "/.app.old-jkl012", {{"bin/app", "the old program, kept while it was replaced"}}, QString());
        writeFile(target + "/bin/.app.new-mno345", "a new program, half written");
        writeFile(target + "/share/.app.new-pqr678", "new data, written in full");
        ASSERT_TRUE(QFile::link(temp.filePath("precious"), target + "/share/.app.new-stu901"));
        QString detail;
        ASSERT_TRUE(SoftwareUpdate::TreeReplace::replace(source, target, method, &detail)) << detail.toStdString();
        EXPECT_EQ(siblings(temp.path()), (QStringList{".other.old-1", "app", "new", "precious"}));
        EXPECT_EQ(snapshot(temp.filePath("precious"))["file"], "must stay");
        auto expected = snapshot(source);
        expected["share/.other.new-1"] = "another tree's name";
        EXPECT_EQ(withoutList(snapshot(target)), expected);
    }
}

}  // namespace
