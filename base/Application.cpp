#include "base/Application.h"

#include "base/Log.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtGui/qevent.h>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>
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

std::atomic<bool> activatedOnce{false};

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

QString lockPath(const QString& key) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/single-instance-") + QString::fromLatin1(digest) + QStringLiteral(".lock");
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() {
    initialised_ = false;
    qInstallMessageHandler(nullptr);
    Log::shutdown();
    if (segment_.isAttached()) segment_.detach();
    lock_.reset();
}

void Application::releaseInstance() {
    if (running_) return;  // a second start holds no claim
    if (pollTimer_) pollTimer_->stop();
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
    lock_ = std::make_unique<QLockFile>(lockPath(userKey));
    lock_->setStaleLockTime(0);  // stale only when its process is gone, never by age
    if (!lock_->tryLock(0)) {
        const bool heldByAnother = lock_->error() == QLockFile::LockFailedError;
        lock_.reset();
        if (!heldByAnother) {
            // No lock file can be made here: a segment alone proves no live first instance.
            qDebug("Unable to create single instance.");
            return;
        }
        // A live first instance holds the lock; it may still be making the segment.
        QDeadlineTimer deadline(sendWaitMs);
        while (!segment_.attach(QSharedMemory::ReadWrite) && !deadline.hasExpired()) QThread::msleep(20);
        if (segment_.isAttached() && !madeByThisUser(segment_)) segment_.detach();
        running_ = segment_.isAttached();
        if (!running_) qDebug("Unable to create single instance.");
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
    pollTimer_ = new QTimer(this);
    connect(pollTimer_, &QTimer::timeout, this, &Application::checkForMessage);
    pollTimer_->start(1000);
}

bool Application::sendMessage(const QString& message) {
    if (!running_) return false;
    QByteArray bytes = QByteArray(1, messageWaits) + message.toUtf8();
    bytes.append('\0');
    const int length = std::min<int>(int(bytes.size()), segment_.size());
    QDeadlineTimer deadline(sendWaitMs);
    for (;;) {
        segment_.lock();
        char* data = static_cast<char*>(segment_.data());
        // A message not yet taken is not overwritten while the first instance may still read it.
        if (data[0] == noMessage || deadline.hasExpired()) {
            std::memcpy(data, bytes.constData(), std::size_t(length));
            segment_.unlock();
            return true;
        }
        segment_.unlock();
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
