// The application object's single-instance hand-over between real processes, and the URL scheme.
#include "base/Application.h"
#include "base/UrlScheme.h"

#include "child_process.h"
#include "log_capture.h"
#include "throwaway_accounts.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileOpenEvent>
#include <QSharedMemory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using base_test::ChildProcess;

QString uniqueKey() { return QStringLiteral("base-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces); }

std::unique_ptr<ChildProcess> start(const QString& key, const QStringList& words = {}) {
    return std::make_unique<ChildProcess>(QStringLiteral(BASE_TEST_CHILD),
                                          QStringList{QStringLiteral("single-instance"), key} + words);
}

// Where this user's first instance of the key keeps its doorbell (empty without a runtime folder).
QString doorbellOf(const QString& key) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) return {};
    const QByteArray digest =
        QCryptographicHash::hash(Base::Application::instanceKeyOfUser(key, uint(::geteuid())).toUtf8(),
                                 QCryptographicHash::Sha1).toHex();
    return runtime + QStringLiteral("/single-instance-") + QString::fromLatin1(digest) + QStringLiteral(".bell");
}

TEST(SingleInstance, SecondStartHandsOverItsCommandLineAndEnds) {
    const QString key = uniqueKey();
    auto first = start(key);
    ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));

    const QString awkward = QStringLiteral("quimbo://activate?id=1 \"x y\" $(rm) ü");
    auto second = start(key, {QStringLiteral("--open"), awkward});
    ASSERT_TRUE(second->waitForFinished());
    EXPECT_EQ(second->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->process().exitCode(), 0);
    EXPECT_EQ(second->waitForLine(QStringLiteral("sent")), QStringLiteral("sent"));
    EXPECT_EQ(first->waitForLine(QStringLiteral("message:")), QStringLiteral("message:--open ") + awkward);

    // A message longer than the segment arrives cut to its first 1023 bytes.
    auto longer = start(key, {QString(2000, u'x')});
    ASSERT_TRUE(longer->waitForFinished());
    EXPECT_EQ(first->waitForLine(QStringLiteral("message:")), QStringLiteral("message:") + QString(1023, u'x'));

    // An empty command line is a message too.
    auto empty = start(key);
    ASSERT_TRUE(empty->waitForFinished());
    EXPECT_EQ(empty->process().exitCode(), 0);
    EXPECT_EQ(first->waitForLine(QStringLiteral("message:")), QStringLiteral("message:"));
    first->quit();
}

// How often a process's main thread has gone to sleep after it woke (its voluntary context switches).
long long mainThreadSleeps(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:")) return line.mid(24).trimmed().toLongLong();
    }
    return -1;
}

// A first instance that waits for a hand-over sleeps: nothing wakes it until a second start rings.
TEST(SingleInstance, FirstInstanceSleepsUntilAHandOver) {
    const QString key = uniqueKey();
    auto first = start(key);
    ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    const qint64 pid = first->process().processId();
    QThread::msleep(1000);  // what its start left to do
    const long long sleeps = mainThreadSleeps(pid);
    ASSERT_GE(sleeps, 0);
    QThread::msleep(3000);
    EXPECT_EQ(mainThreadSleeps(pid), sleeps) << "the first instance woke with nothing handed over";

    auto second = start(key, {QStringLiteral("wake")});
    ASSERT_TRUE(second->waitForFinished());
    EXPECT_EQ(first->waitForLine(QStringLiteral("message:")), QStringLiteral("message:wake"));
    first->quit();
}

// Where the doorbell's name holds something that is no pipe of this user's (a file, a link to a
// pipe), the first instance leaves it as it is and looks at the segment every second: the hand-over
// still arrives.
TEST(SingleInstance, WithoutADoorbellTheHandOverStillArrives) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QByteArray pipe = QFile::encodeName(elsewhere.filePath(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    for (const bool link : {false, true}) {
        const QString key = uniqueKey();
        const QString bell = doorbellOf(key);
        ASSERT_FALSE(bell.isEmpty());
        const QByteArray name = QFile::encodeName(bell);
        if (link) {
            ASSERT_EQ(::symlink(pipe.constData(), name.constData()), 0);
        } else {
            QFile file(bell);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a pipe");
        }
        auto first = start(key);
        ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
        auto second = start(key, {QStringLiteral("polled")});
        ASSERT_TRUE(second->waitForFinished());
        EXPECT_EQ(second->process().exitCode(), 0);
        EXPECT_EQ(first->waitForLine(QStringLiteral("message:")), QStringLiteral("message:polled")) << "link " << link;
        first->quit();
        first.reset();
        struct stat left {};
        ASSERT_EQ(::lstat(name.constData(), &left), 0) << "link " << link;
        EXPECT_EQ(link ? S_ISLNK(left.st_mode) : S_ISREG(left.st_mode), true) << "link " << link;
        if (!link) {
            QFile file(bell);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("not a pipe"));
        }
        ::unlink(name.constData());
    }
}

// The native key of this user's segment of the key: a file in the temporary folder, whose inode the
// segment's key is made from. The segment's lock has a key file of its own beside it.
QString segmentKeyFileOf(const QString& key) {
    return QSharedMemory(Base::Application::instanceKeyOfUser(key, uint(::geteuid()))).nativeKey();
}
QString lockKeyFileOf(const QString& key) {
    QString file = segmentKeyFileOf(key);
    return file.replace(QStringLiteral("qipc_sharedmemory_"), QStringLiteral("qipc_systemsem_"));
}

// Removes this user's segment of the key, as ipcrm does: it goes once its last user detaches, and
// its key names nothing from now on. False when the key names no segment.
bool removeSegmentOf(const QString& key) {
    const key_t native = ::ftok(QFile::encodeName(segmentKeyFileOf(key)).constData(), 'Q');
    const int id = native == key_t(-1) ? -1 : ::shmget(native, 0, 0);
    return id >= 0 && ::shmctl(id, IPC_RMID, nullptr) == 0;
}

// The doorbell removed or replaced while the first instance runs (a cleaner of the temporary folder,
// the user): each later second start's message still arrives, at the first instance's next look at
// the segment (one a second), and none is overwritten by the next. What took the doorbell's name is
// left as it is and never opened; a free name gets a new doorbell. The segment removed, or the key
// file it is named by (a cleaner of old files in the temporary folder, to a program that runs for
// days): the first instance makes it again at its next look, and each later second start hands over
// within six seconds of its start.
TEST(SingleInstance, AHandOverArrivesWhateverBecameOfTheDoorbell) {
    enum class Replacement { Removed, RegularFile, OtherUsersPipe, SegmentRemoved, KeyFileRemoved, KeyFilesRemoved };
    struct Row {
        const char* name;
        Replacement replacement;
    };
    const Row rows[] = {
        {"removed", Replacement::Removed},
        {"regular-file", Replacement::RegularFile},
        {"other-users-pipe", Replacement::OtherUsersPipe},
        {"segment-removed", Replacement::SegmentRemoved},
        {"key-file-removed", Replacement::KeyFileRemoved},
        {"key-files-removed", Replacement::KeyFilesRemoved},
    };
    const QByteArray userText = "left here by the user";
    std::optional<velmora::test::ThrowawayAccounts> accounts;
    std::optional<velmora::test::ThrowawayAccounts::Account> other;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.replacement == Replacement::OtherUsersPipe && !other) {
            if (::geteuid() != 0) {
                ADD_FAILURE() << "another account's pipe needs an account of its own: run the test as root";
                continue;
            }
            accounts.emplace();
            other = accounts->add();
        }
        const QString key = uniqueKey();
        const QString bell = doorbellOf(key);
        ASSERT_FALSE(bell.isEmpty());
        const QByteArray name = QFile::encodeName(bell);
        auto first = start(key);
        ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
        struct stat made {};
        ASSERT_EQ(::lstat(name.constData(), &made), 0);
        ASSERT_TRUE(S_ISFIFO(made.st_mode));

        const bool segmentGoes = row.replacement == Replacement::SegmentRemoved ||
                                 row.replacement == Replacement::KeyFileRemoved ||
                                 row.replacement == Replacement::KeyFilesRemoved;
        if (!segmentGoes) {
            ASSERT_EQ(::unlink(name.constData()), 0);
        }
        int watch = -1;  // the test's reading end of the other account's pipe: a ring written into it stays
        if (row.replacement == Replacement::SegmentRemoved) {
            ASSERT_TRUE(removeSegmentOf(key));
        } else if (row.replacement == Replacement::KeyFileRemoved) {
            ASSERT_TRUE(QFile::remove(segmentKeyFileOf(key)));
        } else if (row.replacement == Replacement::KeyFilesRemoved) {
            ASSERT_TRUE(QFile::remove(segmentKeyFileOf(key)));
            ASSERT_TRUE(QFile::remove(lockKeyFileOf(key)));
        } else if (row.replacement == Replacement::RegularFile) {
            QFile file(bell);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(userText);
        } else if (row.replacement == Replacement::OtherUsersPipe) {
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
            ASSERT_EQ(::chown(name.constData(), other->uid, other->group), 0);
            watch = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(watch, 0);
        }

        // One after another: each arrives about a second after its sender's end at rest; the wait
        // leaves a loaded machine room for the look's thread to be scheduled. Where the segment
        // went, the hand-over also comes within six seconds of its sender's start.
        for (int i = 0; i < 3; ++i) {
            const QString word = QStringLiteral("%1-%2").arg(QString::fromLatin1(row.name)).arg(i);
            QElapsedTimer sinceStart;
            sinceStart.start();
            auto second = start(key, {word});
            ASSERT_TRUE(second->waitForFinished());
            EXPECT_EQ(second->process().exitCode(), 0) << second->lines().join(u'\n').toStdString();
            EXPECT_EQ(first->waitForLine(QStringLiteral("message:"), 6000), QStringLiteral("message:") + word);
            if (segmentGoes) {
                EXPECT_LE(sinceStart.elapsed(), 6000) << word.toStdString();
            }
        }
        // Two at once: the later waits until the first instance took the earlier one.
        std::vector<std::unique_ptr<ChildProcess>> pair;
        QStringList expected;
        for (const char* word : {"left", "right"}) {
            expected << QStringLiteral("message:") + QString::fromLatin1(word);
            pair.push_back(start(key, {QString::fromLatin1(word)}));
        }
        for (auto& child : pair) {
            ASSERT_TRUE(child->waitForFinished(20000));
            EXPECT_EQ(child->process().exitCode(), 0);
        }
        QStringList received;
        for (int i = 0; i < 2; ++i) received << first->waitForLine(QStringLiteral("message:"));
        received.sort();
        EXPECT_EQ(received, expected);

        struct stat now {};
        ASSERT_EQ(::lstat(name.constData(), &now), 0);
        switch (row.replacement) {
        case Replacement::SegmentRemoved:
        case Replacement::KeyFileRemoved:
        case Replacement::KeyFilesRemoved:
            // Its doorbell stayed as it was.
            EXPECT_EQ(now.st_ino, made.st_ino);
            break;
        case Replacement::Removed:
            // A new doorbell of its own, which it reads: a writer's end opens (ENXIO without a reader).
            EXPECT_TRUE(S_ISFIFO(now.st_mode));
            EXPECT_EQ(now.st_uid, ::geteuid());
            EXPECT_EQ(now.st_mode & 0777, 0600u);
            if (const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0) {
                ::close(writer);
            } else {
                ADD_FAILURE() << "the new doorbell has no reader: " << std::strerror(errno);
            }
            break;
        case Replacement::RegularFile:
            EXPECT_TRUE(S_ISREG(now.st_mode));
            break;
        case Replacement::OtherUsersPipe: {
            EXPECT_EQ(now.st_uid, other->uid);
            char ring = 0;
            EXPECT_LE(::read(watch, &ring, 1), 0) << "a second start wrote into the other account's pipe";
            ::close(watch);
            // With the test's end closed, none reads it: the first instance never opened it.
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            EXPECT_EQ(writer, -1) << "the first instance holds the other account's pipe open";
            EXPECT_EQ(errno, ENXIO);
            if (writer >= 0) ::close(writer);
            break;
        }
        }
        first->quit();
        first.reset();

        // Its own doorbell goes with the first instance; what another put there stays.
        struct stat left {};
        const bool stays = ::lstat(name.constData(), &left) == 0;
        if (row.replacement == Replacement::Removed || segmentGoes) {
            EXPECT_FALSE(stays);
        } else {
            ASSERT_TRUE(stays);
            EXPECT_EQ(left.st_ino, now.st_ino);
        }
        if (row.replacement == Replacement::RegularFile) {
            QFile file(bell);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), userText);
        }
        ::unlink(name.constData());
    }
}

// A live first instance that cannot be reached (stopped here, so that it does not look at its
// segment) and whose segment went: a second start says so and ends with a code other than 0, never
// running beside it as a first instance. Once the first instance looks again, a second start hands
// over.
TEST(SingleInstance, ASecondStartThatCannotReachTheFirstEndsWithoutRunning) {
    const QString key = uniqueKey();
    auto first = start(key);
    ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    const auto pid = pid_t(first->process().processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_TRUE(removeSegmentOf(key));
    auto lost = start(key, {QStringLiteral("lost")});
    ASSERT_TRUE(lost->waitForFinished(30000));
    EXPECT_EQ(lost->waitForLine(QString()), QStringLiteral("unreachable"));
    EXPECT_EQ(lost->process().exitStatus(), QProcess::NormalExit);
    EXPECT_NE(lost->process().exitCode(), 0);
    EXPECT_FALSE(lost->lines().contains(QStringLiteral("first")));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);

    auto found = start(key, {QStringLiteral("found")});
    ASSERT_TRUE(found->waitForFinished(30000));
    EXPECT_EQ(found->process().exitCode(), 0) << found->lines().join(u'\n').toStdString();
    EXPECT_EQ(first->waitForLine(QStringLiteral("message:"), 6000), QStringLiteral("message:found"));
    first->quit();
    EXPECT_FALSE(first->lines().contains(QStringLiteral("message:lost")));
}

TEST(SingleInstance, KilledFirstInstanceDoesNotLockTheApplicationOut) {
    const QString key = uniqueKey();
    auto first = start(key);
    ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    first->kill();  // SIGKILL: lock file and segment stay behind

    auto next = start(key);
    ASSERT_EQ(next->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    auto second = start(key, {QStringLiteral("again")});
    ASSERT_TRUE(second->waitForFinished());
    EXPECT_EQ(second->process().exitCode(), 0);
    EXPECT_EQ(next->waitForLine(QStringLiteral("message:")), QStringLiteral("message:again"));
    next->quit();
}

// An instance that gives up its claim while it still runs (the install mode before it relaunches
// the updated program): the next start becomes the first instance and receives hand-overs.
TEST(SingleInstance, AReleasedInstanceLetsTheNextStartBeFirst) {
    const QString key = uniqueKey();
    auto first = start(key);
    ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    first->process().write("release\n");
    ASSERT_EQ(first->waitForLine(QStringLiteral("released")), QStringLiteral("released"));

    auto next = start(key);
    ASSERT_EQ(next->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    auto second = start(key, {QStringLiteral("to the new first")});
    ASSERT_TRUE(second->waitForFinished());
    EXPECT_EQ(second->process().exitCode(), 0);
    EXPECT_EQ(next->waitForLine(QStringLiteral("message:")), QStringLiteral("message:to the new first"));
    EXPECT_EQ(first->process().state(), QProcess::Running);
    EXPECT_FALSE(first->lines().join(u'\n').contains(QStringLiteral("message:")));
    next->quit();
    first->quit();
}

TEST(SingleInstance, BurstOfSecondStartsAllArrive) {
    const QString key = uniqueKey();
    auto first = start(key);
    ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    std::vector<std::unique_ptr<ChildProcess>> burst;
    QStringList expected;
    for (int i = 0; i < 5; ++i) {
        expected << QStringLiteral("message:word%1").arg(i);
        burst.push_back(start(key, {QStringLiteral("word%1").arg(i)}));
    }
    for (auto& child : burst) {
        ASSERT_TRUE(child->waitForFinished(20000));
        EXPECT_EQ(child->process().exitCode(), 0);
    }
    QStringList received;
    for (int i = 0; i < 5; ++i) received << first->waitForLine(QStringLiteral("message:"));
    received.sort();
    EXPECT_EQ(received, expected);
    first->quit();
}

// Another user account on the same machine: "nobody", started through setpriv with its own runtime
// folder and the same temporary folder as this user's processes.
class TwoUsers : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_FAIL() << "the two-user test runs as root, to start a process as another user";
        setpriv_ = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        ASSERT_FALSE(setpriv_.isEmpty()) << "setpriv (util-linux) is missing";
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        otherUid_ = nobody->pw_uid;
        otherGid_ = nobody->pw_gid;
        ASSERT_TRUE(shared_.isValid() && ownRuntime_.isValid() && otherRuntime_.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(shared_.path()).constData(), 01777), 0);
        ASSERT_EQ(::chown(QFile::encodeName(otherRuntime_.path()).constData(), otherUid_, otherGid_), 0);
        // The child program must be reachable by the other user.
        ASSERT_EQ(::access(BASE_TEST_CHILD, X_OK), 0);
    }

    QProcessEnvironment environment(const QString& runtime) const {
        QProcessEnvironment result = QProcessEnvironment::systemEnvironment();
        result.insert(QStringLiteral("TMPDIR"), shared_.path());
        result.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        result.insert(QStringLiteral("HOME"), runtime);
        return result;
    }

    std::unique_ptr<ChildProcess> asThisUser(const QStringList& arguments) const {
        return std::make_unique<ChildProcess>(QStringLiteral(BASE_TEST_CHILD), arguments, environment(ownRuntime_.path()));
    }

    std::unique_ptr<ChildProcess> asOtherUser(const QStringList& arguments) const {
        const QStringList command{QStringLiteral("--reuid=%1").arg(otherUid_), QStringLiteral("--regid=%1").arg(otherGid_),
                                  QStringLiteral("--clear-groups"), QStringLiteral(BASE_TEST_CHILD)};
        return std::make_unique<ChildProcess>(setpriv_, command + arguments, environment(otherRuntime_.path()));
    }

    // The other user's child started with a key of its own, up to a few keys: the kernel keys a
    // segment and its lock by 16 bits of a file's inode, so a key may fall on a lock some other
    // process left, which the other user may not open. Its instance then runs without a segment, as
    // it should; but what is tested here needs one, so the key is given up for another. `said` is
    // the child's first line: "planted" or "first" when it has its segment, else why not.
    std::unique_ptr<ChildProcess> asOtherUserWithSegment(const std::function<QStringList(const QString& key)>& arguments,
                                                         QString& key, QString& said) const {
        std::unique_ptr<ChildProcess> child;
        for (int attempt = 0; attempt < 5; ++attempt) {
            key = uniqueKey();
            child = asOtherUser(arguments(key));
            said = child->waitForLine(QString());
            if (said == QStringLiteral("planted") || said == QStringLiteral("first")) break;
            child->quit();
        }
        return child;
    }

    QString setpriv_;
    uid_t otherUid_ = 0;
    gid_t otherGid_ = 0;
    QTemporaryDir shared_;
    QTemporaryDir ownRuntime_;
    QTemporaryDir otherRuntime_;
};

TEST_F(TwoUsers, EachUserHasItsOwnInstanceAndHandOver) {
    // The other user's first start is a first instance of its own, and its second start hands over
    // to it at once, not to this user's instance.
    QString key;
    QString said;
    auto theirs = asOtherUserWithSegment([](const QString& key) { return QStringList{QStringLiteral("single-instance"), key}; },
                                         key, said);
    ASSERT_EQ(said.toStdString(), "first");
    const QStringList claim{QStringLiteral("single-instance"), key};
    auto mine = asThisUser(claim);
    ASSERT_EQ(mine->waitForLine(QString()).toStdString(), "first");
    QElapsedTimer timer;
    timer.start();
    auto theirSecond = asOtherUser(claim + QStringList{QStringLiteral("from-them")});
    ASSERT_TRUE(theirSecond->waitForFinished());
    EXPECT_EQ(theirSecond->process().exitCode(), 0);
    EXPECT_EQ(theirSecond->waitForLine(QStringLiteral("sent")), QStringLiteral("sent"));
    EXPECT_LT(timer.elapsed(), 4000);  // no waiting for a segment that cannot be had
    EXPECT_EQ(theirs->waitForLine(QStringLiteral("message:")), QStringLiteral("message:from-them"));

    auto mySecond = asThisUser(claim + QStringList{QStringLiteral("from-me")});
    ASSERT_TRUE(mySecond->waitForFinished());
    EXPECT_EQ(mySecond->waitForLine(QStringLiteral("sent")), QStringLiteral("sent"));
    EXPECT_EQ(mine->waitForLine(QStringLiteral("message:")), QStringLiteral("message:from-me"));
    theirs->quit();
    mine->quit();
    EXPECT_FALSE(mine->lines().contains(QStringLiteral("message:from-them")));
    EXPECT_FALSE(theirs->lines().contains(QStringLiteral("message:from-me")));
}

TEST_F(TwoUsers, ASegmentMadeByAnotherUserIsNeverAttached) {
    // The other user makes a segment under this user's name.
    QString key;
    QString said;
    auto squatter = asOtherUserWithSegment(
        [](const QString& key) {
            return QStringList{QStringLiteral("plant"), Base::Application::instanceKeyOfUser(key, uint(::geteuid()))};
        },
        key, said);
    ASSERT_EQ(said.toStdString(), "planted");  // else the reason

    // This user's first start does not take it over: what the other user writes into it later never
    // arrives as a command line.
    auto mine = asThisUser({QStringLiteral("single-instance"), key});
    ASSERT_EQ(mine->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    squatter->process().write("send planted-command\n");
    ASSERT_EQ(squatter->waitForLine(QStringLiteral("sent")), QStringLiteral("sent"));
    EXPECT_TRUE(mine->waitForLine(QStringLiteral("message:"), 2500).isEmpty());

    // A second start of this user does not hand its command line to the other user's segment, nor
    // does it run beside the first instance: it says that it cannot reach it and ends.
    auto second = asThisUser({QStringLiteral("single-instance"), key, QStringLiteral("mine")});
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->waitForLine(QString()), QStringLiteral("unreachable"));
    EXPECT_NE(second->process().exitCode(), 0);
    EXPECT_FALSE(second->lines().contains(QStringLiteral("sent")));
    EXPECT_FALSE(second->lines().contains(QStringLiteral("first")));
    mine->quit();
    squatter->quit();
}

TEST(Application, EveryActivationAfterTheFirstIsAClick) {
    ChildProcess child(QStringLiteral(BASE_TEST_CHILD), {QStringLiteral("activation"), QStringLiteral("-")});
    EXPECT_EQ(child.waitForLine(QStringLiteral("clicks:")), QStringLiteral("clicks:2"));
}

TEST(UrlScheme, ExtractsTheWordAfterTheScheme) {
    struct Case {
        const char* input;
        const char* word;  // null: no match
    };
    const Case cases[] = {
        {"quimbo://activate?id=1", "activate"},
        {"quimbo:/abc", "abc"},
        {"quimbo:abc", nullptr},
        {"quimbo:///abc", nullptr},
        {" /usr/bin/app quimbo://inside", "inside"},
        {"QUIMBO://x", nullptr},
    };
    Base::UrlScheme scheme(QStringLiteral("quimbo"), QStringLiteral("app"));
    QSignalSpy spy(&scheme, &Base::UrlScheme::urlDataExtracted);
    QCoreApplication::processEvents();  // the start-up check of this process's own arguments
    spy.clear();
    for (const Case& c : cases) {
        scheme.onMessageAvailable(QString::fromUtf8(c.input));
        if (c.word) {
            ASSERT_EQ(spy.count(), 1) << c.input;
            EXPECT_EQ(spy.takeFirst().at(0).toString(), QString::fromUtf8(c.word)) << c.input;
        } else {
            EXPECT_EQ(spy.count(), 0) << c.input;
            spy.clear();
        }
    }
    // A "+" in the scheme is literal.
    Base::UrlScheme plus(QStringLiteral("a+b"), QStringLiteral("app"));
    QSignalSpy plusSpy(&plus, &Base::UrlScheme::urlDataExtracted);
    plus.onMessageAvailable(QStringLiteral("aab://no"));
    plus.onMessageAvailable(QStringLiteral("a+b://yes"));
    ASSERT_EQ(plusSpy.count(), 1);
    EXPECT_EQ(plusSpy.at(0).at(0).toString(), QStringLiteral("yes"));

    // File-open events: a scheme address is taken, a plain file is not; both go on unhandled.
    QFileOpenEvent file(QUrl(QStringLiteral("file:///tmp/x.png")));
    QFileOpenEvent address(QUrl(QStringLiteral("quimbo://open")));
    EXPECT_FALSE(scheme.eventFilter(nullptr, &file));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(scheme.eventFilter(nullptr, &address));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("open"));
}

TEST(Application, QtMessagesBecomeLinesOfTheLoggingFront) {
    struct Case {
        QtMsgType type;
        velmora::log::severity_level level;
        std::string prefix;
    };
    const Case cases[] = {
        {QtDebugMsg, velmora::log::info, "[From QtDebugMsg] "},
        {QtInfoMsg, velmora::log::info, ""},
        {QtWarningMsg, velmora::log::warning, ""},
        {QtCriticalMsg, velmora::log::error, ""},
    };
    const QMessageLogContext context("view.cpp", 42, "void View::show()", "default");
    const QMessageLogContext bare;
    for (const Case& c : cases) {
        velmora::test::LogCapture capture;
        Base::Application::handleQtMessage(c.type, context, QStringLiteral("h\u00e9llo"));
        Base::Application::handleQtMessage(c.type, bare, QStringLiteral("bare"));
        const auto records = capture.records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].level, c.level);
        EXPECT_EQ(records[0].channel, "");
        EXPECT_EQ(records[0].message, c.prefix + "h\xc3\xa9llo (view.cpp:42, void View::show())");
        EXPECT_EQ(records[1].message, c.prefix + "bare (:0, )");
    }
}

TEST(Application, ArgumentListDecodesEveryEntry) {
    int count = 0;
    EXPECT_TRUE(Base::Application::argumentList(count, nullptr).isEmpty());
    char program[] = "/bin/app";
    char word[] = "x y";
    char* vector[] = {program, word};
    count = 2;
    EXPECT_EQ(Base::Application::argumentList(count, vector), (QStringList{"/bin/app", "x y"}));
}

}  // namespace
