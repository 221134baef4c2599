#include "softwareupdate/Installer.h"

#include "base/SettingsDiagnostics.h"
#include "base/Shell.h"
#include "softwareupdate/Analytics.h"
#include "softwareupdate/LzmaDecoder.h"
#include "softwareupdate/Parameters.h"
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

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

void sendEvent(const QString& action, const QString& label = {}) {
    if (auto sender = Analytics::sender()) sender->addEvent(QStringLiteral("Update"), action, label);
}

// A folder beside `target` with a name of this run; empty when none can be made.
QString siblingFolder(const QString& target, const QString& suffix) {
    const QFileInfo info(target);
    QTemporaryDir folder(info.absolutePath() + QStringLiteral("/.") + info.fileName() + suffix + QStringLiteral("-XXXXXX"));
    if (!folder.isValid()) return {};
    folder.setAutoRemove(false);
    return folder.path();
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Whether the entry's owner and mode leave writing to root and `user`; with `sticky`, a folder that
// others may write passes when its sticky bit keeps them from replacing what is not theirs.
bool trustedStatus(const struct stat& status, uid_t user, bool sticky, const QString& path, QString* detail) {
    if (status.st_uid != 0 && status.st_uid != user) {
        if (detail) *detail = QStringLiteral("%1 belongs to another user (uid %2)").arg(path).arg(status.st_uid);
        return false;
    }
    if (S_ISLNK(status.st_mode)) return true;  // a link has no mode of its own; its folder decides
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) && !(sticky && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX))) {
        if (detail) *detail = QStringLiteral("%1 is writable by other users").arg(path);
        return false;
    }
    return true;
}

// The folders from the root down to `folder` (resolved), each owned by root or `user` and not
// writable by others.
bool trustedFolders(const QString& folder, uid_t user, QString* detail) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) {
        if (detail) *detail = QStringLiteral("%1 does not exist").arg(folder);
        return false;
    }
    QString path;
    const QStringList parts = canonical.split(u'/', Qt::SkipEmptyParts);
    for (int i = -1; i < parts.size(); ++i) {
        path = i < 0 ? QStringLiteral("/") : (path == QLatin1String("/") ? path : path + u'/') + parts[i];
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
            if (detail) *detail = QStringLiteral("%1: %2").arg(path, errnoText(errno));
            return false;
        }
        if (!trustedStatus(status, user, true, path, detail)) return false;
    }
    return true;
}

// Reports an unpacker's failure text; never interrupts.
struct UnpackDelegate : velmora::minizipcxx::UnzipDelegate, velmora::lzmacxx::DecodeDelegate {
    std::string message;
    void unzipProgress(double) override {}
    bool unzipCheckInterrupt() override { return false; }
    void unzipErrorMessage(const std::string& text) override { message = text; }
    void decodeProgress(double) override {}
    bool decodeCheckInterrupt() override { return false; }
    void decodeErrorMessage(const std::string& text) override { message = text; }
};

}  // namespace

bool Installer::writableOnlyBy(const QString& path, uid_t user, QString* detail) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (path.isEmpty() || !trustedFolders(QFileInfo(absolute).absolutePath(), user, detail)) return false;
    struct stat status {};
    if (::lstat(QFile::encodeName(absolute).constData(), &status) != 0) {
        if (detail) *detail = QStringLiteral("%1: %2").arg(absolute, errnoText(errno));
        return false;
    }
    if (S_ISLNK(status.st_mode)) {
        if (detail) *detail = QStringLiteral("%1 is a link").arg(absolute);
        return false;
    }
    if (!trustedStatus(status, user, false, absolute, detail)) return false;
    if (!S_ISDIR(status.st_mode)) return true;
    std::error_code code;
    for (std::filesystem::recursive_directory_iterator it(fsPath(absolute), code), end; !code && it != end;
         it.increment(code)) {
        const QString entry = QFile::decodeName(QByteArray::fromStdString(it->path().string()));
        if (::lstat(it->path().c_str(), &status) != 0) {
            if (detail) *detail = QStringLiteral("%1: %2").arg(entry, errnoText(errno));
            return false;
        }
        if (!trustedStatus(status, user, false, entry, detail)) return false;
    }
    if (code) {
        if (detail) *detail = QStringLiteral("%1: %2").arg(absolute, QString::fromStdString(code.message()));
        return false;
    }
    return true;
}

QString Installer::unpackPackage(const QString& package, const QString& digest, const QString& applicationId,
                                 const QString& work, uid_t user, QString* detail) {
    const auto failure = [detail](const QString& why) {
        if (detail) *detail = why;
        return QString();
    };
    const QString expected = digest.trimmed();
    if (expected.isEmpty()) return failure(QStringLiteral("no expected hash"));

    // The work folder is this process's own: what is checked there stays as it was checked.
    struct stat status {};
    if (::lstat(QFile::encodeName(work).constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        return failure(QStringLiteral("the work folder %1 is not private to this process").arg(work));

    if (package.isEmpty()) return failure(QStringLiteral("no package"));
    const QString source = QFileInfo(package).absoluteFilePath();
    if (!trustedFolders(QFileInfo(source).absolutePath(), user, detail)) return {};
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return failure(QStringLiteral("can't open the package %1: %2").arg(source, errnoText(errno)));
    QFile original;
    if (!original.open(in, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(in);
        return failure(QStringLiteral("can't read the package %1").arg(source));
    }
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode))
        return failure(QStringLiteral("the package %1 is not a plain file").arg(source));
    if (!trustedStatus(status, user, false, source, detail)) return {};
    if (static_cast<quint64>(status.st_size) > Manager::defaultPackageCeiling)
        return failure(QStringLiteral("the package %1 is too large").arg(source));

    const QString copyPath = QDir(work).filePath(QStringLiteral("package"));
    {
        QFile copy(copyPath);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return failure(QStringLiteral("can't copy the package: ") + copy.errorString());
        QByteArray block;
        while (!(block = original.read(1 << 16)).isEmpty()) {
            if (copy.write(block) != block.size()) return failure(QStringLiteral("can't copy the package: ") + copy.errorString());
        }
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
    if (actual.compare(expected, Qt::CaseInsensitive) != 0)
        return failure(QStringLiteral("hash mismatch: expected %1, package %2").arg(expected, actual));
    copy.seek(0);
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
    if (carriesMarker(named, applicationId)) return named;
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString tree = QDir(folder).filePath(name);
        if (carriesMarker(tree, applicationId)) return tree;
    }
    return failure(QStringLiteral("the package holds no installation of ") + applicationId);
}

Installer::Installer(const QSharedPointer<Parameters>& parameters, const QString& installerId, QObject* parent)
    : QObject(parent), parameters_(parameters), installerId_(installerId) {
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &Installer::applicationAboutToQuit);
}

Installer::~Installer() {
    write(velmora::log::info, "~Installer: behavior ", static_cast<int>(shellBehavior_));
    if (auto* application = QCoreApplication::instance()) disconnect(application, nullptr, this, nullptr);
    if (shellBehavior_ == CallOnDestructor) runShellCommand();
}

QString Installer::markerFileName() { return QStringLiteral(".application-id"); }

bool Installer::carriesMarker(const QString& tree, const QString& applicationId) {
    if (tree.isEmpty() || applicationId.isEmpty()) return false;
    const QFileInfo info(tree);
    if (!info.isDir() || info.isSymLink()) return false;
    QFile marker(QDir(tree).filePath(markerFileName()));
    if (!marker.open(QIODevice::ReadOnly)) return false;
    return QString::fromUtf8(marker.read(4096)).trimmed() == applicationId;
}

QString Installer::runningTree() {
    QDir folder(QCoreApplication::applicationDirPath());
    if (folder.dirName() == QLatin1String("bin")) folder.cdUp();
    return folder.absolutePath();
}

std::pair<bool, Installer::Error> Installer::replaceTree(const QString& source, const QString& target,
                                                         const QString& applicationId, QString* detail) {
    const auto failure = [detail](const QString& why) {
        if (detail) *detail = why;
        return std::pair<bool, Error>{false, CopyDirectoryError};
    };
    const QString from = QFileInfo(source).absoluteFilePath();
    const QString to = QFileInfo(target).absoluteFilePath();
    if (!carriesMarker(to, applicationId)) return failure(QStringLiteral("the target is not an installation of ") + applicationId);
    if (!carriesMarker(from, applicationId)) return failure(QStringLiteral("the source is not an installation of ") + applicationId);
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return failure(QStringLiteral("the source is the target"));

    const QString staging = siblingFolder(to, QStringLiteral(".staging"));
    if (staging.isEmpty()) return failure(QStringLiteral("cannot make a staging folder beside the target"));
    std::error_code code;
    std::filesystem::remove(fsPath(staging), code);  // copy() makes it with the source's mode
    std::filesystem::copy(fsPath(from), fsPath(staging),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, code);
    if (code) {
        std::error_code ignored;
        std::filesystem::remove_all(fsPath(staging), ignored);
        return failure(QStringLiteral("copy failed: ") + QString::fromStdString(code.message()));
    }
    const QString aside = siblingFolder(to, QStringLiteral(".old"));
    if (aside.isEmpty() || !std::filesystem::remove(fsPath(aside), code) || code) {
        std::error_code ignored;
        std::filesystem::remove_all(fsPath(staging), ignored);
        return failure(QStringLiteral("cannot name a folder for the old tree"));
    }
    std::filesystem::rename(fsPath(to), fsPath(aside), code);
    if (code) {
        std::error_code ignored;
        std::filesystem::remove_all(fsPath(staging), ignored);
        return failure(QStringLiteral("cannot move the old tree aside: ") + QString::fromStdString(code.message()));
    }
    std::filesystem::rename(fsPath(staging), fsPath(to), code);
    if (code) {
        std::error_code ignored;
        std::filesystem::rename(fsPath(aside), fsPath(to), ignored);
        std::filesystem::remove_all(fsPath(staging), ignored);
        return failure(QStringLiteral("cannot move the new tree into place: ") + QString::fromStdString(code.message()));
    }
    // The new tree is in place; a left-over old tree is only clutter.
    std::filesystem::remove_all(fsPath(aside), code);
    if (detail) *detail = code ? QStringLiteral("the old tree was not fully removed: ") + aside : QString();
    return {true, CancelError};
}

void Installer::install() {
    write(velmora::log::info, "install update requested");
    Base::SettingsDiagnostics::log(QStringLiteral("installer-before-copy"));
    sendEvent(QStringLiteral("Started"));
    if (!parameters_ || !parameters_->isInstall()) {
        write(velmora::log::error, "no install parameter, quiting");
        sendEvent(QStringLiteral("Failed"), QStringLiteral("SoftwareUpdate::Installer: no install parameter, quiting"));
        emit quitRequested();
        return;
    }
    emit started();
    const QString installPath = parameters_->installPath();
    const bool noLaunch = parameters_->isNoLaunch();
    const QString source = sourceTree_.isEmpty() ? runningTree() : sourceTree_;
    const QString applicationId = installerId_;
    const auto delay = startDelay_;
    const QString package = parameters_->packagePath();
    const QString digest = parameters_->packageDigest();
    const bool fromPackage = !package.isEmpty() || !digest.isEmpty();
    QPointer<Installer> guard(this);
    auto* watcher = new QFutureWatcher<std::pair<bool, Error>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, installPath, noLaunch] {
        const auto result = watcher->result();
        watcher->deleteLater();
        finish(result, installPath, noLaunch);
    });
    watcher->setFuture(QtConcurrent::run([guard, source, installPath, applicationId, delay, package, digest,
                                          fromPackage]() -> std::pair<bool, Error> {
        Base::Logger<SoftwareUpdateChannel, Installer> log;
        QThread::msleep(static_cast<unsigned long>(delay.count()));
        if (!guard) return {false, CancelError};
        log.write(velmora::log::info, "starting");
        const QString target = QFileInfo(installPath).absoluteFilePath();
        const long user = Base::Shell::invokingUser();
        QString detail;
        if (user < 0) {
            log.write(velmora::log::error, "the invoking user is unknown");
            return {false, CopyDirectoryError};
        }
        QString from = source;
        std::unique_ptr<QTemporaryDir> work;
        if (fromPackage) {
            log.write(velmora::log::info, "checking the package ", utf8(package));
            work = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/.") + applicationId +
                                                   QStringLiteral("-update-XXXXXX"));
            if (!work->isValid()) {
                log.write(velmora::log::error, "can't make a work folder: ", utf8(work->errorString()));
                return {false, CopyDirectoryError};
            }
            from = unpackPackage(package, digest, applicationId, work->path(), static_cast<uid_t>(user), &detail);
            if (from.isEmpty()) {
                log.write(velmora::log::error, utf8(detail));
                return {false, CopyDirectoryError};
            }
        } else if (!writableOnlyBy(source, static_cast<uid_t>(user), &detail)) {
            log.write(velmora::log::error, "refused to install ", utf8(source), ": ", utf8(detail));
            return {false, CopyDirectoryError};
        }
        log.write(velmora::log::info, "copying from ", utf8(from), " to ", utf8(target));
        const auto result = replaceTree(from, target, applicationId, &detail);
        if (!detail.isEmpty())
            log.write(result.first ? velmora::log::warning : velmora::log::error, utf8(detail));
        return result;
    }));
}

void Installer::finish(std::pair<bool, Error> result, const QString& installPath, bool noLaunch) {
    if (!result.first) {
        fail(result.second);
        return;
    }
    write(velmora::log::info, "completed");
    Base::SettingsDiagnostics::log(QStringLiteral("installer-after-copy"));
    sendEvent(QStringLiteral("Completed"));
    emit completed();
    if (!noLaunch) {
        const QString target = QFileInfo(installPath).absoluteFilePath();
        write(velmora::log::info, "shell command init: path ", utf8(installPath), ", absoluteFilePath ", utf8(target));
        // The program at the same place inside the old location as the running one in its tree.
        const QString source = sourceTree_.isEmpty() ? runningTree() : sourceTree_;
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

void Installer::fail(Error error) {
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
    const QString program = std::exchange(command_, QString());
    // For the user who asked for the update: never root, though pkexec started this process as root.
    if (!Base::Shell::runApplication(program, arguments_, Base::Shell::User, false)) {
        write(velmora::log::error, "run application failed");
        emit failed(ShellError);
    }
}

}  // namespace SoftwareUpdate
