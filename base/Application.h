// The application object of every program on the Qt layers: a QApplication with a single-instance
// hand-over (a second start passes a text, its command line, to the instance that runs and then
// ends), Qt's own log output routed into the logging front, and a signal for every re-activation
// after the first.
//
// The hand-over uses a 1024-byte shared segment named by the instance key and the user's id (each
// user account has its own instance; a segment another account made is never used): byte 0 is
// "0" when no message waits and "1" when one does, followed by the message in UTF-8 and a NUL
// byte. The segment is only a mailbox: whether a first instance lives is decided by a lock file
// (next to the key's name in the runtime folder) that the first instance holds. A lock left by a
// crashed or killed instance is stale and taken over, so a dead first instance never locks the
// application out. The first instance looks at the segment every second; when its key no longer
// names it (the segment removed, or the key file in the temporary folder that the key is made
// from), it makes a new one while it holds the lock, trying again at each look while it cannot
// (the temporary folder itself gone for a while). A second start that finds the lock held by a
// live instance but no segment of it in time can neither hand over nor run beside it
// (isUnreachable). Beside the lock the first instance keeps a named pipe, its doorbell, which only
// makes a hand-over quicker: a second start writes a byte to it once its message is in the
// segment, so the first instance looks at once. A doorbell removed or replaced while it runs is
// made again at a look where the name is free; something else under the name (a file, a link,
// another account's pipe) is left alone and never opened.
#pragma once

#include <QApplication>
#include <QSharedMemory>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;
class QSocketNotifier;

namespace Base {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // Claims or joins the single instance of the key for this user; only the first call has an
    // effect. An empty key claims nothing (the process is neither a second instance nor a receiver).
    void initialize(const QString& key, bool installMessageHandler);
    // The key of the segment and lock of one user's instance.
    static QString instanceKeyOfUser(const QString& key, uint userId);
    // True when another live instance holds the key: this process is a second start.
    bool isRunning() const { return running_; }
    // True when another live instance holds the key but its segment could not be had in time: this
    // process can neither hand over nor run beside it.
    bool isUnreachable() const { return unreachable_; }
    // Gives up the claim (the lock and the segment) before the application object goes: a start
    // after this becomes the first instance. Nothing in a second start or when nothing was claimed.
    void releaseInstance();
    // In a second start: waits (up to a few seconds) until the first instance has taken the
    // previous message, then writes this one. True when written, not when read.
    bool sendMessage(const QString& message);

    static QStringList argumentList(int& argc, char** argv);
    // The handler initialize installs: Qt's messages as lines of the logging front.
    static void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static Application* instance();

public slots:
    void checkForMessage();

signals:
    void messageAvailable(const QString& message);
    void dockIconClicked();

protected:
    bool event(QEvent* event) override;

private:
    // The first instance's doorbell: made and opened when it can be; made again when it went;
    // closed and removed while the lock is still held, so that the next first instance makes its own.
    void openDoorbell();
    void keepDoorbell();
    void dropDoorbell();
    void closeDoorbell();
    void ringDoorbell() const;
    // Makes the segment again when its key no longer names it.
    void keepSegment();

    bool initialised_ = false;
    bool running_ = false;
    bool unreachable_ = false;
    QSharedMemory segment_;
    int segmentId_ = -1;  // the system's id of the segment attached, as its key named it
    bool segmentMissing_ = false;  // it went and could not be made again yet
    class Poll;
    std::unique_ptr<Poll> poll_;
    std::unique_ptr<QLockFile> lock_;
    QString doorbellPath_;
    int doorbellFd_ = -1;
    QSocketNotifier* doorbell_ = nullptr;
};

}  // namespace Base
