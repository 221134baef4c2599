/*
 * Carries an install from the request to the relaunch. install() gathers its settings and hands
 * copies to a pool thread, which waits, unpacks a package if one is named, checks both trees and
 * replaces the target. The Outcome returns through a future watcher to finish(), which calls
 * fail() or, for an unprivileged run that may launch, fills command_ and arguments_; both paths
 * end in quitRequested(). The prepared program starts later, in runShellCommand(), from the quit
 * signal or the destructor as shellBehavior_ says. replaceTree() does the checking and replacing
 * alone, in the caller's thread.
 */
#include "softwareupdate/Installer.h"

#include "base/SettingsDiagnostics.h"
#include "base/Shell.h"
#include "softwareupdate/Analytics.h"
#include "softwareupdate/DesktopEntry.h"
#include "softwareupdate/LzmaDecoder.h"
#include "softwareupdate/Parameters.h"
#include "softwareupdate/TreeReplace.h"
#include "softwareupdate/Unzip.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace SoftwareUpdate {

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

void sendEvent(const QString& action, const QString& label = {}) {
    // Without a sender the event is dropped, so an install never depends on analytics.
    if (auto sender = Analytics::sender()) sender->addEvent(QStringLiteral("Update"), action, label);
}

// Reports an unpacker's failure text; never interrupts.
struct UnpackDelegate : velmora::minizipcxx::UnzipDelegate, velmora::lzmacxx::DecodeDelegate {
    // Both unpackers report into this one string, so unpackPackage() reads the reason from the
    // same place whichever format ran. A later text replaces an earlier one.
    std::string message;
    void unzipProgress(double) override {}
    bool unzipCheckInterrupt() override { return false; }
    void unzipErrorMessage(const std::string& text) override { message = text; }
    void decodeProgress(double) override {}
    bool decodeCheckInterrupt() override { return false; }
    void decodeErrorMessage(const std::string& text) override { message = text; }
};

}  // namespace

// Each step works on what the step before it proved: private folder, checked file, bounded copy,
// matching digest, unpacked tree. An empty result means failure, so callers test isEmpty().
QString Installer::unpackPackage(const QString& package, const QString& digest, const QString& applicationId,
                                 const QString& work, uid_t user, QString* detail, quint64 ceiling) {
    const auto failure = [detail](const QString& why) {
        if (detail) *detail = why;
        return QString();
    };
    // A blank digest counts as missing and is refused before the package is touched. Surrounding
    // spaces or a line end would otherwise make a correct digest fail the comparison.
    const QString expected = digest.trimmed();
    if (expected.isEmpty()) return failure(QStringLiteral("no expected hash"));

    // The work folder is this process's own: what is checked there stays as it was checked.
    struct stat status {};
    // lstat does not follow a link, so a link to a folder is refused too. The mask 077 covers the
    // group's and others' bits: 0700 leaves 0 and passes, 0750 leaves 050 and is refused.
    if (::lstat(QFile::encodeName(work).constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        return failure(QStringLiteral("the work folder %1 is not private to this process").arg(work));

    if (package.isEmpty()) return failure(QStringLiteral("no package"));
    // openPackage() puts its own reason in detail, so the failure return below is a bare empty
    // string that leaves that text alone.
    const int in = InstallChecks::openPackage(package, user, detail);
    if (in < 0) return {};
    QFile original;
    // Once this open succeeds the QFile owns the descriptor and closes it; when it fails the
    // descriptor is closed by hand.
    if (!original.open(in, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(in);
        return failure(QStringLiteral("can't read the package %1").arg(package));
    }

    const QString copyPath = QDir(work).filePath(QStringLiteral("package"));
    {
        // NewOnly refuses an existing file, so a work folder serves one package only. The braces
        // close the copy before it is opened again for the digest.
        QFile copy(copyPath);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return failure(QStringLiteral("can't copy the package: ") + copy.errorString());
        // The ceiling holds for the bytes copied, whatever the size was when the file was opened.
        quint64 copied = 0;
        QByteArray block;
        // read() returns an empty block both at the end and on an error, so the loop alone does
        // not prove a whole copy; original.error() is asked afterwards.
        while (!(block = original.read(1 << 16)).isEmpty()) {
            copied += static_cast<quint64>(block.size());
            // Tested before the write, so no more than the ceiling reaches the disk, and a package
            // of exactly that size passes. With a ceiling of 100000, the first full block gives
            // 65536 and is written, a second one gives 131072 and ends the copy.
            if (copied > ceiling)
                return failure(QStringLiteral("the package %1 is too large").arg(package));
            if (copy.write(block) != block.size()) return failure(QStringLiteral("can't copy the package: ") + copy.errorString());
        }
        // flush() brings out write errors still held back by the file's buffer, such as a full
        // disk.
        if (original.error() != QFileDevice::NoError || !copy.flush())
            return failure(QStringLiteral("can't copy the package: ") + original.errorString());
    }
    original.close();

    // The digest of the copy, the bytes that are unpacked.
    QFile copy(copyPath);
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!copy.open(QIODevice::ReadOnly) || !md5.addData(&copy))
        return failure(QStringLiteral("can't read the copied package"));
    const QString actual = QString::fromLatin1(md5.result().toHex());
    // toHex() gives lower-case digits while the expected digest may come in capitals, hence the
    // comparison without case.
    if (actual.compare(expected, Qt::CaseInsensitive) != 0)
        return failure(QStringLiteral("hash mismatch: expected %1, package %2").arg(expected, actual));
    // Hashing left the position at the end of the file; without going back the signature read
    // would get nothing.
    copy.seek(0);
    // These first six bytes alone choose the unpacker, not the file's name. Anything else, a
    // shorter file included, goes to the zip unpacker, which has to reject what it can't read.
    const bool sevenZip = copy.read(6) == QByteArray("7z\xBC\xAF\x27\x1C", 6);
    copy.close();

    const QString folder = QDir(work).filePath(QStringLiteral("unpacked"));
    UnpackDelegate delegate;
    const std::string from = QFile::encodeName(copyPath).toStdString();
    const std::string to = QFile::encodeName(folder).toStdString();
    const int code = sevenZip ? velmora::lzmacxx::Decoder::start(delegate, from, to)
                              : velmora::minizipcxx::Unzip::start(delegate, from, to);
    if (code != 0)
        return failure(QStringLiteral("%1 code %2: %3").arg(sevenZip ? QStringLiteral("lzma") : QStringLiteral("zip")).arg(code)
                           .arg(QString::fromStdString(delegate.message)));
    // The new tree: the folder named after the application, else the one folder carrying its marker.
    const QString named = QDir(folder).filePath(applicationId);
    if (InstallChecks::carriesMarker(named, applicationId)) return named;
    // Sorting by name makes the choice repeatable: if folders "a" and "b" both carry the marker,
    // "a" is taken.
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString tree = QDir(folder).filePath(name);
        if (InstallChecks::carriesMarker(tree, applicationId)) return tree;
    }
    return failure(QStringLiteral("the package holds no installation of ") + applicationId);
}

Installer::Installer(const QSharedPointer<Parameters>& parameters, const QString& installerId, QObject* parent)
    : QObject(parent), parameters_(parameters), installerId_(installerId) {
    // Without an application object this connection is not made, and CallOnQuit then needs someone
    // else to call the slot.
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &Installer::applicationAboutToQuit);
}

Installer::~Installer() {
    write(velmora::log::info, "~Installer: behavior ", static_cast<int>(shellBehavior_));
    if (auto* application = QCoreApplication::instance()) disconnect(application, nullptr, this, nullptr);
    // With CallOnQuit a command still waiting here is dropped, not started.
    if (shellBehavior_ == CallOnDestructor) runShellCommand();
}

// A program in /opt/app/bin gives /opt/app; one directly in /opt/app gives /opt/app as well.
QString Installer::runningTree() {
    QDir folder(QCoreApplication::applicationDirPath());
    if (folder.dirName() == QLatin1String("bin")) folder.cdUp();
    return folder.absolutePath();
}

// Trusts the effective user and has no package, delay or relaunch. The desktop entry's result is
// not looked at, so it can't stop the replacement. CancelError has the value 0 and stands for "no
// error" in the successful pair.
std::pair<bool, Installer::Error> Installer::replaceTree(const QString& source, const QString& target,
                                                         const QString& applicationId, QString* detail,
                                                         const QStringList& versioned) {
    InstallChecks::Method method = InstallChecks::Swap;
    if (!InstallChecks::checkTrees(source, target, applicationId, ::geteuid(), &method, detail))
        return {false, CopyDirectoryError};
    TreeReplace::Rewritten rewritten;
    DesktopEntry::forInstall(source, QFileInfo(target).absoluteFilePath(), applicationId, &rewritten, nullptr);
    if (!TreeReplace::replace(source, target, method, detail, rewritten, {}, versioned))
        return {false, CopyDirectoryError};
    return {true, CancelError};
}

void Installer::install() {
    write(velmora::log::info, "install update requested");
    Base::SettingsDiagnostics::log(QStringLiteral("installer-before-copy"));
    sendEvent(QStringLiteral("Started"));
    // This exit comes before started(), and failed() is not emitted either: listeners get only
    // quitRequested().
    if (!parameters_ || !parameters_->isInstall()) {
        write(velmora::log::error, "no install parameter, quiting");
        sendEvent(QStringLiteral("Failed"), QStringLiteral("SoftwareUpdate::Installer: no install parameter, quiting"));
        emit quitRequested();
        return;
    }
    emit started();
    // The worker gets copies of these values because it runs in another thread and must not read
    // the members.
    const QString installPath = parameters_->installPath();
    const bool noLaunch = parameters_->isNoLaunch();
    const QString source = sourceTree_.isEmpty() ? runningTree() : sourceTree_;
    const QString applicationId = installerId_;
    const auto delay = startDelay_;
    const QString package = parameters_->packagePath();
    const QString digest = parameters_->packageDigest();
    // This program, where the new tree has it (a package holds the tree this one runs from).
    const QString program = QStringLiteral("bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Either value alone makes this a package hand-off. A digest without a package is then refused
    // by unpackPackage() and does not fall back to installing the running tree.
    const bool fromPackage = !package.isEmpty() || !digest.isEmpty();
    const long user = Base::Shell::invokingUser();
    // Started by pkexec as root for another user.
    privileged_ = ::geteuid() == 0 && user > 0;
    const bool privileged = privileged_;
    const QStringList versioned = versioned_;
    // Lets the worker see, once its wait is over, that the installer has gone, and leave before
    // anything is changed. It is asked only that once; later steps use the worker's own copies.
    QPointer<Installer> guard(this);
    auto* watcher = new QFutureWatcher<Outcome>(this);
    // Connected before setFuture() so that an early end is not missed. With this object as
    // context, finish() runs in the installer's thread, where members may be changed and signals
    // reach the windows.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, installPath, noLaunch] {
        const Outcome outcome = watcher->result();
        watcher->deleteLater();
        finish(outcome, installPath, noLaunch);
    });
    watcher->setFuture(QtConcurrent::run([guard, source, installPath, applicationId, delay, package, digest,
                                          fromPackage, user, privileged, program, versioned]() -> Outcome {
        // The worker has a logger of its own, as the installer's could go away while it runs.
        Base::Logger<SoftwareUpdateChannel, Installer> log;
        // Sleeping in the pool thread keeps the event loop free to paint the progress window.
        QThread::msleep(static_cast<unsigned long>(delay.count()));
        if (!guard) return {false, CancelError, {}};
        log.write(velmora::log::info, "starting");
        const auto refused = [&log](const QString& why) {
            log.write(velmora::log::error, utf8(why));
            return Outcome{false, CopyDirectoryError, why};
        };
        const QString target = QFileInfo(installPath).absoluteFilePath();
        QString detail;
        if (user < 0) return refused(QStringLiteral("the invoking user is unknown"));
        QString from = source;
        // What others than root can write is never installed with root's rights.
        uid_t trusted = privileged ? 0 : static_cast<uid_t>(user);
        // Declared outside the branch because the folder is deleted with this object, and the tree
        // inside it is needed until replace() has finished.
        std::unique_ptr<QTemporaryDir> work;
        if (fromPackage) {
            log.write(velmora::log::info, "checking the package ", utf8(package));
            // QTemporaryDir fills in the X letters with a unique name and makes the folder with
            // mode 0700, which unpackPackage() demands.
            work = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/.") + applicationId +
                                                   QStringLiteral("-update-XXXXXX"));
            if (!work->isValid()) return refused(QStringLiteral("can't make a work folder: ") + work->errorString());
            // The package is checked for the invoking user even in a privileged run, since the
            // download may be that user's file; the digest is then taken from the private copy.
            from = unpackPackage(package, digest, applicationId, work->path(), static_cast<uid_t>(user), &detail);
            if (from.isEmpty()) return refused(detail);
            trusted = ::geteuid();  // the copy in this process's own folder
        } else if (privileged && !InstallChecks::writableOnlyBy(source, 0, &detail)) {
            return refused(QStringLiteral("refused to install %1 with administrator rights: only root may be able to "
                                          "write it (%2); the hand-off must name the package")
                               .arg(source, detail));
        }
        InstallChecks::Method method = InstallChecks::Swap;
        // Also sets method, which replace() must be given unchanged; Swap above is only a starting
        // value.
        if (!InstallChecks::checkTrees(from, target, applicationId, trusted, &method, &detail))
            return refused(QStringLiteral("refused to install %1: %2").arg(from, detail));
        // The new tree was built for a prefix of its own: its desktop entry is written for this one,
        // as a file of the new tree, so that whatever of the new tree is in place has it.
        TreeReplace::Rewritten rewritten;
        QString entry;
        // A desktop entry that can't be prepared is logged and the install goes on.
        if (!DesktopEntry::forInstall(from, target, applicationId, &rewritten, &entry))
            log.write(velmora::log::warning, utf8(entry));
        log.write(velmora::log::info, "copying from ", utf8(from), " to ", utf8(target),
                  method == InstallChecks::Swap ? " (swap)" : " (in place)");
        if (!TreeReplace::replace(from, target, method, &detail, rewritten, program, versioned)) return refused(detail);
        // Text left in detail after a successful replace is a warning and does not turn the result
        // into a failure.
        if (!detail.isEmpty()) log.write(velmora::log::warning, utf8(detail));
        return {true, CancelError, {}};
    }));
}

// Runs in the installer's thread. The relaunch is only prepared here and must be set before
// quitRequested(), because quitting is what leads to runShellCommand(). In a privileged run or
// with noLaunch the command stays empty and nothing is started.
void Installer::finish(const Outcome& outcome, const QString& installPath, bool noLaunch) {
    if (!outcome.ok) {
        fail(outcome.error, outcome.detail);
        return;
    }
    write(velmora::log::info, "completed");
    Base::SettingsDiagnostics::log(QStringLiteral("installer-after-copy"));
    sendEvent(QStringLiteral("Completed"));
    emit completed();
    if (privileged_) {
        // Root starts nothing for the user: the application that asked relaunches itself.
        write(velmora::log::info, "no relaunch from a privileged install");
    } else if (!noLaunch) {
        const QString target = QFileInfo(installPath).absoluteFilePath();
        write(velmora::log::info, "shell command init: path ", utf8(installPath), ", absoluteFilePath ", utf8(target));
        // The program at the same place inside the old location as the running one in its tree.
        const QString source = sourceTree_.isEmpty() ? runningTree() : sourceTree_;
        // With the tree /opt/new and the program /opt/new/bin/tool this is bin/tool, giving
        // /opt/old/bin/tool for the target /opt/old. A program run as /tmp/tool gives tool; if the
        // target has no such file, bin/tool is used.
        QString relative = QDir(source).relativeFilePath(QCoreApplication::applicationFilePath());
        // A program that installs a package from outside any tree relaunches the tree's own.
        if (!QFileInfo(QDir(target).filePath(relative)).isFile())
            relative = QStringLiteral("bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        command_ = QDir(target).filePath(relative);
        arguments_ = {QStringLiteral("--%1=true").arg(Parameters::updatedParameter())};
        write(velmora::log::info, "shell command: ", utf8(command_), " ", utf8(arguments_.join(QLatin1Char(' '))));
    }
    write(velmora::log::info, "quit requested");
    emit quitRequested();
}

void Installer::fail(Error error, const QString& detail) {
    // Stored before failed() is emitted, so that a connected slot can already read
    // failureDetail(). The analytics event carries only the number, such as 2 for
    // CopyDirectoryError.
    failureDetail_ = detail;
    write(velmora::log::error, "failed, code: ", static_cast<int>(error));
    sendEvent(QStringLiteral("Failed"), QStringLiteral("SoftwareUpdate::Installer: failed, code: %1").arg(int(error)));
    emit failed(error);
    emit quitRequested();
}

void Installer::applicationAboutToQuit() {
    write(velmora::log::info, "application about to quit: behavior ", static_cast<int>(shellBehavior_));
    if (shellBehavior_ == CallOnQuit) runShellCommand();
}

void Installer::runShellCommand() {
    if (command_.isEmpty()) return;
    write(velmora::log::info, "run shell commands: ", utf8(command_), " ", utf8(arguments_.join(QLatin1Char(' '))));
    Base::SettingsDiagnostics::log(QStringLiteral("installer-before-relaunch"));
    // Taking the command out empties the member, so a second call, from the destructor after the
    // quit signal for instance, starts nothing. relaunchProgram() is empty from here on too.
    const QString program = std::exchange(command_, QString());
    if (!Base::Shell::runApplication(program, arguments_, Base::Shell::Current, false)) {
        write(velmora::log::error, "run application failed");
        emit failed(ShellError);
    }
}

}  // namespace SoftwareUpdate
