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
#include "throwaway_accounts.h"

#include <QCryptographicHash>
#include <QDirIterator>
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
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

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

// Puts `tree` where `nginx` serves it as "/package.zip": zipped under the top folder `top`, as a
// package is; `digest` receives the package's MD5.
void servePackage(const velmora::test::NginxServer& nginx, const QString& tree, const QString& top, QString* digest) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString package = work.filePath(QStringLiteral("package.zip"));
    ASSERT_NO_FATAL_FAILURE(makeZip(tree, top, package));
    QFile packageFile(package);
    ASSERT_TRUE(packageFile.open(QIODevice::ReadOnly));
    *digest = QString::fromLatin1(QCryptographicHash::hash(packageFile.readAll(), QCryptographicHash::Md5).toHex());
    ASSERT_TRUE(QFile::copy(package, QString::fromStdString(nginx.root().string()) + QStringLiteral("/package.zip")));
}

// Adds a name to the list of files of an installed tree, as if its version had installed it.
void appendToList(const QString& tree, const QString& name) {
    QFile list(QDir(tree).filePath(QStringLiteral(".application-files")));
    ASSERT_TRUE(list.open(QIODevice::Append)) << tree.toStdString();
    list.write(name.toUtf8() + "\n");
}

// A tree's snapshot without the list of files, which an update writes anew.
std::map<QString, QByteArray> withoutList(std::map<QString, QByteArray> tree) {
    tree.erase(QStringLiteral(".application-files"));
    return tree;
}

bool running(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0 && QFileInfo::exists(QStringLiteral("/proc/%1/exe").arg(pid)); }

struct UpdateEndToEnd : ::testing::Test {
    void TearDown() override { home.endReportedProcesses(); }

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
    // A file the old version installed (on its list) goes; the user's own file in the tree stays.
    writeFile(QDir(oldTree).filePath(QStringLiteral("share/%1/only-in-old").arg(id)), "gone after the update");
    appendToList(oldTree, QStringLiteral("share/%1/only-in-old").arg(id));
    writeFile(QDir(oldTree).filePath(QStringLiteral("share/%1/user-file").arg(id)), "the user's own file");
    writeFile(QDir(newTree).filePath(QStringLiteral("share/%1/only-in-new").arg(id)), "the new version's own file");
    auto expected = withoutList(app_test::snapshot(newTree));
    expected[QStringLiteral("share/%1/user-file").arg(id)] = "644 the user's own file";

    // The package: the new tree in a folder named after the application id.
    velmora::test::NginxServer nginx;
    QString digest;
    ASSERT_NO_FATAL_FAILURE(servePackage(nginx, newTree, id, &digest));
    const QString root = QString::fromStdString(nginx.root().string());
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
        for (const auto& [pid, what] : home.reportLines())
            if (what == QLatin1String("quit")) relaunched = pid;
        if (relaunched && !running(relaunched)) break;
        QThread::msleep(200);
    }
    ASSERT_NE(relaunched, 0) << home.report().join(u'\n').toStdString() << home.logs().toStdString();
    // The install gave up its single instance before it relaunched the program.
    EXPECT_EQ(home.reportedBy(relaunched, QStringLiteral("instance")), QStringList{"free"});
    QDeadlineTimer ending(30000);
    while (running(relaunched) && !ending.hasExpired()) QThread::msleep(100);
    EXPECT_FALSE(running(relaunched));

    // What each process did, in order: the old version offered and readied the update, the new
    // tree's program installed it, the old location's program started after the update.
    QStringList seen;
    for (const auto& [pid, what] : home.reportLines()) seen << what;
    EXPECT_THAT(seen, testing::Contains(QStringLiteral("offer A new version of Zelto Image Compressor is available!")))
        << seen.join(u'\n').toStdString();
    EXPECT_THAT(seen, testing::Contains(QStringLiteral("ready Install and Relaunch")));
    // The program's own starts; the process it lays outside text out in (the release notes) is
    // no start of the program's.
    const QStringList starts = seen.filter(QRegularExpression(QStringLiteral("^start(?! --lay-out-outside-text )")));
    EXPECT_THAT(seen, testing::Contains(testing::AnyOf(QStringLiteral("start --lay-out-outside-text software"),
                                                       QStringLiteral("start --lay-out-outside-text opengl"))));
    ASSERT_EQ(starts.size(), 3) << seen.join(u'\n').toStdString();
    EXPECT_EQ(starts.at(0), QStringLiteral("start ") + arguments.join(u' '));
    EXPECT_EQ(starts.at(1), QStringLiteral("start --suinstall=") + oldTree);
    EXPECT_EQ(starts.at(2), QStringLiteral("start --suupdated=true"));
    EXPECT_TRUE(seen.filter(QRegularExpression(QStringLiteral("^box"))).isEmpty()) << seen.join(u'\n').toStdString();
    // The new version starts only once the old instance is gone, so its relaunch finds none to hand over to.
    const auto all = home.reportLines();
    const auto at = [&all](qint64 pid, const QString& what) {
        for (qsizetype i = 0; i < qsizetype(all.size()); ++i)
            if ((pid == 0 || all[i].first == pid) && all[i].second.startsWith(what)) return i;
        return qsizetype(-1);
    };
    const qsizetype oldGone = at(old.process().processId(), QStringLiteral("gone"));
    EXPECT_GE(oldGone, 0);
    EXPECT_GT(at(0, QStringLiteral("start --suinstall=")), oldGone) << seen.join(u'\n').toStdString();

    // The old location holds the new tree, and nothing was left beside it.
    EXPECT_EQ(withoutList(app_test::snapshot(oldTree)), expected);
    EXPECT_EQ(app_test::entries(temp.filePath(QStringLiteral("apps"))), QStringList{"Zelto Image Compressor"});
    const std::string logs = home.logs().toStdString();
    EXPECT_THAT(logs, HasSubstr("downloaded hash " + digest.toStdString()));
    EXPECT_THAT(logs, HasSubstr("updated successfully"));
}


// The root side of a stand-in pkexec: for each request on its socket it answers as the row asks.
// "run" runs the command as root with PKEXEC_UID naming the requesting user (its peer credentials)
// and an environment as pkexec leaves it (no display, no session); "tamper" first changes the
// package the command names (as if it had changed after the application checked it); "deny" and
// "dismiss" answer as pkexec does when the user is not authorised or dismisses the dialog.
const char* const pkexecService = R"(
import json, os, socket, struct, subprocess, sys
path, mode, log, home = sys.argv[1:5]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
os.chmod(path, 0o666)
server.listen(4)
while True:
    connection, _ = server.accept()
    pid, uid, gid = struct.unpack('3i', connection.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, 12))
    data = b''
    while not data.endswith(b'\n'):
        chunk = connection.recv(65536)
        if not chunk:
            break
        data += chunk
    argv = json.loads(data)['argv']
    with open(log, 'a') as record:
        record.write(json.dumps({'uid': uid, 'argv': argv}) + '\n')
    if mode == 'deny':
        output, status = 'Error executing command as another user: Not authorized\n\nThis incident has been reported.\n', 127
    elif mode == 'dismiss':
        output, status = 'Error executing command as another user: Request dismissed\n', 126
    else:
        if mode == 'tamper':
            for argument in argv:
                if argument.startswith('--supackage='):
                    with open(argument[len('--supackage='):], 'ab') as package:
                        package.write(b'changed')
        environment = {'PKEXEC_UID': str(uid), 'HOME': home, 'USER': 'root', 'LOGNAME': 'root', 'SHELL': '/bin/sh',
                       'PATH': '/usr/sbin:/usr/bin:/sbin:/bin'}
        run = subprocess.run(argv, env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT)
        output, status = run.stdout.decode(errors='replace'), run.returncode
    connection.sendall(json.dumps({'output': output, 'status': status}).encode())
    connection.close()
)";

// The stand-in pkexec first on the application's PATH: like pkexec, it serves only a live parent;
// it hands the command to the root side and ends with its answer. A real authentication dialog
// stays up for a while: the stand-in answers once the probe has seen the window in its install
// state, so that a quick answer cannot end that state before anyone looked.
const char* const pkexecStandIn = R"(#!/usr/bin/python3
import json, os, socket, sys, time
parent = os.getppid()
if parent == 1 or not os.path.exists('/proc/%d' % parent):
    sys.stderr.write('Refusing to render service to dead parents.\n')
    sys.exit(127)
report = os.environ.get('UPDATE_PROBE_REPORT')
deadline = time.monotonic() + 60
while report and time.monotonic() < deadline:
    try:
        with open(report) as lines:
            if '%d installing' % parent in lines.read().split('\n'):
                break
    except OSError:
        pass
    time.sleep(0.05)
connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
connection.connect(@SOCKET@)
connection.sendall(json.dumps({'argv': sys.argv[1:]}).encode() + b'\n')
data = b''
while True:
    chunk = connection.recv(65536)
    if not chunk:
        break
    data += chunk
answer = json.loads(data)
sys.stderr.write(answer['output'])
sys.exit(answer['status'])
)";

void changeOwner(const QString& root, uid_t user, gid_t group) {
    ASSERT_EQ(::lchown(QFile::encodeName(root).constData(), user, group), 0) << root.toStdString();
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), user, group), 0);
}

// Updates as users have them, run at once: the application runs as the second user with umask
// 002 (its data folders are then 0775), and
// - its tree is its own but lies in a folder only root can write: updated in place, as the user,
//   without pkexec;
// - its tree belongs to root: pkexec (the stand-in) runs the installed tree's own program as root,
//   while the application waits with its window in the install state; on success the application
//   quits and starts the updated program as the user once it has given up its instance; a failure
//   of the privileged run or a refusal of pkexec shows the failure box with its message and the
//   application keeps running; a dismissed dialog shows nothing and the application keeps running.
TEST_F(UpdateEndToEnd, UpdatesThatNeedRightsAndTreesInFoldersOnlyRootCanWrite) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "these rows run the application as a second user over trees of root: run as root";
    // The user, and another one who owns a program in a tree of root's.
    velmora::test::ThrowawayAccounts accounts;
    const auto account = accounts.add();
    const auto another = accounts.add();
    const uid_t secondUser = account.uid;
    const gid_t secondGroup = account.group;
    ASSERT_TRUE(temp.isValid());
    ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
    const QString id = app_test::applicationId();
    const QString treeName = QStringLiteral("Zelto Image Compressor");

    // The package: a new tree, built for a prefix of its own.
    const QString packagePrefix = temp.filePath(QStringLiteral("package/") + treeName);
    const QString staging = temp.filePath(QStringLiteral("staging"));
    ASSERT_EQ(app_test::installApplication(packagePrefix, staging), "");
    const QString newTree = staging + packagePrefix;
    writeFile(QDir(newTree).filePath(QStringLiteral("share/%1/only-in-new").arg(id)), "the new version's own file");
    const auto expected = withoutList(app_test::snapshot(newTree));
    const QString entryName = QStringLiteral("share/applications/%1.desktop").arg(id);

    velmora::test::NginxServer nginx;
    QString digest;
    ASSERT_NO_FATAL_FAILURE(servePackage(nginx, newTree, id, &digest));
    const QString root = QString::fromStdString(nginx.root().string());
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(nginx.port());
    writeFile(root + QStringLiteral("/appcast.xml"),
              QStringLiteral(R"(<rss xmlns:sparkle="x"><channel><item><title>Zelto Image Compressor 27.0</title>)"
                             R"(<description>The new version.</description><sparkle:version>27.0.0.0100</sparkle:version>)"
                             R"(<enclosure url="%1/package.zip" md5="%2"/></item></channel></rss>)")
                  .arg(base, digest)
                  .toUtf8());
    // The probe where the second user can load it.
    const QString probe = temp.filePath(QStringLiteral("probe.so"));
    ASSERT_TRUE(QFile::copy(home.environment().value(QStringLiteral("LD_PRELOAD")), probe));

    struct Row {
        const char* label;
        bool ownTree;           // the tree is the user's (in a folder of root's); else root's
        const char* pkexec;     // the stand-in's answer; nullptr: pkexec must not be used
        bool updated;
        const char* box;        // a part of the failure box's text; nullptr: no box
        bool programOfAnotherUser = false;  // root's tree, but its program is another user's
        // Filled while running.
        QByteArray entry = {};  // the desktop entry "cmake --install" wrote for the tree
        std::unique_ptr<ApplicationHome> home = {};
        QString folder = {};
        QString tree = {};
        std::unique_ptr<base_test::ChildProcess> service = {};
        std::unique_ptr<base_test::ChildProcess> app = {};
    };
    Row rows[] = {
        {"the user's tree in a folder only root can write", true, "run", true, nullptr},
        {"root's tree, installed through pkexec", false, "run", true, nullptr},
        {"root's tree, the privileged run fails", false, "tamper", false, "hash mismatch"},
        {"root's tree, pkexec refuses: not authorised", false, "deny", false, "Not authorized"},
        {"root's tree, the authentication dialog dismissed", false, "dismiss", false, nullptr},
        // Root would run a program someone else could replace: refused before pkexec, window up.
        {"root's tree with a program root does not own", false, "run", false, "administrator rights", true},
    };
    int index = 0;
    for (Row& row : rows) {
        SCOPED_TRACE(row.label);
        row.folder = temp.filePath(QStringLiteral("row%1").arg(index++));
        const QString apps = row.folder + QStringLiteral("/apps");
        row.tree = apps + u'/' + treeName;
        ASSERT_EQ(app_test::installApplication(row.tree), "");
        row.entry = app_test::snapshot(row.tree)[entryName];
        // Installed by the version before: the marker, its list and a file of its own it no longer has.
        writeFile(QDir(row.tree).filePath(QStringLiteral("share/%1/only-in-old").arg(id)), "the old version's own file");
        appendToList(row.tree, QStringLiteral("share/%1/only-in-old").arg(id));
        if (row.ownTree) changeOwner(row.tree, secondUser, secondGroup);
        if (row.programOfAnotherUser)
            changeOwner(QDir(row.tree).filePath(QStringLiteral("bin/") + app_test::programName()), another.uid,
                        another.group);

        row.home = std::make_unique<ApplicationHome>();
        row.home->setSetting(QStringLiteral("Agreement/eula_v1"), true);
        row.home->setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);
        changeOwner(row.home->path(), secondUser, secondGroup);

        const QString bin = row.folder + QStringLiteral("/bin");
        QDir().mkpath(bin);
        const QString socket = row.folder + QStringLiteral("/pkexec.sock");
        QString standIn = QString::fromLatin1(pkexecStandIn);
        standIn.replace(QStringLiteral("@SOCKET@"), u'"' + socket + u'"');
        writeFile(bin + QStringLiteral("/pkexec"), standIn.toUtf8());
        ASSERT_EQ(::chmod(QFile::encodeName(bin + QStringLiteral("/pkexec")).constData(), 0755), 0);
        QDir().mkpath(row.folder + QStringLiteral("/root-home"));
        row.service = std::make_unique<base_test::ChildProcess>(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral("-c"), QString::fromLatin1(pkexecService), socket, QString::fromLatin1(row.pkexec),
                        row.folder + QStringLiteral("/pkexec.log"), row.folder + QStringLiteral("/root-home")});
        QDeadlineTimer bound(20000);
        while (!QFileInfo::exists(socket) && !bound.hasExpired()) QThread::msleep(20);
        ASSERT_TRUE(QFileInfo::exists(socket));

        QProcessEnvironment environment = row.home->environment();
        environment.insert(QStringLiteral("PATH"), bin + u':' + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("LD_PRELOAD"), probe);
        const QString program = QDir(row.tree).filePath(QStringLiteral("bin/") + app_test::programName());
        // As the second user, with umask 002.
        row.app = std::make_unique<base_test::ChildProcess>(
            QStringLiteral("/usr/bin/setpriv"),
            QStringList{QStringLiteral("--reuid=%1").arg(secondUser), QStringLiteral("--regid=%1").arg(secondGroup),
                        QStringLiteral("--init-groups"), QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                        QStringLiteral("umask 002 && exec \"$0\" \"$@\""), program, QStringLiteral("--appcast"),
                        base + QStringLiteral("/appcast.xml")},
            environment);
    }

    for (Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row's own assertions; one that stops ends only its row.
        [&] {
            const qint64 old = row.app->process().processId();
            const auto before = app_test::snapshot(row.tree);
            const auto report = [&] { return row.home->report().join(u'\n').toStdString() + "\n" + row.home->logs().right(4000).toStdString(); };
            if (row.updated) {
                // The old instance quits; the updated program starts, as the user, after it has gone.
                ASSERT_TRUE(row.app->waitForFinished(120000)) << report();
                EXPECT_EQ(row.app->process().exitCode(), 0);
                qint64 relaunched = 0;
                QDeadlineTimer deadline(60000);
                while (!deadline.hasExpired() && !relaunched) {
                    for (const auto& [pid, what] : row.home->reportLines())
                        if (what == QLatin1String("quit")) relaunched = pid;
                    QThread::msleep(100);
                }
                ASSERT_NE(relaunched, 0) << report();
                QDeadlineTimer ending(30000);
                while (running(relaunched) && !ending.hasExpired()) QThread::msleep(100);
                const auto seen = row.home->reportLines();
                qsizetype gone = -1, started = -1;
                QString user;
                for (qsizetype i = 0; i < qsizetype(seen.size()); ++i) {
                    if (seen[i].first == old && seen[i].second == QLatin1String("gone")) gone = i;
                    if (seen[i].first == relaunched && seen[i].second == QLatin1String("start --suupdated=true")) started = i;
                    if (seen[i].first == relaunched && seen[i].second.startsWith(QLatin1String("user "))) user = seen[i].second;
                }
                EXPECT_GE(gone, 0) << report();
                EXPECT_GT(started, gone) << report();
                EXPECT_EQ(user, QStringLiteral("user %1").arg(secondUser));
                EXPECT_EQ(row.home->reportedBy(relaunched, QStringLiteral("instance")), QStringList{"free"}) << report();
                // The new version's files, with the desktop entry written for the tree, not for the package.
                auto wanted = expected;
                wanted[entryName] = row.entry;
                EXPECT_EQ(withoutList(app_test::snapshot(row.tree)), wanted);
                EXPECT_EQ(app_test::entries(row.folder + QStringLiteral("/apps")), QStringList{treeName});
                EXPECT_FALSE(app_test::entries(row.tree).join(u' ').contains(QStringLiteral(".old-")));
                QFileInfo program(QDir(row.tree).filePath(QStringLiteral("bin/") + app_test::programName()));
                EXPECT_EQ(program.ownerId(), row.ownTree ? secondUser : 0u);
            } else {
                // The application keeps running after the failure box, or after the cancel.
                QDeadlineTimer deadline(120000);
                const QString wanted = row.box ? QStringLiteral("box ") : QStringLiteral("operation canceled");
                bool done = false;
                while (!done && !deadline.hasExpired() && running(old)) {
                    for (const auto& [pid, what] : row.home->reportLines()) done = done || what.startsWith(wanted);
                    done = done || (!row.box && row.home->logs().contains(wanted));
                    QThread::msleep(100);
                }
                ASSERT_TRUE(done) << report();
                EXPECT_TRUE(running(old)) << report();
                QStringList boxes;
                for (const auto& [pid, what] : row.home->reportLines())
                    if (what.startsWith(QLatin1String("box "))) boxes << what;
                if (row.box) {
                    ASSERT_EQ(boxes.size(), 1) << report();
                    EXPECT_THAT(boxes[0].toStdString(), HasSubstr(row.box));
                } else {
                    EXPECT_TRUE(boxes.isEmpty()) << report();
                }
                EXPECT_EQ(app_test::snapshot(row.tree), before);
                row.home->endReportedProcesses();
            }
            // The window showed the install while pkexec ran.
            bool installing = false;
            for (const auto& [pid, what] : row.home->reportLines()) installing = installing || (pid == old && what == QLatin1String("installing"));
            const bool pkexecUsed = !row.ownTree && !row.programOfAnotherUser;
            EXPECT_EQ(installing, pkexecUsed) << report();
            QFile log(row.folder + QStringLiteral("/pkexec.log"));
            const QString asked = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
            if (!pkexecUsed) {
                EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
            } else {
                // The installed tree's own program, for the second user, with the package and its digest.
                const QString program = QDir(row.tree).filePath(QStringLiteral("bin/") + app_test::programName());
                EXPECT_THAT(asked.toStdString(), HasSubstr(QStringLiteral("{\"uid\": %1, \"argv\": [\"%2\", \"--suinstall=%3\", "
                                                                          "\"--sunolaunch=true\", \"--supackage=")
                                                               .arg(secondUser)
                                                               .arg(program, row.tree)
                                                               .toStdString()));
                EXPECT_THAT(asked.toStdString(), HasSubstr(("\"--sudigest=" + digest + "\"]}").toStdString()));
            }
        }();
        row.home->endReportedProcesses();
    }
}

}  // namespace
