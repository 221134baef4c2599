// The application installed with "cmake --install" into temporary prefixes and run for real: the
// installed tree (program, data folder, desktop entry, icon, marker), the data found from the
// installed tree and from the build tree, and the install mode of the new tree's real program
// replacing an old tree, or leaving it whole when the copy fails half-way.
#include "installed_application.h"

#include "child_process.h"
#include "throwaway_accounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace {

using app_test::ApplicationHome;
using testing::HasSubstr;
using testing::Not;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

struct InstalledTree : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(home.isValid());
    }
    void TearDown() override { home.endReportedProcesses(); }

    QString prefix(const QString& name) const { return temp.filePath(name); }

    QTemporaryDir temp;
    ApplicationHome home;
};

TEST_F(InstalledTree, InstallGivesTheTreeTheUpdaterReplaces) {
    const QString root = prefix(QStringLiteral("Zelto \"apps\" $(touch pwned)"));
    ASSERT_EQ(app_test::installApplication(root), "");
    const QString id = app_test::applicationId();
    const QString program = QDir(root).filePath(QStringLiteral("bin/") + app_test::programName());

    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_EQ(readFile(QDir(root).filePath(QStringLiteral(".application-id"))), id.toUtf8() + "\n");
    // The data the program reads, in one folder named after the application id.
    EXPECT_EQ(readFile(QDir(root).filePath(QStringLiteral("share/%1/eula.txt").arg(id))),
              readFile(QStringLiteral(SOURCE_DIR "/agreement/eula.txt")));
    EXPECT_EQ(readFile(QDir(root).filePath(QStringLiteral("share/%1/audio/alert.mp3").arg(id))),
              readFile(QStringLiteral(SOURCE_DIR "/multimedia/resources/alert.mp3")));
    // The icon and the desktop entry under the XDG folders, naming each other by installed paths.
    const QString icon = QDir(root).filePath(QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(id));
    EXPECT_TRUE(readFile(icon).startsWith("\x89PNG"));
    QString quoted = program;
    quoted.replace(u'"', QStringLiteral("\\\\\"")).replace(u'$', QStringLiteral("\\\\$"));
    const std::string entry = readFile(QDir(root).filePath(QStringLiteral("share/applications/%1.desktop").arg(id))).toStdString();
    EXPECT_THAT(entry, HasSubstr("Name=Zelto Image Compressor\n"));
    EXPECT_THAT(entry, HasSubstr(("Exec=\"" + quoted + "\" %u\n").toStdString()));
    EXPECT_THAT(entry, HasSubstr(("Icon=" + icon + "\n").toStdString()));
    EXPECT_THAT(entry, HasSubstr("MimeType=x-scheme-handler/quimbo;\n"));
    // Nothing but the application: no test program, no other application's data.
    EXPECT_EQ(app_test::entries(root), (QStringList{".application-files", ".application-id", "bin", "share"}));
    // Beside the marker, the list of every file the install wrote: what an update may replace.
    const QStringList listed = QString::fromUtf8(readFile(QDir(root).filePath(QStringLiteral(".application-files"))))
                                   .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& name : {QStringLiteral(".application-id"), QStringLiteral("bin/") + app_test::programName(),
                                QStringLiteral("share/%1/eula.txt").arg(id), QStringLiteral("share/%1/audio/alert.mp3").arg(id),
                                QStringLiteral("share/applications/%1.desktop").arg(id),
                                QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(id)})
        EXPECT_TRUE(listed.contains(name)) << name.toStdString() << "\n" << listed.join(u'\n').toStdString();
    EXPECT_EQ(app_test::entries(QDir(root).filePath(QStringLiteral("bin"))), QStringList{app_test::programName()});
    EXPECT_EQ(app_test::entries(QDir(root).filePath(QStringLiteral("share"))),
              (QStringList{"applications", "icons", id}));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("pwned"))));
}

// The agreement is shown with the text of the tree the program runs from, and the notification
// sound is found there: installed, and in the build tree.
TEST_F(InstalledTree, TheProgramFindsItsDataInstalledAndInTheBuildTree) {
    const QString root = prefix(QStringLiteral("installed"));
    ASSERT_EQ(app_test::installApplication(root), "");
    const QString id = app_test::applicationId();
    // The installed tree's own agreement text, so that the one shown is known to come from it.
    writeFile(QDir(root).filePath(QStringLiteral("share/%1/eula.txt").arg(id)), "The installed tree's terms.\n");

    struct Run {
        const char* name;
        QString program;
        QString dataFolder;
        QString agreement;
    };
    const Run runs[] = {
        {"installed", QDir(root).filePath(QStringLiteral("bin/") + app_test::programName()),
         QDir(root).filePath(QStringLiteral("share/") + id), QStringLiteral("The installed tree's terms.")},
        {"build tree", app_test::buildProgram(), QStringLiteral(BUILD_TREE "/share/") + id,
         QString::fromUtf8(readFile(QStringLiteral(SOURCE_DIR "/agreement/eula.txt"))).section(u'\n', 0, 0)},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        ApplicationHome runHome;
        base_test::ChildProcess app(run.program, {}, runHome.environment());
        // The agreement is not accepted yet: it is shown, the probe cancels it and the run ends.
        ASSERT_TRUE(app.waitForFinished(90000));
        EXPECT_EQ(runHome.reported(QStringLiteral("agreement")), QStringList{run.agreement})
            << runHome.report().join(u'\n').toStdString();
        const QString logs = runHome.logs();
        EXPECT_THAT(logs.toStdString(), HasSubstr(("sound file: " + run.dataFolder + "/audio/alert.mp3").toStdString()));
        EXPECT_THAT(logs.toStdString(), Not(HasSubstr("Agreement not found")));
        EXPECT_THAT(logs.toStdString(), HasSubstr("Agreement rejected"));
        runHome.endReportedProcesses();
    }
}

struct InstallMode : InstalledTree {
    void SetUp() override {
        InstalledTree::SetUp();
        oldTree = prefix(QStringLiteral("old tree"));
        // The new version is built for the same prefix (a package may be built for any).
        ASSERT_EQ(app_test::installApplication(oldTree), "");
        ASSERT_EQ(app_test::installApplication(oldTree, prefix(QStringLiteral("update"))), "");
        newTree = prefix(QStringLiteral("update")) + oldTree;
        const QString data = QStringLiteral("share/") + app_test::applicationId();
        // A file the old version installed (on its list) and the new one no longer has.
        writeFile(QDir(oldTree).filePath(data + QStringLiteral("/only-in-old")), "gone after the update");
        QFile list(QDir(oldTree).filePath(QStringLiteral(".application-files")));
        ASSERT_TRUE(list.open(QIODevice::Append));
        list.write((data + QStringLiteral("/only-in-old\n")).toUtf8());
        list.close();
        writeFile(QDir(newTree).filePath(data + QStringLiteral("/only-in-new")), "the new version's own file");
    }

    // The snapshot without the list of files, which an update writes anew.
    static std::map<QString, QByteArray> withoutList(std::map<QString, QByteArray> tree) {
        tree.erase(QStringLiteral(".application-files"));
        return tree;
    }

    // The new tree's program in install mode, as the old version's hand-off starts it for an
    // automatic update; its exit code.
    int runInstallMode() {
        base_test::ChildProcess install(QDir(newTree).filePath(QStringLiteral("bin/") + app_test::programName()),
                                        {QStringLiteral("--suinstall=") + oldTree, QStringLiteral("--sunolaunch=true")},
                                        home.environment());
        EXPECT_TRUE(install.waitForFinished(90000)) << home.report().join(u'\n').toStdString();
        EXPECT_EQ(install.process().exitStatus(), QProcess::NormalExit);
        return install.process().exitCode();
    }

    QString oldTree;
    QString newTree;
};

// The prefix is shared with other programs and the user: only the application's own files change.
TEST_F(InstallMode, TheNewTreesProgramReplacesOnlyTheApplicationsFiles) {
    const std::map<QString, QByteArray> others = {{"bin/other-tool", "another program"},
                                                  {"lib/libother.so.1", "another library"},
                                                  {"share/other-app/data", "another program's data"},
                                                  {"share/" + app_test::applicationId() + "/user-file", "the user's own"}};
    for (const auto& [name, content] : others) writeFile(QDir(oldTree).filePath(name), content);
    const auto fresh = app_test::snapshot(newTree);
    auto expected = withoutList(fresh);
    for (const auto& [name, content] : app_test::snapshot(oldTree))
        if (others.count(name) || name == QLatin1String("lib") || name == QLatin1String("share/other-app"))
            expected[name] = content;
    const QStringList around = app_test::entries(temp.path());

    EXPECT_EQ(runInstallMode(), 0);
    EXPECT_EQ(withoutList(app_test::snapshot(oldTree)), expected);
    EXPECT_EQ(app_test::snapshot(newTree), fresh);
    // Nothing left beside the trees (no staging folder, no old tree aside) and no failure box.
    EXPECT_EQ(app_test::entries(temp.path()), around);
    EXPECT_EQ(app_test::entries(QFileInfo(newTree).absolutePath()), QStringList{"old tree"});
    EXPECT_EQ(home.reported(QStringLiteral("box")), QStringList());
    // No relaunch was asked for: only the install run itself started.
    EXPECT_EQ(home.reported(QStringLiteral("start")).size(), 1);
}

TEST_F(InstallMode, AFailureHalfWayLeavesTheOldTreeWholeAndSaysSoInTheUsersLanguage) {
    // A named pipe cannot be copied: the copy of the new tree stops part-way.
    const QString pipe = QDir(newTree).filePath(QStringLiteral("share/%1/zz-pipe").arg(app_test::applicationId()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    home.setSetting(QStringLiteral("locale"), QStringLiteral("de"));
    const auto before = app_test::snapshot(oldTree);
    const QStringList around = app_test::entries(temp.path());

    EXPECT_EQ(runInstallMode(), 0);
    EXPECT_EQ(app_test::snapshot(oldTree), before);
    EXPECT_EQ(app_test::entries(temp.path()), around);
    // The failure box, answered by the probe, in German; the logs keep the English words.
    const QStringList boxes = home.reported(QStringLiteral("box"));
    ASSERT_EQ(boxes.size(), 1) << home.report().join(u'\n').toStdString();
    EXPECT_THAT(boxes.at(0).toStdString(), HasSubstr("Fehler 2"));
    EXPECT_THAT(boxes.at(0).toStdString(), Not(HasSubstr("Error 2")));
    EXPECT_THAT(boxes.at(0).toStdString(), Not(HasSubstr("Can't automatically update application!")));
    EXPECT_THAT(home.logs().toStdString(), HasSubstr("failed, code: 2"));
}

// A link of the new tree that leaves it (though not the folder it came in) is refused: nothing of
// the old tree changes.
TEST_F(InstallMode, ALinkLeavingTheNewTreeIsRefused) {
    ASSERT_TRUE(QFile::link(QStringLiteral("../../../outside-of-tree"),
                            QDir(newTree).filePath(QStringLiteral("share/%1/out").arg(app_test::applicationId()))));
    const auto before = app_test::snapshot(oldTree);
    EXPECT_EQ(runInstallMode(), 0);
    EXPECT_EQ(app_test::snapshot(oldTree), before);
    EXPECT_EQ(home.reported(QStringLiteral("box")).size(), 1) << home.report().join(u'\n').toStdString();
    EXPECT_THAT(home.logs().toStdString(), HasSubstr("leads out of the tree"));
}

// A user's own tree in a folder only root can write, updated by the user with umask 002 (the
// user's folders are then writable by the user's own group): the new tree is copied over the old
// one in place, as that user.
TEST_F(InstallMode, TheUsersTreeInAFolderOnlyRootCanWriteIsUpdatedInPlaceWithUmask002) {
    if (::geteuid() != 0) GTEST_SKIP() << "this row runs the install as a second user: run as root";
    velmora::test::ThrowawayAccounts accounts;
    const auto account = accounts.add();
    const uid_t user = account.uid;
    const gid_t group = account.group;
    ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
    const auto chownTree = [](const QString& root, uid_t owner, gid_t ownerGroup, bool groupWritable) {
        std::vector<QString> paths{root};
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) paths.push_back(it.next());
        for (const QString& path : paths) {
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), owner, ownerGroup), 0);
            const QFileInfo info(path);
            if (groupWritable && !info.isSymLink()) ::chmod(QFile::encodeName(path).constData(), info.isDir() ? 0775 : (info.isExecutable() ? 0775 : 0664));
        }
    };
    // The old tree is the user's; the folder holding it is root's.
    chownTree(oldTree, user, group, false);
    // The new tree lies in the user's folders, made with umask 002.
    chownTree(prefix(QStringLiteral("update")), user, group, true);
    const QString probe = temp.filePath(QStringLiteral("probe.so"));
    ASSERT_TRUE(QFile::copy(home.environment().value(QStringLiteral("LD_PRELOAD")), probe));
    ApplicationHome userHome;
    chownTree(userHome.path(), user, group, false);
    QProcessEnvironment environment = userHome.environment();
    environment.insert(QStringLiteral("LD_PRELOAD"), probe);
    auto expected = withoutList(app_test::snapshot(newTree));
    const QStringList around = app_test::entries(temp.path());

    base_test::ChildProcess install(
        QStringLiteral("/usr/bin/setpriv"),
        {QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(group), QStringLiteral("--init-groups"),
         QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("umask 002 && exec \"$0\" \"$@\""),
         QDir(newTree).filePath(QStringLiteral("bin/") + app_test::programName()), QStringLiteral("--suinstall=") + oldTree,
         QStringLiteral("--sunolaunch=true")},
        environment);
    ASSERT_TRUE(install.waitForFinished(90000)) << userHome.report().join(u'\n').toStdString();
    EXPECT_EQ(install.process().exitCode(), 0);
    EXPECT_EQ(userHome.reported(QStringLiteral("box")), QStringList()) << userHome.logs().right(3000).toStdString();
    // The new version's files, with the user's modes where the old tree had its folders.
    auto after = withoutList(app_test::snapshot(oldTree));
    for (auto* tree : {&after, &expected})
        for (auto& [name, entry] : *tree) entry = entry.mid(entry.indexOf(' ') + 1);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(QFileInfo(oldTree).ownerId(), user);
    EXPECT_EQ(app_test::entries(temp.path()), around);
    EXPECT_FALSE(app_test::entries(oldTree).join(u' ').contains(QStringLiteral(".old-")));
    userHome.endReportedProcesses();
}

}  // namespace
