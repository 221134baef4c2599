/*
 * Connects the update manager, the message centre and later starts of the program to the main view
 * model, and opens the application database with one recovery attempt. tryLoadAppDb() calls
 * createAppDb(), which leaves either an open database or a null one plus a flag telling whether
 * the file was damaged. Only a damaged file is moved aside by backupAppDb() before a second
 * attempt. The flag is the link between these steps, so an override of createAppDb() has to set it
 * for each attempt. On success the notification and news centres receive their storages.
 */
#include "AppUtils/Qml/MainViewModel.h"

#include "AppUtils/ApplicationDatabase.h"
#include "AppUtils/Qml/Analytics.h"
#include "base/Action.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "feedback/Analytics.h"
#include "feedback/MessageCenter.h"
#include "feedback/NewsCenter.h"
#include "mvvm/Dialog.h"
#include "notification/Center.h"
#include "notification/Notification.h"
#include "softwareupdate/Manager.h"
#include "velmora/http/HttpRequestsPool.h"
#include "velmora/sqlite/SQLiteAPI.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>

#include <sqlite3.h>

#include <system_error>

namespace AppUtils::Qml {

namespace {

const QString startChannel = QStringLiteral("start");

// The companions SQLite keeps beside a database in write-ahead mode.
const QStringList companionSuffixes{QStringLiteral("-wal"), QStringLiteral("-shm")};

// SQLite's extended result codes keep the primary code in the low byte. For example, 267
// (SQLITE_CORRUPT_VTAB) gives 267 & 0xff = 11, SQLITE_CORRUPT, and counts as damage; 266
// (SQLITE_IOERR_READ) gives 10 and does not. The placeholder -1 gives 255, which does not count
// either.
bool isCorruptionCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Inside a handler only: the full diagnostic text of the exception being handled.
QString currentDiagnostics() { return QString::fromStdString(boost::current_exception_diagnostic_information(true)); }

// The integrity check's report is either its list of problems (the file is damaged) or, when the
// check itself could not run, the SQLite error that stopped it: then only a damaged-file code counts.
bool isCorruptionReport(const QString& report) {
    // Finds the number in the form Boost prints attached error data, "[tag_sqlite_code*] = 5".
    // Being static, the expression is compiled once.
    static const QRegularExpression code(QStringLiteral("tag_sqlite_code\\*\\] = (-?\\d+)"));
    const QRegularExpressionMatch match = code.match(report);
    // A report without the tag is a list of problems and means damage. With the tag the code
    // decides: 5 (SQLITE_BUSY) gives false, 11 gives true.
    return !match.hasMatch() || isCorruptionCode(match.captured(1).toInt());
}

}  // namespace

MainViewModel::MainViewModel(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                             const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool,
                             std::unique_ptr<Feedback::MessageCenter>&& messageCenter, const QString& stage)
    : manager_(manager), requestsPool_(requestsPool), messageCenter_(std::move(messageCenter)) {
    about_.setStage(stage);
    // Message centre and manager may both be null; their connections are then left out, and the
    // methods using manager_ test it again.
    if (messageCenter_)
        connect(messageCenter_.get(), &Feedback::MessageCenter::messageReceived, this,
                [this](const Feedback::Message& message) { onMessageReceived(message); });
    if (manager_) {
        connect(manager_.data(), &SoftwareUpdate::Manager::stateChanged, this,
                &MainViewModel::checkUpdatesAvailableChanged);
        // The application object is the receiver, so it must exist before this view model is
        // constructed.
        connect(manager_.data(), &SoftwareUpdate::Manager::quitRequested, QCoreApplication::instance(),
                &QCoreApplication::quit);
        connect(manager_.data(), &SoftwareUpdate::Manager::readyToInstall, this,
                &MainViewModel::sendInstallUpdateMessage);
    }
}

MainViewModel::~MainViewModel() = default;

// Derived from the manager's state on each read. The constructor forwards stateChanged as
// checkUpdatesAvailableChanged, so QML reads again after every state change, even when the answer
// is the same.
bool MainViewModel::checkUpdatesAvailable() const {
    if (!manager_)
        return false;
    const auto state = manager_->state();
    return state == SoftwareUpdate::Manager::NoUpdateState || state == SoftwareUpdate::Manager::UpdateAvailableState;
}

void MainViewModel::checkUpdates() {
    if (manager_)
        manager_->check(false);
}

void MainViewModel::receiveAlert(QString message) {
    // The derived class handles the message before the window comes forward, so the window appears
    // with the result already in place. Listeners of alertTriggered() run last.
    processAlert(message);
    Mvvm::Qml::Dialog::showMainWindow();
    emit alertTriggered();
}

void MainViewModel::sendInstallUpdateMessage(QString title, QString description, QString actionTitle) {
    Notification::Center* center = Notification::Center::instance();
    if (!center)
        return;
    Notification::Params params;
    params.type = Notification::NotificationType::Information;
    params.title = title;
    params.description = description;
    params.pinned = true;
    // The notification can outlive the manager. A QPointer becomes null when its object is
    // destroyed, and the action then does nothing.
    QPointer<SoftwareUpdate::Manager> manager = manager_.data();
    auto* command = new Base::Action([manager] {
        if (manager)
            manager->installShellCommand(QString(), false);
    });
    params.firstAction.reset(new Notification::Action(actionTitle, command, [] { return true; }));
    center->pushNotification(std::move(params), QString(), QPointer<QObject>(), false);
}

// Drops the result of tryLoadAppDb(); a caller that must know whether the database opened uses
// that method directly.
void MainViewModel::loadAppDb() {
    Base::Log::trace(startChannel, QStringLiteral("Attempt to loading app.db has started"));
    tryLoadAppDb();
    Base::Log::trace(startChannel, QStringLiteral("Attempt to loading app.db Database has finished"));
}

bool MainViewModel::tryLoadAppDb() {
    createAppDb();
    // The order of the tests matters: backupAppDb() moves files, so it runs only after a failure
    // caused by damage. The second attempt runs only if everything was moved, and there is no
    // third.
    if (!appDb() && lastOpenFailureWasCorruption() && backupAppDb())
        createAppDb();
    if (const boost::shared_ptr<ApplicationDatabase> database = appDb()) {
        if (Notification::Center* center = Notification::Center::instance()) {
            // The centre is emptied before it gets the new storage, so the clearing is not aimed
            // at the records of the database just opened.
            center->clearNotifications(false);
            center->setStorage(database->notificationsStorage());
        }
        if (Feedback::NewsCenter* news = Feedback::NewsCenter::instance())
            news->setStorage(database->newsStorage());
        return true;
    }
    // createAppDb() clears the flag when it starts. It is still set here if the backup failed, or
    // if the second attempt met damage again.
    if (lastOpenFailureWasCorruption()) {
        Base::Log::fatal(QStringLiteral("Backup has failed. Can't create application databases"));
        Feedback::Analytics::addEvent<Analytics::AppDatabase::BackupFailed>(QStringLiteral("loadAppDb"), {}, {}, true);
    } else {
        // Busy, read-only or full: moving the file would not help and could lose it.
        Base::Log::fatal(QStringLiteral("Can't open the application database; it is left in place"));
    }
    return false;
}

void MainViewModel::stopAndResetRequestsPool() {
    if (!requestsPool_)
        return;
    // Stops the pool for all its users but gives up just this object's share; other holders keep
    // the stopped pool alive. A second call finds null and returns.
    requestsPool_->stop();
    requestsPool_.reset();
}

QString MainViewModel::createBackupPath(const QString& path, int index) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // Cuts the suffix and its dot: "/d/app.db" has 9 characters and the suffix 2, so the first 9 -
    // 2 - 1 = 6 remain, "/d/app".
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    // Index 0 adds no number, so the first backup of a day has the plain name and the next one
    // ends in "_1".
    QStringList parts{base, QCoreApplication::applicationVersion(), QDate::currentDate().toString(Qt::ISODate)};
    if (index > 0)
        parts << QString::number(index);
    QString result = parts.join(QLatin1Char('_'));
    if (!suffix.isEmpty())
        result += QLatin1Char('.') + suffix;
    return result;
}

bool MainViewModel::backupAppDb() {
    QString backupPath;
    // Counts up until the name and both companion names are free. QFile::rename() does not
    // overwrite, so a taken name would make the move fail, and a foreign "-wal" file must not end
    // up beside this backup.
    for (int index = 0;; ++index) {
        backupPath = createBackupPath(appDbPath_, index);
        bool taken = QFileInfo::exists(backupPath);
        for (const QString& companion : companionSuffixes)
            taken = taken || QFileInfo::exists(backupPath + companion);
        if (!taken)
            break;
    }
    // The connection closes with the last holder; only then may its files move.
    resetAppDb();
    Base::Log::warning(QStringLiteral("Backing up App Database from %1 to %2").arg(appDbPath_, backupPath));
    // The main file moves first. If that fails, the companions have not been touched and still lie
    // beside their database.
    if (!QFile::rename(appDbPath_, backupPath))
        return false;
    // A log or index left beside the damaged file would be replayed into the fresh database.
    bool companionsMoved = true;
    for (const QString& companion : companionSuffixes) {
        const QString from = appDbPath_ + companion;
        if (QFileInfo::exists(from) && !QFile::rename(from, backupPath + companion)) {
            Base::Log::error(QStringLiteral("MainViewModelWithDefaultAppDb"),
                             QStringLiteral("Failed to move %1 aside").arg(from));
            // The loop goes on, so the other companion is still tried. The result is then false
            // although the main file has moved, which keeps tryLoadAppDb() from making a fresh
            // database beside the old log.
            companionsMoved = false;
        }
    }
    return companionsMoved;
}

MainViewModelWithAppDb::MainViewModelWithAppDb(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                                               const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool,
                                               std::unique_ptr<Feedback::MessageCenter>&& messageCenter,
                                               const QString& stage)
    : MainViewModel(manager, requestsPool, std::move(messageCenter), stage) {
    // Without a data folder the path stays empty: never a database at the file-system root.
    const QString folder = Base::FileSystem::location(QStandardPaths::AppLocalDataLocation, true, true);
    // createAppDb() answers an empty path with a reported error and does not touch the disk.
    if (!folder.isEmpty())
        appDbPath_ = QStringLiteral("%1%2app.db").arg(folder, QStringLiteral("/"));
}

void MainViewModelWithAppDb::resetAppDb() { releaseAppDb(); }

void MainViewModelWithAppDb::handleErrorMessageWithCode(const ErrorInfo& info, const QString& source) {
    Base::Log::error(QStringLiteral("MainViewModelWithDefaultAppDb"), QStringLiteral("%1:%2").arg(source, info.details));
    Feedback::Analytics::addEvent(QStringLiteral("Database"), QStringLiteral("Open Failed (%1)").arg(source),
                                  info.details, boost::optional<int>(), QVariantMap(), true);
    // The signal is sent after the caller has returned, when the referenced info may be gone, so
    // the lambda holds copies. With this object as context, the call is dropped if the object is
    // destroyed first.
    const int code = info.code;
    const QString message = info.message;
    QTimer::singleShot(0, this, [this, code, message] { emit appDbLoadingFailed(code, message); });
}

MainViewModelWithDefaultAppDb::MainViewModelWithDefaultAppDb(
    const QSharedPointer<SoftwareUpdate::Manager>& manager,
    const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool,
    std::unique_ptr<Feedback::MessageCenter>&& messageCenter, const QString& stage)
    : MainViewModelWithAppDb(manager, requestsPool, std::move(messageCenter), stage) {}

// The override of releaseAppDb() can no longer be reached from the base destructors, so the
// database is released here.
MainViewModelWithDefaultAppDb::~MainViewModelWithDefaultAppDb() { appDb_.reset(); }

void MainViewModelWithDefaultAppDb::createAppDb() {
    // Lets go of an earlier database first, so appDb() is null after a failure and the file is not
    // held twice by this object.
    resetAppDb();
    setLastOpenFailureWasCorruption(false);
    ErrorInfo info;
    if (appDbPath_.isEmpty()) {
        info.message = QStringLiteral("The application data folder cannot be made");
        info.details = info.message;
        handleErrorMessageWithCode(info, QStringLiteral("createAppDb"));
        return;
    }
    bool corrupt = false;
    // The first matching handler wins. std::system_error derives from std::exception and must
    // stand before it, or its code would be lost. The handlers let no exception out to
    // tryLoadAppDb().
    try {
        appDb_ = ApplicationDatabase::create(appDbPath_.toStdString());
        return;
    } catch (const Base::AppDbCreationError& error) {
        info.message = QStringLiteral("unknown exception");
        // Here what() carries the integrity check's report. No code is read from it into info, so
        // info.code stays -1.
        corrupt = isCorruptionReport(QString::fromUtf8(error.what()));
        info.details = currentDiagnostics();
    } catch (const boost::exception& error) {
        // Both pointers are null when the exception carries no such data. A missing code is
        // reported as -1 and not counted as damage, so the file stays in place.
        const int* code = boost::get_error_info<velmora::sqlite::errinfo_sqlite_code_>(error);
        const std::string* text = boost::get_error_info<velmora::sqlite::errinfo_sql_message_>(error);
        info.code = code ? *code : -1;
        info.message = text ? QString::fromStdString(*text) : QStringLiteral("unknown exception");
        corrupt = code && isCorruptionCode(*code);
        info.details = currentDiagnostics();
    } catch (const std::system_error& error) {
        info.code = error.code().value();
        info.message = QString::fromLocal8Bit(error.what());
        info.details = currentDiagnostics();
    } catch (const std::exception& error) {
        info.message = QString::fromLocal8Bit(error.what());
        info.details = currentDiagnostics();
    } catch (...) {
        info.message = QStringLiteral("unknown exception");
        info.details = currentDiagnostics();
    }
    // Still false for system errors, other standard exceptions and unknown ones, so these do not
    // lead to a backup.
    setLastOpenFailureWasCorruption(corrupt);
    handleErrorMessageWithCode(info, QStringLiteral("createAppDb"));
}

}  // namespace AppUtils::Qml
