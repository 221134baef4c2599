#include "softwareupdate/Installer.h"

#include "base/SettingsDiagnostics.h"
#include "base/Shell.h"
#include "softwareupdate/Analytics.h"
#include "softwareupdate/Parameters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <filesystem>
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

}  // namespace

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
    QPointer<Installer> guard(this);
    auto* watcher = new QFutureWatcher<std::pair<bool, Error>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, installPath, noLaunch] {
        const auto result = watcher->result();
        watcher->deleteLater();
        finish(result, installPath, noLaunch);
    });
    watcher->setFuture(QtConcurrent::run([guard, source, installPath, applicationId, delay]() -> std::pair<bool, Error> {
        Base::Logger<SoftwareUpdateChannel, Installer> log;
        QThread::msleep(static_cast<unsigned long>(delay.count()));
        if (!guard) return {false, CancelError};
        log.write(velmora::log::info, "starting");
        const QString target = QFileInfo(installPath).absoluteFilePath();
        log.write(velmora::log::info, "copying from ", utf8(source), " to ", utf8(target));
        QString detail;
        const auto result = replaceTree(source, target, applicationId, &detail);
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
        const QString relative = QDir(source).relativeFilePath(QCoreApplication::applicationFilePath());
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
    if (!Base::Shell::runApplication(program, arguments_, Base::Shell::Current, false)) {
        write(velmora::log::error, "run application failed");
        emit failed(ShellError);
    }
}

}  // namespace SoftwareUpdate
