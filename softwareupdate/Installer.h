// The install mode: the new version, started by the old one with "suinstall" naming the installed
// tree, swaps its own tree in place of the old one and, after the event loop ends, relaunches the
// program at the old location with "suupdated".
//
// The swap is atomic: the new tree is copied into a staging folder beside the old one, the old tree
// is renamed aside, the staging folder renamed into place, and only then is the old tree removed.
// Any failure restores the old tree; files only the old version had do not survive. The target must
// carry this application's marker (a file naming the application id at the root of the tree), so
// no other folder is ever replaced.
//
// Run with administrator rights (pkexec starts it as root), nothing that anyone but root and the
// invoking user can write is installed: the tree to install, and every folder above it, must be
// writable by them alone. A hand-off that names the package ("supackage" with "sudigest") is
// installed from the package itself: it is copied into a folder of this process's own (mode 0700),
// its MD5 checked there against the digest the feed gave, and only then unpacked and swapped in.
// The relaunch runs as the invoking user, never as root.
#pragma once

#include "base/Logger.h"
#include "softwareupdate/Manager.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <utility>

class QSettings;

namespace SoftwareUpdate {

class Parameters;

class Installer : public QObject, Base::Logger<SoftwareUpdateChannel, Installer> {
    Q_OBJECT
public:
    enum Error { CancelError = 0, RemoveDirectoryError = 1, CopyDirectoryError = 2, ShellError = 3 };
    Q_ENUM(Error)
    enum ShellBehavior { CallOnDestructor = 0, CallOnQuit = 1 };
    Q_ENUM(ShellBehavior)

    // `installerId` is the application id the target tree's marker must name.
    Installer(const QSharedPointer<Parameters>& parameters, const QString& installerId, QObject* parent = nullptr);
    ~Installer() override;

    ShellBehavior shellBehavior() const { return shellBehavior_; }
    void setShellBehavior(ShellBehavior behavior) { shellBehavior_ = behavior; }

    // The marker file at the root of an installed tree; its content is the application id.
    static QString markerFileName();
    static bool carriesMarker(const QString& tree, const QString& applicationId);
    // The installed tree holding the running program: the program's folder, or the folder above it
    // when the program lives in the tree's "bin" folder.
    static QString runningTree();
    // Replaces `target` by a copy of `source` as described above; {true, CancelError} on success.
    static std::pair<bool, Error> replaceTree(const QString& source, const QString& target,
                                              const QString& applicationId, QString* detail = nullptr);
    // Whether only root and `user` can write `path`: it and every folder above it are owned by one
    // of them and not writable by group or others (a folder above with the sticky bit, such as
    // /tmp, may be), and it is not a link; a folder with everything below it.
    static bool writableOnlyBy(const QString& path, uid_t user, QString* detail = nullptr);
    // The privileged step of a package hand-off: copies `package` (writable only by root and
    // `user`) into `work`, a folder of this process's own that nobody else may enter, checks the
    // copy's MD5 against `digest`, unpacks it there and returns the folder of the new tree (the
    // one that carries the marker of `applicationId`); empty with the reason in `detail`.
    static QString unpackPackage(const QString& package, const QString& digest, const QString& applicationId,
                                 const QString& work, uid_t user, QString* detail = nullptr);

    // The prepared relaunch: the program at the old location and its argument vector; empty until
    // an install completed without "sunolaunch".
    QString relaunchProgram() const { return command_; }
    QStringList relaunchArguments() const { return arguments_; }

    // For tests: the tree to install (the running tree by default) and the wait before copying
    // (2 seconds, so that the old instance can finish quitting).
    void setSourceTree(const QString& tree) { sourceTree_ = tree; }
    void setStartDelay(std::chrono::milliseconds delay) { startDelay_ = delay; }

signals:
    void started();
    void completed();
    void failed(SoftwareUpdate::Installer::Error error);
    void quitRequested();

public slots:
    void install();
    void applicationAboutToQuit();

private:
    void finish(std::pair<bool, Error> result, const QString& installPath, bool noLaunch);
    void fail(Error error);
    void runShellCommand();

    QSharedPointer<Parameters> parameters_;
    QString installerId_;
    ShellBehavior shellBehavior_ = CallOnDestructor;
    QString command_;
    QStringList arguments_;
    QString sourceTree_;
    std::chrono::milliseconds startDelay_{2000};
};

}  // namespace SoftwareUpdate
