// The whole self-update of the installed application with real processes: the old tree's program,
// given a local feed with the "appcast" option, checks it (served by nginx on 127.0.0.1), offers
// the update, downloads the zip made from the new tree, checks its digest, unpacks it and, when
// the user installs, hands off to the new tree's program, which replaces the old tree and
// relaunches the program at the old location. The windows are answered with the keyboard by the
// probe loaded into every process (update_dialog_probe.cpp); the relaunched program quits once
// its main window shows. The feed's enclosure is limited to the installation's A/B segment.
#include "installed_application.h"

#include "child_process.h"
#include "nginx_server.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using app_test::ApplicationHome;
using testing::HasSubstr;

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A zip of `tree` under the top folder `top`, with the entries' modes, made by Debian's Python.
void makeZip(const QString& tree, const QString& top, const QString& zip) {
    static const char* script = R"(
import os, sys, zipfile
tree, top, out = sys.argv[1:4]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as archive:
    for folder, folders, files in os.walk(tree):
        folders.sort()
        for name in sorted(folders) + sorted(files):
            path = os.path.join(folder, name)
            archive.write(path, os.path.join(top, os.path.relpath(path, tree)))
)";
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), tree, top, zip});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAll().toStdString();
}

bool running(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0 && QFileInfo::exists(QStringLiteral("/proc/%1/exe").arg(pid)); }

struct UpdateEndToEnd : ::testing::Test {
    void TearDown() override { home.endReportedProcesses(); }

    // The probe's lines "<pid> <what>" as pairs, in order.
    std::vector<std::pair<qint64, QString>> lines() const {
        std::vector<std::pair<qint64, QString>> result;
        for (const QString& line : home.report()) result.emplace_back(line.section(u' ', 0, 0).toLongLong(), line.section(u' ', 1));
        return result;
    }

    QTemporaryDir temp;
    ApplicationHome home;
};

TEST_F(UpdateEndToEnd, CheckDownloadUnpackHandOffInstallRelaunch) {
    ASSERT_TRUE(temp.isValid());
    const QString id = app_test::applicationId();
    const QString oldTree = temp.filePath(QStringLiteral("apps/Zelto Image Compressor"));
    const QString staging = temp.filePath(QStringLiteral("staging"));
    ASSERT_EQ(app_test::installApplication(oldTree), "");
    ASSERT_EQ(app_test::installApplication(oldTree, staging), "");
    const QString newTree = staging + oldTree;
    writeFile(QDir(oldTree).filePath(QStringLiteral("share/%1/only-in-old").arg(id)), "gone after the update");
    writeFile(QDir(newTree).filePath(QStringLiteral("share/%1/only-in-new").arg(id)), "the new version's own file");
    const auto expected = app_test::snapshot(newTree);

    // The package: the new tree in a folder named after the application id.
    const QString package = temp.filePath(QStringLiteral("package.zip"));
    makeZip(newTree, id, package);
    QFile packageFile(package);
    ASSERT_TRUE(packageFile.open(QIODevice::ReadOnly));
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(packageFile.readAll(), QCryptographicHash::Md5).toHex());

    velmora::test::NginxServer nginx;
    const QString root = QString::fromStdString(nginx.root().string());
    ASSERT_TRUE(QFile::copy(package, root + QStringLiteral("/package.zip")));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(nginx.port());
    // The installation's segment is 7; the first enclosure is for segment 3 only and names a
    // package that does not exist.
    writeFile(root + QStringLiteral("/appcast.xml"),
              QStringLiteral(R"(<rss xmlns:sparkle="x"><channel><item><title>Zelto Image Compressor 27.0</title>)"
                             R"(<description>The new version.</description><sparkle:version>27.0.0.0100</sparkle:version>)"
                             R"(<enclosure sparkle:segments="3" url="%1/missing.zip" md5="%2"/>)"
                             R"(<enclosure sparkle:segments="1, 7" url="%1/package.zip" md5="%3"/>)"
                             R"(</item></channel></rss>)")
                  .arg(base, QString(32, u'0'), digest)
                  .toUtf8());
    {
        QSettings organisation(home.organisationSettingsFile(), QSettings::IniFormat);
        organisation.setValue(QStringLiteral("AB Testing/id"), 7);
        organisation.setValue(QStringLiteral("AB Testing/Version"), 2);
    }
    home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
    // Updates are offered, not installed silently: the user installs from the windows.
    home.setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);

    const QString program = QDir(oldTree).filePath(QStringLiteral("bin/") + app_test::programName());
    const QStringList arguments{QStringLiteral("--appcast"), base + QStringLiteral("/appcast.xml"), QStringLiteral("--log"),
                                QStringLiteral("all=trace")};
    base_test::ChildProcess old(program, arguments, home.environment());
    // The first check runs 10 seconds after the start; the old version quits to install.
    ASSERT_TRUE(old.waitForFinished(90000)) << home.report().join(u'\n').toStdString() << "\n"
                                            << home.logs().right(6000).toStdString();
    EXPECT_EQ(old.process().exitCode(), 0);

    // The relaunched program reports its start and quits once its window shows.
    qint64 relaunched = 0;
    QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired()) {
        for (const auto& [pid, what] : lines())
            if (what == QLatin1String("quit")) relaunched = pid;
        if (relaunched && !running(relaunched)) break;
        QThread::msleep(200);
    }
    ASSERT_NE(relaunched, 0) << home.report().join(u'\n').toStdString() << home.logs().toStdString();
    QDeadlineTimer ending(30000);
    while (running(relaunched) && !ending.hasExpired()) QThread::msleep(100);
    EXPECT_FALSE(running(relaunched));

    // What each process did, in order: the old version offered and readied the update, the new
    // tree's program installed it, the old location's program started after the update.
    QStringList seen;
    for (const auto& [pid, what] : lines()) seen << what;
    EXPECT_THAT(seen, testing::Contains(QStringLiteral("offer A new version of Zelto Image Compressor is available!")))
        << seen.join(u'\n').toStdString();
    EXPECT_THAT(seen, testing::Contains(QStringLiteral("ready Install and Relaunch")));
    const QStringList starts = seen.filter(QRegularExpression(QStringLiteral("^start")));
    ASSERT_EQ(starts.size(), 3) << seen.join(u'\n').toStdString();
    EXPECT_EQ(starts.at(0), QStringLiteral("start ") + arguments.join(u' '));
    EXPECT_EQ(starts.at(1), QStringLiteral("start --suinstall=") + oldTree);
    EXPECT_EQ(starts.at(2), QStringLiteral("start --suupdated=true"));
    EXPECT_TRUE(seen.filter(QRegularExpression(QStringLiteral("^box"))).isEmpty()) << seen.join(u'\n').toStdString();

    // The old location holds the new tree, and nothing was left beside it.
    EXPECT_EQ(app_test::snapshot(oldTree), expected);
    EXPECT_EQ(app_test::entries(temp.filePath(QStringLiteral("apps"))), QStringList{"Zelto Image Compressor"});
    const std::string logs = home.logs().toStdString();
    EXPECT_THAT(logs, HasSubstr("downloaded hash " + digest.toStdString()));
    EXPECT_THAT(logs, HasSubstr("updated successfully"));
}

}  // namespace
