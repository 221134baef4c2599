// The install mode over trees in a temporary folder: the atomic swap, the refusal of a folder
// that is not an installation of this application, a copy failing half-way, and the install
// run with its signals and the prepared relaunch.
#include "archive_fixtures.h"

#include "softwareupdate/Installer.h"
#include "softwareupdate/Parameters.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    if (!id.isEmpty()) writeFile(QDir(root).filePath(Installer::markerFileName()), id.toUtf8() + "\n");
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

QStringList siblings(const QString& parent) {
    return QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(Installer, SwapsTheNewTreeIntoPlace) {
    QTemporaryDir temp;
    const QString target = temp.filePath(QStringLiteral("installed app"));
    const QString source = temp.filePath(QStringLiteral("unpacked/app"));
    makeTree(target, {{"bin/app", "old program"}, {"share/old-only.txt", "gone after update"}});
    makeTree(source, {{"bin/app", "new program"}, {"share/icons/app.png", "png"}});
    QFile::setPermissions(QDir(source).filePath("bin/app"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(QFile::link(QStringLiteral("bin/app"), QDir(source).filePath("app-link")));
    const auto expected = snapshot(source);

    QString detail;
    const auto result = Installer::replaceTree(source, target, kId, &detail);
    EXPECT_TRUE(result.first) << detail.toStdString();
    EXPECT_EQ(result.second, Installer::CancelError);
    EXPECT_EQ(snapshot(target), expected);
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
        EXPECT_EQ(snapshot(target), snapshot(source));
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

// Installs the probe's tree at `prefix` with "cmake --install", as the application's is installed.
void installProbeTree(const QString& prefix) {
    QProcess install;
    install.start(QStringLiteral(CMAKE_COMMAND),
                  {"--install", QStringLiteral(BUILD_TREE), "--component", "softwareupdate-probe", "--prefix", prefix});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
        EXPECT_TRUE(Installer::carriesMarker(tree, QStringLiteral("com.example.compressor")));
        EXPECT_TRUE(QFileInfo(QDir(tree).filePath(probe)).isExecutable());
        EXPECT_TRUE(QFileInfo(QDir(tree).filePath("share/com.example.compressor")).isDir());
        EXPECT_TRUE(QFileInfo::exists(QDir(tree).filePath("share/icons/hicolor/scalable/apps/com.example.compressor.svg")));
    }
    // The desktop entry names the program by its installed path, quoted as desktop entries quote.
    const QByteArray entry = readFile(QDir(oldTree).filePath("share/applications/com.example.compressor.desktop"));
    QString quoted = QDir(oldTree).filePath(probe);
    quoted.replace("\"", "\\\\\"").replace("$", "\\\\$");
    EXPECT_THAT(entry.toStdString(), testing::HasSubstr(("Exec=\"" + quoted + "\" %u\n").toStdString()));
    EXPECT_THAT(entry.toStdString(), testing::HasSubstr("Name=Install Probe\n"));

    writeFile(QDir(oldTree).filePath("share/com.example.compressor/old-only"), "gone");
    writeFile(QDir(newTree).filePath("share/com.example.compressor/version"), "2");
    const auto expected = snapshot(newTree);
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
    EXPECT_EQ(snapshot(oldTree), expected);
    EXPECT_EQ(siblings(temp.path()), (QStringList{"old \"app\" $(touch pwned) 'x'", "report", "update"}));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("pwned")));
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

}  // namespace
