// The install mode: started with "suinstall" naming the installed tree, it writes a new tree over
// it (TreeReplace.h: swapped in atomically beside it, or copied over it in place when the folder
// holding it cannot be written), the tree's desktop entry written for the place it is installed at
// (DesktopEntry.h) as one of its files, and, when it goes after the event loop has ended,
// relaunches the program at the old location with "suupdated" (the start-up chain gives up the
// single instance before it lets the installer go, so the relaunch becomes the first instance).
// The new tree is the running program's own tree, or, with "supackage" and "sudigest", the package
// the hand-off names: copied (up to the package ceiling) into a folder of this process's own (mode
// 0700), its MD5 checked there against the digest the feed gave, and only then unpacked with the
// safe unpackers. Both trees must carry this application's marker (a
// file naming the application id at the root of the tree), so no other folder is ever replaced;
// the checks are those of InstallChecks.h, which the running application makes before it hands
// off.
//
// Nothing that anyone but root and the invoking user can write is installed. Run with
// administrator rights (pkexec starts it as root, PKEXEC_UID naming the user who asked), only
// root may be able to write the tree it installs from: a plain hand-off from a tree the user can
// write is refused, and the package is copied before anything else reads it. A privileged run never
// starts a program for the user: the application that asked relaunches itself.
#pragma once

#include "base/Logger.h"
#include "softwareupdate/InstallChecks.h"
#include "softwareupdate/LogChannel.h"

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

    // The installed tree holding the running program: the program's folder, or the folder above it
    // when the program lives in the tree's "bin" folder.
    static QString runningTree();
    // Writes the tree `source` over `target` as described above (after InstallChecks::checkTrees
    // for this process's user), with its desktop entry written for `target` (DesktopEntry.h) as one
    // of its files, the application's versioned files `versioned` of other versions removed
    // (TreeReplace.h); {true, CancelError} on success.
    static std::pair<bool, Error> replaceTree(const QString& source, const QString& target,
                                              const QString& applicationId, QString* detail = nullptr,
                                              const QStringList& versioned = {});
    // The step of a package hand-off: opens `package` as InstallChecks::openPackage does for
    // `user`, copies it into `work`, a folder of this process's own that nobody else may enter
    // (stopping at the package ceiling), checks the copy's MD5 against `digest`, unpacks it there
    // and returns the folder of the new tree (the one that carries the marker of `applicationId`);
    // empty with the reason in `detail`.
    static QString unpackPackage(const QString& package, const QString& digest, const QString& applicationId,
                                 const QString& work, uid_t user, QString* detail = nullptr,
                                 quint64 ceiling = InstallChecks::packageCeiling);

    // The prepared relaunch: the program at the old location and its argument vector; empty until
    // an install completed without "sunolaunch".
    QString relaunchProgram() const { return command_; }
    QStringList relaunchArguments() const { return arguments_; }
    // Why the install failed, in English; empty until it did.
    QString failureDetail() const { return failureDetail_; }

    // The application's files named after a version (TreeReplace::Versioned): an install removes
    // those of other versions from the tree whether or not its list names them.
    void setVersionedFiles(const QStringList& versioned) { versioned_ = versioned; }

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
    struct Outcome {
        bool ok = false;
        Error error = CancelError;
        QString detail;
    };
    void finish(const Outcome& outcome, const QString& installPath, bool noLaunch);
    void fail(Error error, const QString& detail);
    void runShellCommand();

    QSharedPointer<Parameters> parameters_;
    QString installerId_;
    ShellBehavior shellBehavior_ = CallOnDestructor;
    QString command_;
    QStringList arguments_;
    QString failureDetail_;
    bool privileged_ = false;
    QString sourceTree_;
    QStringList versioned_;
    std::chrono::milliseconds startDelay_{2000};
};

}  // namespace SoftwareUpdate
