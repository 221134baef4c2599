// What the tests of the installed application share: the application installed into a prefix with
// "cmake --install" (as a user installs it), a temporary home to run it in (XDG folders, the
// offscreen platform, the probe that answers the update windows, see update_dialog_probe.cpp), the
// probe's report, snapshots of trees to compare them before and after an update, an X display of
// its own for runs on a screen, and the message feed of one message.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QProcess;
struct sqlite3;

namespace app_test {

// The program's name, its picture reader's and the application id the tree is named after.
QString programName();
QString readerName();
QString applicationId();
// The program in the build tree.
QString buildProgram();

// "cmake --install <build tree> --prefix <prefix>"; an empty text on success, else what went wrong.
// With a staging folder the tree is made for the prefix but written below the staging folder
// (DESTDIR), at <staging><prefix>: an update package is built so, for the prefix it replaces. With
// a component, only that component's files (one the build leaves out of a whole install), each
// written over the file of its name in the tree, whatever their times.
QString installApplication(const QString& prefix, const QString& staging = QString(), const QString& component = QString());
// The whole install with the prefix given as the bytes of its path, which may be no text at all (a
// folder's name that is not UTF-8), run from `workingDirectory` (bytes too; empty: this process's
// own folder), from which a relative prefix is taken.
QString installApplicationAt(const QByteArray& prefix, const QByteArray& workingDirectory = QByteArray());

// Every entry below root (hidden ones too) with its content: files by their bytes, links by their
// target, folders as "<dir>", named pipes as "<fifo>"; the mode's permission bits are added.
std::map<QString, QByteArray> snapshot(const QString& root);
// The names in a folder, hidden ones too, sorted.
QStringList entries(const QString& folder);
// Every log file below the folder, joined.
QString logsBelow(const QString& folder);
// Waits until the process has ended (also one that is not a child of this one); false when it
// still runs after the time.
bool waitForProcessEnd(qint64 pid, int timeoutMs);
// The fields of /proc/<pid>/stat after the name (which may hold blanks): the state is the first;
// none when the process is gone.
QList<QByteArray> statOf(qint64 pid);
// The program's measuring process: its child started with the argument that makes it one; 0 while
// it has none.
qint64 measuringChild(qint64 program);

// An X display of its own (Xvfb, a screen of 1280 x 860), ended with this object.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    // ":<number>"; empty when Xvfb did not start.
    QString name() const { return name_; }
    qint64 pid() const;

private:
    bool start();
    // Whether the server still runs and a client (xdotool) is served on its display.
    bool answers() const;

    std::unique_ptr<QProcess> server_;
    QString name_;
};

// The output of a program run on the display, trimmed; empty when it fails or takes more than 30 s.
QString onDisplay(const XvfbDisplay& display, const QString& program, const QStringList& arguments);

// A message feed of one message, whose id is "notes", with a title, a text and one button.
QByteArray messageFeed(const QString& title, const QString& text, const QString& button);

// A home of its own for the application's runs, with the application's settings file at hand.
class ApplicationHome {
public:
    ApplicationHome();
    bool isValid() const { return home_.isValid(); }
    QString path() const { return home_.path(); }
    // HOME, the XDG folders, the offscreen platform, no session bus, the probe and its report.
    QProcessEnvironment environment() const { return environment_; }
    // The application's settings ("zelto.app/Zelto Image Compressor.conf") and the organisation's.
    QString settingsFile() const;
    QString organisationSettingsFile() const;
    void setSetting(const QString& key, const QVariant& value) const;
    // The probe's lines, "<pid> <what>", in the order written.
    QStringList report() const;
    // The same lines as pairs of the pid and the rest.
    std::vector<std::pair<qint64, QString>> reportLines() const;
    // The lines of one kind ("box", "agreement", ...), without the pid and the kind.
    QStringList reported(const QString& kind) const;
    // The lines of one kind that one process wrote.
    QStringList reportedBy(qint64 pid, const QString& kind) const;
    // Waits until a process has written the line `what` (whole, after its pid): its pid, or 0 when
    // none did in time.
    qint64 waitForReport(const QString& what, int timeoutMs) const;
    // The application's log files (under the data folder), joined.
    QString logs() const;
    // Ends (SIGKILL, by pid) every process the probe reported that still runs, and removes the
    // shared-memory segments the reported processes left.
    void endReportedProcesses() const;

private:
    QTemporaryDir home_;
    QProcessEnvironment environment_;
};

// The build tree's program run in a home (offscreen, its message feed `messages`, an appcast that
// offers no update) until `done` holds, given the program's pid, and then ended: false when it did
// not hold within the time, or the program ended first.
bool runUntil(const ApplicationHome& home, const QByteArray& messages, const std::function<bool(qint64)>& done,
              int timeoutMs);

// The notifications the program of a home keeps in its database (made at its first start), read and
// written while the program does not run (it holds the file while it runs). Rows added here are as
// an earlier version stored them: the program measures their title and text when it next starts,
// and keeps the forms it found beside each.
class StoredNotifications {
public:
    explicit StoredNotifications(const ApplicationHome& home);
    ~StoredNotifications();
    StoredNotifications(const StoredNotifications&) = delete;
    StoredNotifications& operator=(const StoredNotifications&) = delete;
    // The database's file; empty when there is none yet. Its journal is written into it when the
    // last connection to it closes (the program's, or this object's).
    static QString file(const ApplicationHome& home);
    bool isValid() const { return database_ != nullptr; }
    // A row of a message's title and text, stored at `timestamp` (seconds since the epoch).
    bool add(const QString& title, const QString& text, qint64 timestamp);
    // The rows, those whose forms the program has kept, and the time of the newest.
    int count() const;
    int measured() const;
    qint64 newest() const;
    // The forms kept beside the rows, "<title's> <text's>" ("rich plain"), with how many rows keep
    // each.
    std::map<QString, int> keptForms() const;
    // Each row stored `copies` times more, its forms with it, each copy `step` seconds older than
    // the one before; the copies lie in the file in no order of their times.
    bool copy(int copies, qint64 step);

private:
    bool execute(const char* sql) const;
    qint64 number(const char* sql) const;

    sqlite3* database_ = nullptr;
};

}  // namespace app_test
