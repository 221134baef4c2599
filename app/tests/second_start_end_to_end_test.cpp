// The real program's second start after its temporary folder was cleaned while the first instance
// runs (a cleaner of old files does this to a program that runs for days): with the single-instance
// segment removed (as ipcrm does), its key file removed, every key file of it removed, or the whole
// temporary folder removed for a while and made again, a second start hands its command line over
// and ends with 0, showing no window of its own. A second start
// that finds the first instance alive but cannot reach it (stopped here, so that it does not look
// at its segment, whose segment went) says so and ends with a code other than 0, never running as a
// second program beside it.
#include "installed_application.h"

#include "child_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>

namespace {

using base_test::ChildProcess;

// The program's single-instance key files in the home's temporary folder: the segment's
// ("qipc_sharedmemory_*") and its lock's ("qipc_systemsem_*").
QStringList keyFiles(const app_test::ApplicationHome& home, const QString& pattern) {
    const QDir folder(home.path() + QStringLiteral("/tmp"));
    QStringList files;
    for (const QString& name : folder.entryList({pattern}, QDir::Files | QDir::System)) files << folder.filePath(name);
    return files;
}

bool removeSegment(const app_test::ApplicationHome& home) {
    const QStringList files = keyFiles(home, QStringLiteral("qipc_sharedmemory_*"));
    if (files.size() != 1) return false;
    const key_t key = ::ftok(QFile::encodeName(files.first()).constData(), 'Q');
    const int id = key == key_t(-1) ? -1 : ::shmget(key, 0, 0);
    return id >= 0 && ::shmctl(id, IPC_RMID, nullptr) == 0;
}

bool removeKeyFiles(const app_test::ApplicationHome& home, const QString& pattern) {
    const QStringList files = keyFiles(home, pattern);
    bool removed = !files.isEmpty();
    for (const QString& file : files) removed = QFile::remove(file) && removed;
    return removed;
}

// Whether the process holds a lock of the system's semaphores (its segment's): one whose value is
// 0 and whose last operation was its own. Its key file is no guide: a start that made the file takes
// it away when it ends, and a new file may take the inode, and so the key, of one gone.
bool holdsALock(pid_t pid) {
    QFile list(QStringLiteral("/proc/sysvipc/sem"));
    if (!list.open(QIODevice::ReadOnly)) return false;
    list.readLine();  // the heading
    while (!list.atEnd()) {
        const QList<QByteArray> fields = list.readLine().simplified().split(' ');
        bool ok = false;
        const int id = fields.size() > 1 ? fields[1].toInt(&ok) : -1;
        if (ok && ::semctl(id, 0, GETVAL) == 0 && ::semctl(id, 0, GETPID) == pid) return true;
    }
    return false;
}

// Whether the process has stopped (state "T" in /proc).
bool stopped(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(") ");
    return end >= 0 && line.mid(end + 2, 1) == "T";
}

// Stops the first instance where it holds no lock of its segment. Stopped inside a look (as it may
// be right after a hand-over, when it looks again), it would keep every start waiting on its lock,
// which is another case than the one of a stopped instance that does not look.
bool stopOutsideItsLock(pid_t pid) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (::kill(pid, SIGSTOP) != 0) return false;
        while (!stopped(pid) && !deadline.hasExpired()) QThread::msleep(5);
        if (!holdsALock(pid)) return true;
        ::kill(pid, SIGCONT);
        QThread::msleep(20);
    }
    return false;
}

// Waits for a line of the program's log that holds the text.
bool logged(const app_test::ApplicationHome& home, const QString& text, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!home.logs().contains(text)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

TEST(SecondStartEndToEnd, HandsOverWhateverTheCleanerRemoved) {
    app_test::ApplicationHome home;
    ASSERT_TRUE(home.isValid());
    home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
    struct EndProcesses {
        const app_test::ApplicationHome& home;
        ~EndProcesses() { home.endReportedProcesses(); }
    } endProcesses{home};
    ChildProcess first(app_test::buildProgram(), {}, home.environment());
    ASSERT_TRUE(first.process().waitForStarted());
    const qint64 firstPid = first.process().processId();
    QDeadlineTimer shown(120000);
    while (!shown.hasExpired() && home.reportedBy(firstPid, QStringLiteral("window")).isEmpty() &&
           !first.process().waitForFinished(50)) {
    }
    ASSERT_FALSE(home.reportedBy(firstPid, QStringLiteral("window")).isEmpty())
        << "no main window; the log:\n" << home.logs().right(2000).toStdString();
    ASSERT_EQ(keyFiles(home, QStringLiteral("qipc_sharedmemory_*")).size(), 1);

    struct Row {
        const char* word;
        std::function<bool()> clean;
    };
    const Row rows[] = {
        {"segment-removed", [&] { return removeSegment(home); }},
        {"key-file-removed", [&] { return removeKeyFiles(home, QStringLiteral("qipc_sharedmemory_*")); }},
        {"every-key-file-removed", [&] { return removeKeyFiles(home, QStringLiteral("qipc_*")); }},
        // The whole temporary folder gone while the first instance looks, then made again.
        {"temporary-folder-gone-and-back",
         [&] {
             const QString folder = home.path() + QStringLiteral("/tmp");
             if (!QDir(folder).removeRecursively()) return false;
             const bool looked = logged(home, QStringLiteral("cannot be made again"), 30000);
             return QDir().mkpath(folder) && looked;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        ASSERT_TRUE(row.clean());
        const QString word = QString::fromLatin1(row.word);
        ChildProcess second(app_test::buildProgram(), {word}, home.environment());
        ASSERT_TRUE(second.waitForFinished(60000)) << "the second start still runs";
        EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.process().exitCode(), 0);
        EXPECT_TRUE(logged(home, QStringLiteral("a later start handed over: %1 %2").arg(app_test::buildProgram(), word), 10000))
            << "the first instance got no word; the log:\n" << home.logs().right(3000).toStdString();
        EXPECT_TRUE(home.reportedBy(second.process().processId(), QStringLiteral("window")).isEmpty());
    }

    // Alive but stopped, its segment gone: a second start cannot reach it.
    ASSERT_TRUE(stopOutsideItsLock(pid_t(firstPid)));
    ASSERT_TRUE(removeSegment(home));
    ChildProcess lost(app_test::buildProgram(), {QStringLiteral("lost")}, home.environment());
    const bool ended = lost.waitForFinished(60000);
    ::kill(pid_t(firstPid), SIGCONT);
    ASSERT_TRUE(ended) << "the start that cannot reach the first instance still runs";
    EXPECT_EQ(lost.process().exitStatus(), QProcess::NormalExit);
    EXPECT_NE(lost.process().exitCode(), 0);
    EXPECT_TRUE(home.logs().contains(QStringLiteral("is already running, but it could not be reached")));
    EXPECT_TRUE(home.reportedBy(lost.process().processId(), QStringLiteral("window")).isEmpty());
    EXPECT_FALSE(home.logs().contains(QStringLiteral("[fatal]"))) << home.logs().right(3000).toStdString();

    // Going again, it makes its segment anew: the next start hands over.
    ChildProcess found(app_test::buildProgram(), {QStringLiteral("found")}, home.environment());
    ASSERT_TRUE(found.waitForFinished(60000));
    EXPECT_EQ(found.process().exitCode(), 0);
    EXPECT_TRUE(logged(home, QStringLiteral("a later start handed over: %1 found").arg(app_test::buildProgram()), 10000));
    EXPECT_FALSE(home.logs().contains(QStringLiteral("handed over: %1 lost").arg(app_test::buildProgram())));
    first.kill();
}

}  // namespace
