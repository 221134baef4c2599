// The bases of an application's main view model. MainViewModel holds the update manager, the
// requests pool and the in-app message centre, publishes the about record and whether an update
// check may start, brings the main window forward when a second start hands over its command
// line, and opens the application database. MainViewModelWithAppDb fixes the database path and
// reports failures; MainViewModelWithDefaultAppDb creates and holds the SQLite database.
//
// Opening the database: a file that is corrupt (SQLite reports it damaged or not a database, or
// the integrity check fails) is moved aside as a dated backup together with its "-wal" and "-shm"
// files, and a fresh database is made. Any other failure (busy, read-only, disk full) is reported
// and the file stays where it is; the application then runs without stored notifications and news.
#pragma once

#include "feedback/Message.h"
#include "feedback/MessageCenter.h"
#include "gui/About.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <memory>

namespace velmora::http {
class HttpRequestsPool;
}
namespace SoftwareUpdate {
class Manager;
}

namespace AppUtils {

struct ErrorInfo {
    int code = -1;
    QString message;
    QString details;
};

namespace Qml {

class ApplicationDatabase;

class MainViewModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("softwareupdate/Manager.h")
    Q_PROPERTY(Gui::About about READ about CONSTANT)
    Q_PROPERTY(bool checkUpdatesAvailable READ checkUpdatesAvailable NOTIFY checkUpdatesAvailableChanged)
    Q_PROPERTY(SoftwareUpdate::Manager* softwareUpdateManager READ softwareUpdateManager CONSTANT)
public:
    MainViewModel(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                  const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool,
                  std::unique_ptr<Feedback::MessageCenter>&& messageCenter, const QString& stage);
    ~MainViewModel() override;

    Gui::About about() const { return about_; }
    bool checkUpdatesAvailable() const;
    SoftwareUpdate::Manager* softwareUpdateManager() const { return manager_.data(); }
    Feedback::MessageCenter* messageCenter() const { return messageCenter_.get(); }
    QString appDbPath() const { return appDbPath_; }

    Q_INVOKABLE void checkUpdates();

    void loadAppDb();
    bool tryLoadAppDb();
    void stopAndResetRequestsPool();
    // "<base>_<version>_<yyyy-MM-dd>[_<index>].<suffix>" beside the file.
    static QString createBackupPath(const QString& path, int index);
    static bool checkWebEngineResources() { return true; }

    // Moves the database file (and its "-wal" and "-shm" files) aside; true when it moved.
    virtual bool backupAppDb();
    virtual void createAppDb() = 0;
    virtual void resetAppDb() = 0;
    virtual boost::shared_ptr<ApplicationDatabase> appDb() const = 0;

signals:
    void checkUpdatesAvailableChanged();
    void alertTriggered();

public slots:
    void receiveAlert(QString message);

protected slots:
    virtual void processAlert(QString) {}
    virtual void onMessageReceived(Feedback::Message) {}

private slots:
    void sendInstallUpdateMessage(QString title, QString description, QString actionTitle);

protected:
    // Whether the last failed opening found the file damaged, so that moving it aside helps.
    bool lastOpenFailureWasCorruption() const { return corruptionSeen_; }
    void setLastOpenFailureWasCorruption(bool corrupt) { corruptionSeen_ = corrupt; }

    QSharedPointer<SoftwareUpdate::Manager> manager_;
    std::shared_ptr<velmora::http::HttpRequestsPool> requestsPool_;
    std::unique_ptr<Feedback::MessageCenter> messageCenter_;
    Gui::About about_;
    QString appDbPath_;

private:
    bool corruptionSeen_ = false;
};

class MainViewModelWithAppDb : public MainViewModel {
    Q_OBJECT
public:
    MainViewModelWithAppDb(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                           const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool,
                           std::unique_ptr<Feedback::MessageCenter>&& messageCenter, const QString& stage);

    void resetAppDb() override;
    // Logs, counts and (on the next turn of the event loop) announces a failed opening.
    void handleErrorMessageWithCode(const ErrorInfo& info, const QString& source);

signals:
    void appDbLoadingFailed(int errorCode, QString errorMessage);

protected:
    virtual void releaseAppDb() = 0;
};

class MainViewModelWithDefaultAppDb : public MainViewModelWithAppDb {
    Q_OBJECT
public:
    MainViewModelWithDefaultAppDb(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                                  const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool,
                                  std::unique_ptr<Feedback::MessageCenter>&& messageCenter, const QString& stage);
    ~MainViewModelWithDefaultAppDb() override;

    void createAppDb() override;
    boost::shared_ptr<ApplicationDatabase> appDb() const override { return appDb_; }

protected:
    void releaseAppDb() override { appDb_.reset(); }

private:
    boost::shared_ptr<ApplicationDatabase> appDb_;
};

}  // namespace Qml
}  // namespace AppUtils
