// The application's install mode as an update that needs administrator rights runs it: pkexec
// starts the program as root with almost no environment (no display, no session variables) and
// PKEXEC_UID naming the user who asked. The real program checks and unpacks the package it is
// handed and swaps the tree in; it starts nothing for the user (the application that asked
// relaunches itself). The new tree's program is a small recorder, so that a relaunch would be seen.
#include "archive_fixtures.h"

#include "softwareupdate/Installer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace {

const QString applicationId = QStringLiteral("zeltoimagecompressor");
const QString program = QStringLiteral("bin/zeltoimagecompressor");

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (permissions) file.setPermissions(permissions);
}

// Every file below root with its content.
std::map<QString, QByteArray> snapshot(const QString& root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(root).relativeFilePath(path)] = readFile(path);
    }
    return files;
}

constexpr QFileDevice::Permissions executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;

class InstallMode : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::geteuid(), 0u) << "the privileged install mode is tested as root";
        nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_TRUE(temp.isValid());
        // The invoking user reaches the trees and the report folder, as a user reaches /opt.
        ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
        report = temp.filePath("report");
        QDir().mkpath(report);
        ::chmod(QFile::encodeName(report).constData(), 01777);
        installed = temp.filePath("installed");
        writeFile(installed + "/.application-id", applicationId.toUtf8() + "\n");
        writeFile(installed + "/" + program, "old program", executable);
        writeFile(installed + "/share/zeltoimagecompressor/old-only", "gone after the update");
        // The installed version's files, as its install listed them.
        writeFile(installed + "/.application-files",
                  ".application-files\n.application-id\n" + program.toUtf8() + "\nshare/zeltoimagecompressor/old-only\n");
    }

    // The log lines of the runs as root (their home is temp/root-home).
    QString rootLogs() const {
        QString text;
        QDirIterator it(temp.filePath("root-home"), {QStringLiteral("*.log")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) text += QString::fromUtf8(readFile(it.next()));
        return text;
    }

    // The update package as the manager leaves it in the user's update folder: the new tree, whose
    // program records who runs it, with which arguments and home.
    QString makePackage() {
        const QString upd = temp.filePath("upd");
        QDir().mkpath(upd);
        QFile::setPermissions(upd, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray recorder = "#!/bin/sh\n{ id -u; echo \"$HOME\"; echo \"$0\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" +
                                    QFile::encodeName(report) + "/run.part\" && mv \"" + QFile::encodeName(report) +
                                    "/run.part\" \"" + QFile::encodeName(report) + "/run\"\n";
        const QString path = upd + "/package";
        SoftwareUpdate::test::makeZip(path, {{applicationId + "/", {}, 0755},
                                             {applicationId + "/.application-id", applicationId.toUtf8() + "\n", 0644},
                                             {applicationId + "/" + program, recorder, 0755},
                                             {applicationId + "/share/zeltoimagecompressor/new-only", "new", 0644}});
        return path;
    }

    static QString md5(const QString& path) {
        return QString::fromLatin1(QCryptographicHash::hash(readFile(path), QCryptographicHash::Md5).toHex());
    }

    // Runs the real program (from the build tree unless named) as pkexec runs it: root, PKEXEC_UID,
    // no display.
    int runAsPkexec(const QStringList& arguments, QByteArray& errors, const QString& path = QStringLiteral(ZELTO_PROGRAM)) {
        QProcessEnvironment environment;
        environment.insert("PKEXEC_UID", QString::number(nobody->pw_uid));
        environment.insert("HOME", temp.filePath("root-home"));
        environment.insert("USER", "root");
        environment.insert("LOGNAME", "root");
        environment.insert("SHELL", "/bin/sh");
        environment.insert("PATH", "/usr/sbin:/usr/bin:/sbin:/bin");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(path, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        errors = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    const passwd* nobody = nullptr;
    QTemporaryDir temp;
    QString report;
    QString installed;
};

// Root starts nothing for the user: the application that asked for the update relaunches itself.
TEST_F(InstallMode, WithoutADisplayInstallsThePackageAndLeavesTheRelaunchToTheApplication) {
    const QString package = makePackage();
    QByteArray errors;
    const int status = runAsPkexec({"--suinstall=" + installed, "--supackage=" + package, "--sudigest=" + md5(package)},
                                   errors);
    EXPECT_EQ(status, 0) << errors.toStdString();
    EXPECT_THAT(errors.toStdString(), testing::HasSubstr("The update is installed."));

    const auto tree = snapshot(installed);
    EXPECT_EQ(tree.count("share/zeltoimagecompressor/old-only"), 0u);
    EXPECT_EQ(tree.count("share/zeltoimagecompressor/new-only"), 1u);
    EXPECT_EQ(readFile(installed + "/.application-id"), applicationId.toUtf8() + "\n");

    // The run has ended; it started nothing.
    EXPECT_THAT(rootLogs().toStdString(), testing::HasSubstr("no relaunch from a privileged install"));
    EXPECT_FALSE(QFileInfo::exists(report + "/run"));
}

TEST_F(InstallMode, WithoutADisplayAFailureReportsAndKeepsTheOldTree) {
    const QString package = makePackage();
    const auto before = snapshot(installed);
    for (const QString& digest : {QString(), QString(32, u'0')}) {
        SCOPED_TRACE(digest.isEmpty() ? "no digest" : "wrong digest");
        QByteArray errors;
        QStringList arguments{"--suinstall=" + installed, "--supackage=" + package};
        if (!digest.isEmpty()) arguments << "--sudigest=" + digest;
        EXPECT_EQ(runAsPkexec(arguments, errors), 1) << errors.toStdString();
        // The reason, for the application that shows it.
        EXPECT_THAT(errors.toStdString(),
                    testing::HasSubstr(digest.isEmpty() ? "The update failed: no expected hash" : "The update failed: hash mismatch"));
        EXPECT_EQ(snapshot(installed), before);
    }
    QTest::qWait(500);
    EXPECT_FALSE(QFileInfo::exists(report + "/run"));
}

// An installed version hands off with the options it always sent: the new tree's own program,
// "suinstall" and, for an automatic update, "sunolaunch". The real program in a new tree swaps
// that tree in without a display.
TEST_F(InstallMode, WithoutADisplayTheHandOffOfInstalledVersionsSwapsTheTree) {
    const QString fresh = temp.filePath("update/zeltoimagecompressor");
    writeFile(fresh + "/.application-id", applicationId.toUtf8() + "\n");
    QDir().mkpath(fresh + "/bin");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELTO_PROGRAM), fresh + "/" + program));
    writeFile(fresh + "/share/zeltoimagecompressor/new-only", "new");
    const auto expected = snapshot(fresh);

    QByteArray errors;
    EXPECT_EQ(runAsPkexec({"--suinstall=" + installed, "--sunolaunch=true"}, errors, fresh + "/" + program), 0)
        << errors.toStdString();
    auto after = snapshot(installed);
    after.erase(".application-files");
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(QFileInfo(installed + "/" + program).isExecutable());
}

// With root's rights, a plain hand-off installs only a tree that root alone can write: one the
// invoking user could change is refused, with the reason on standard error.
TEST_F(InstallMode, WithoutADisplayAPlainHandOffFromATreeTheUserCanWriteIsRefused) {
    const QString fresh = temp.filePath("update/zeltoimagecompressor");
    writeFile(fresh + "/.application-id", applicationId.toUtf8() + "\n");
    QDir().mkpath(fresh + "/bin");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELTO_PROGRAM), fresh + "/" + program));
    QDirIterator it(fresh, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    ASSERT_EQ(::lchown(QFile::encodeName(fresh).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    while (it.hasNext()) ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    const auto before = snapshot(installed);

    QByteArray errors;
    EXPECT_EQ(runAsPkexec({"--suinstall=" + installed, "--sunolaunch=true"}, errors, fresh + "/" + program), 1)
        << errors.toStdString();
    EXPECT_THAT(errors.toStdString(), testing::HasSubstr("only root may be able to write it"));
    EXPECT_EQ(snapshot(installed), before);
}

}  // namespace
