#include "base/Application.h"

#include "base/Log.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtGui/qevent.h>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Base {

namespace {

constexpr int segmentSize = 1024;
constexpr char noMessage = '0';
constexpr char messageWaits = '1';
// How long a second start waits for the first instance to take an earlier message.
constexpr int sendWaitMs = 5000;
// After a message, the next poll comes soon: a burst of second starts is taken quickly.
constexpr int followUpPollMs = 50;
// How often the first instance looks at the segment whatever its doorbell does: a doorbell removed
// or replaced while it runs (a cleaner of the temporary folder, the user) rings no more, and a
// message left unread would keep every later second start waiting and then overwrite it.
constexpr int pollMs = 1000;

std::atomic<bool> activatedOnce{false};

// The segment the look is to find while none could be made: no key names it, so every look asks
// for one again.
constexpr int noSegmentYet = -2;

}  // namespace

void Application::handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString line = QStringLiteral("%1 (%2:%3, %4)")
                             .arg(message, QString::fromUtf8(context.file ? context.file : ""))
                             .arg(context.line)
                             .arg(QString::fromUtf8(context.function ? context.function : ""));
    switch (type) {
    case QtDebugMsg: Log::info(QStringLiteral("[From QtDebugMsg] ") + line); break;
    case QtInfoMsg: Log::info(line); break;
    case QtWarningMsg: Log::warning(line); break;
    case QtCriticalMsg: Log::error(line); break;
    case QtFatalMsg:
        Log::fatal(line);
        std::abort();
    }
}

namespace {

// A segment is used only when this user made it: one that another account created under our name
// (it could read our command lines or feed us its own) is never attached.
bool madeByThisUser(const QSharedMemory& segment) {
    const key_t key = ::ftok(QFile::encodeName(segment.nativeKey()).constData(), 'Q');
    if (key == key_t(-1)) return false;
    const int id = ::shmget(key, 0, 0);
    if (id < 0) return false;
    shmid_ds info {};
    if (::shmctl(id, IPC_STAT, &info) != 0) return false;
    return info.shm_perm.cuid == ::geteuid() && info.shm_perm.uid == ::geteuid();
}

// The segment the native key of a segment names now, or -1 for none: the key is made from the key
// file's inode, so a key file removed (a cleaner of the temporary folder) names nothing, and a
// segment removed (ipcrm) is no longer found under its key.
int segmentIdOfKey(const QByteArray& nativeKey) {
    const key_t key = ::ftok(nativeKey.constData(), 'Q');
    return key == key_t(-1) ? -1 : ::shmget(key, 0, 0);
}

// The lock file (suffix ".lock") and the doorbell (".bell") of a key, in the runtime folder.
QString instancePath(const QString& key, const QString& suffix) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/single-instance-") + QString::fromLatin1(digest) + suffix;
}

// Opens the named pipe at the path, never blocking, when it is one of this user's (the folder may
// be the shared temporary one, where another account could have put anything under the name): a
// link, another kind of file or another owner's pipe is never opened for reading or writing. The
// name is first taken without opening what it names (O_PATH), checked, and only then opened through
// that handle, so that nothing put under the name in between is opened instead.
int openOwnPipe(const QString& path, int flags) {
    const int handle = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return -1;
    struct stat named {};
    int fd = -1;
    if (::fstat(handle, &named) == 0 && S_ISFIFO(named.st_mode) && named.st_uid == ::geteuid()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle);
        fd = ::open(self.constData(), flags | O_NONBLOCK | O_CLOEXEC);
    }
    ::close(handle);
    return fd;
}

// Whether the path still names the file open as the descriptor (not whatever took its name since).
bool namesOpenFile(const QString& path, int fd) {
    struct stat named {};
    struct stat opened {};
    return ::lstat(QFile::encodeName(path).constData(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace

// The first instance's look at the segment once a second, on a thread of its own: a wake of a bare
// thread costs a fraction of one of the window's event loop, and at rest this is all the program
// does. It only reads the state byte, compares the doorbell's name with the pipe the window's
// thread holds and asks which segment the key names; whatever is to be done (taking the message
// under the lock, making a new doorbell or segment) is passed to the window's thread.
class Application::Poll {
public:
    Poll(Application* owner, const char* state, int segmentId, QByteArray nativeKey, QByteArray doorbell)
        : owner_(owner), state_(state), segmentId_(segmentId), nativeKey_(std::move(nativeKey)),
          doorbell_(std::move(doorbell)), thread_([this] { run(); }) {}
    ~Poll() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Poll(const Poll&) = delete;
    Poll& operator=(const Poll&) = delete;

    // The block the window's thread has attached (none while it makes it again) and the segment the
    // key is to name: the look asks for a new one only when the key names another.
    void holdSegment(const char* state, int segmentId) {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = state;
        segmentId_ = segmentId;
    }

    // The pipe the window's thread reads as its doorbell, or none.
    void holdDoorbell(int fd) {
        struct stat opened {};
        const bool held = fd >= 0 && ::fstat(fd, &opened) == 0;
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = held;
        device_ = opened.st_dev;
        inode_ = opened.st_ino;
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(pollMs), [this] { return stop_; })) {
            struct stat named {};
            const bool doorbellKept = held_ && ::lstat(doorbell_.constData(), &named) == 0 &&
                                      named.st_dev == device_ && named.st_ino == inode_;
            // Read without the segment's lock: a hint only, the message is taken under the lock.
            const bool waiting = state_ && __atomic_load_n(state_, __ATOMIC_RELAXED) != noMessage;
            const bool segmentKept = segmentIdOfKey(nativeKey_) == segmentId_;
            if (doorbellKept && !waiting && segmentKept) continue;
            QMetaObject::invokeMethod(owner_, [owner = owner_, segmentKept] {
                owner->keepDoorbell();
                owner->checkForMessage();
                if (!segmentKept) owner->keepSegment();
            }, Qt::QueuedConnection);
        }
    }

    Application* const owner_;
    const char* state_;
    int segmentId_;
    const QByteArray nativeKey_;
    const QByteArray doorbell_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool held_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::thread thread_;  // last: it starts once the rest is made
};

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() {
    poll_.reset();  // it reads the segment
    initialised_ = false;
    qInstallMessageHandler(nullptr);
    Log::shutdown();
    closeDoorbell();
    if (segment_.isAttached()) segment_.detach();
    lock_.reset();
}

void Application::releaseInstance() {
    if (running_) return;  // a second start holds no claim
    poll_.reset();
    closeDoorbell();
    if (segment_.isAttached()) segment_.detach();
    lock_.reset();
}

QStringList Application::argumentList(int& argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
    return list;
}

Application* Application::instance() { return qobject_cast<Application*>(QCoreApplication::instance()); }

QString Application::instanceKeyOfUser(const QString& key, uint userId) {
    return key + QStringLiteral("-") + QString::number(userId);
}

void Application::initialize(const QString& key, bool installMessageHandler) {
    if (initialised_) return;
    initialised_ = true;
    if (installMessageHandler) qInstallMessageHandler(&Application::handleQtMessage);
    if (key.isEmpty()) return;  // no claim: neither a second instance nor a receiver

    // Each user account has its own instance: the segment and the lock carry the user's id.
    const QString userKey = instanceKeyOfUser(key, uint(::geteuid()));
    segment_.setKey(userKey);
    doorbellPath_ = instancePath(userKey, QStringLiteral(".bell"));
    lock_ = std::make_unique<QLockFile>(instancePath(userKey, QStringLiteral(".lock")));
    lock_->setStaleLockTime(0);  // stale only when its process is gone, never by age
    if (!lock_->tryLock(0)) {
        const bool heldByAnother = lock_->error() == QLockFile::LockFailedError;
        lock_.reset();
        if (!heldByAnother) {
            // No lock file can be made here: a segment alone proves no live first instance.
            qDebug("Unable to create single instance.");
            return;
        }
        // A live first instance holds the lock; it may still be making the segment, or making it
        // again at its next look when the segment or its key file went.
        QDeadlineTimer deadline(sendWaitMs);
        while (!segment_.attach(QSharedMemory::ReadWrite) && !deadline.hasExpired()) QThread::msleep(20);
        if (segment_.isAttached() && !madeByThisUser(segment_)) segment_.detach();
        running_ = segment_.isAttached();
        // Started on its own it would be a second program beside the first, over the same data.
        unreachable_ = !running_;
        if (unreachable_) qDebug("Unable to reach the running instance.");
        return;
    }
    running_ = false;
    // A segment left by a killed first instance is taken over as it stands.
    if (!segment_.create(segmentSize, QSharedMemory::ReadWrite) && !segment_.attach(QSharedMemory::ReadWrite)) {
        qDebug("Unable to create single instance.");
        return;
    }
    if (segment_.size() < segmentSize || !madeByThisUser(segment_)) {
        qDebug("Unable to create single instance.");
        segment_.detach();
        return;
    }
    segment_.lock();
    static_cast<char*>(segment_.data())[0] = noMessage;
    segment_.unlock();
    const QByteArray nativeKey = QFile::encodeName(segment_.nativeKey());
    segmentId_ = segmentIdOfKey(nativeKey);
    poll_ = std::make_unique<Poll>(this, static_cast<const char*>(segment_.constData()), segmentId_, nativeKey,
                                   QFile::encodeName(doorbellPath_));
    openDoorbell();
}

void Application::keepSegment() {
    if (!poll_ || !lock_) return;
    const QByteArray nativeKey = QFile::encodeName(segment_.nativeKey());
    // Asked again by a look queued before the last one was answered.
    if (segment_.isAttached() && segmentIdOfKey(nativeKey) == segmentId_) return;
    // The look saw the key name another segment than ours (ours removed, or its key file): a second
    // start would find none and wait in vain. A new one is made under the key while this instance
    // still holds the lock, so no other start can make one in between.
    poll_->holdSegment(nullptr, -1);
    if (segment_.isAttached()) segment_.detach();
    bool made = segment_.create(segmentSize, QSharedMemory::ReadWrite) || segment_.attach(QSharedMemory::ReadWrite);
    if (made && (segment_.size() < segmentSize || !madeByThisUser(segment_))) {
        segment_.detach();
        made = false;
    }
    if (!made) {
        // Tried again at every look: what kept it from being made (the temporary folder gone, a
        // segment of another account under the key) may be over by then, and until it is made every
        // second start waits in vain. Said once, not at every look.
        if (!segmentMissing_)
            Log::warning(QStringLiteral("Application"),
                         QStringLiteral("The single-instance segment went and cannot be made again: %1; tried again every "
                                        "second").arg(segment_.errorString()));
        segmentMissing_ = true;
        // Not -1, which the key names while its key file is missing: the old segment may still be
        // attached (its detaching needs the lock, whose key file went with the folder), and the
        // next look must not take it for the one the key names.
        segmentId_ = noSegmentYet;
        poll_->holdSegment(nullptr, noSegmentYet);
        return;
    }
    segment_.lock();
    static_cast<char*>(segment_.data())[0] = noMessage;
    segment_.unlock();
    segmentId_ = segmentIdOfKey(nativeKey);
    poll_->holdSegment(static_cast<const char*>(segment_.constData()), segmentId_);
    Log::info(QStringLiteral("Application"), QStringLiteral("The single-instance segment went; it was made again"));
    segmentMissing_ = false;
}

void Application::openDoorbell() {
    // One left by a first instance that was killed is this user's and is taken over.
    const QByteArray name = QFile::encodeName(doorbellPath_);
    const bool made = ::mkfifo(name.constData(), 0600) == 0;
    if (!made && errno != EEXIST) return;
    // Opened for reading and writing: the pipe never reads as closed when a second start's end goes.
    doorbellFd_ = openOwnPipe(doorbellPath_, O_RDWR);
    if (doorbellFd_ < 0) {
        if (made) ::unlink(name.constData());  // a pipe nobody reads is no doorbell
        return;
    }
    if (poll_) poll_->holdDoorbell(doorbellFd_);
    doorbell_ = new QSocketNotifier(qintptr(doorbellFd_), QSocketNotifier::Read, this);
    connect(doorbell_, &QSocketNotifier::activated, this, [this] {
        char rings[64];
        while (::read(doorbellFd_, rings, sizeof rings) > 0) {
        }
        checkForMessage();
    });
}

void Application::keepDoorbell() {
    if (doorbellFd_ >= 0 && namesOpenFile(doorbellPath_, doorbellFd_)) return;
    // Ours went: what has its name now is left as it is, and a new one is made where the name is free.
    dropDoorbell();
    openDoorbell();
}

void Application::dropDoorbell() {
    if (doorbellFd_ < 0) return;
    if (poll_) poll_->holdDoorbell(-1);
    delete doorbell_;
    doorbell_ = nullptr;
    ::close(doorbellFd_);
    doorbellFd_ = -1;
}

void Application::closeDoorbell() {
    if (doorbellFd_ < 0) return;
    // Only our own pipe is removed, never what another put under its name.
    if (namesOpenFile(doorbellPath_, doorbellFd_)) ::unlink(QFile::encodeName(doorbellPath_).constData());
    dropDoorbell();
}

void Application::ringDoorbell() const {
    const int fd = openOwnPipe(doorbellPath_, O_WRONLY);
    if (fd < 0) return;  // no doorbell: the first instance finds the message at its next look
    const char ring = 1;
    // A full pipe has rung already.
    [[maybe_unused]] const ssize_t written = ::write(fd, &ring, 1);
    ::close(fd);
}

bool Application::sendMessage(const QString& message) {
    if (!running_) return false;
    QByteArray bytes = QByteArray(1, messageWaits) + message.toUtf8();
    bytes.append('\0');
    const int length = std::min<int>(int(bytes.size()), segment_.size());
    QDeadlineTimer deadline(sendWaitMs);
    bool rung = false;
    for (;;) {
        segment_.lock();
        char* data = static_cast<char*>(segment_.data());
        // A message not yet taken is not overwritten while the first instance may still read it.
        if (data[0] == noMessage || deadline.hasExpired()) {
            std::memcpy(data, bytes.constData(), std::size_t(length));
            segment_.unlock();
            ringDoorbell();
            return true;
        }
        segment_.unlock();
        // One left without a ring (its sender ended before it rang) is taken at this ring.
        if (!rung) ringDoorbell();
        rung = true;
        QThread::msleep(20);
    }
}

void Application::checkForMessage() {
    if (!initialised_ || !segment_.isAttached()) return;
    QByteArray block;
    segment_.lock();
    char* data = static_cast<char*>(segment_.data());
    const bool waiting = data[0] != noMessage;
    if (waiting) {
        block = QByteArray(data, segment_.size());
        data[0] = noMessage;  // taken and reset under the same lock: no sender slips in between
    }
    segment_.unlock();
    if (!waiting) return;
    const char* text = block.constData() + 1;
    const qsizetype end = block.indexOf('\0', 1);
    const qsizetype length = (end < 0 ? block.size() : end) - 1;
    QTimer::singleShot(followUpPollMs, this, &Application::checkForMessage);
    emit messageAvailable(QString::fromUtf8(text, length));
}

bool Application::event(QEvent* event) {
    if (event->type() == QEvent::ApplicationStateChange &&
        static_cast<QApplicationStateChangeEvent*>(event)->applicationState() == Qt::ApplicationActive) {
        if (activatedOnce.exchange(true)) emit dockIconClicked();
    }
    return QApplication::event(event);
}

}  // namespace Base
