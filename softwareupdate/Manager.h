// The update state machine: checks the appcast feed, keeps the selected patch, downloads the
// package into the update folder while hashing it, checks its digest, and unpacks it on Qt's global
// thread pool until it is ready to install. Lives on the main thread; the network callbacks and the
// unpacking worker reach it only through queued calls and posted events.
#pragma once

#include "softwareupdate/InstallChecks.h"
#include "softwareupdate/LogChannel.h"
#include "softwareupdate/Patch.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QEvent;
class QProcess;

namespace velmora::http {
class HttpApplicationContext;
class HttpRequestsPool;
}  // namespace velmora::http

namespace SoftwareUpdate {

class Network;
class PackageDownload;
enum class DownloadEvent;

class Manager : public QObject, Base::Logger<SoftwareUpdateChannel, Manager> {
    Q_OBJECT
    Q_PROPERTY(QString appId READ appId CONSTANT)
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(bool autoUpdateAvailable READ isAutoUpdateAvailable WRITE setAutoUpdateAvailable NOTIFY autoUpdateAvailableChanged)
    Q_PROPERTY(bool autoUpdateEnabled READ isAutoUpdateEnabled WRITE setAutoUpdateEnabled NOTIFY autoUpdateEnabledChanged)
    Q_PROPERTY(bool betaAccessEnabled READ isBetaAccessEnabled WRITE setBetaAccessEnabled NOTIFY betaAccessEnabledChanged)
    Q_PROPERTY(SoftwareUpdate::Manager::State state READ state NOTIFY stateChanged)
public:
    enum State {
        NoUpdateState = 0,
        CheckingState = 1,
        UpdateAvailableState = 2,
        DownloadingState = 3,
        ExtractingState = 4,
        ReadyState = 5,
        InstallingState = 6
    };
    Q_ENUM(State)
    enum Error {
        CancelError = 0,
        AppcastNetworkError = 1,
        AutoUrlNetworkError = 2,
        ParseError = 3,
        AutoUrlError = 4,
        FileSystemError = 5,
        DecompressError = 6,
        NoAdminRightsError = 7,
        ShellError = 8,
        PatchFormatError = 9
    };
    Q_ENUM(Error)
    enum ShellBehavior { CallOnDestructor = 0, CallOnQuit = 1 };
    Q_ENUM(ShellBehavior)

    Manager(const QString& appId, const QString& appName, const QString& appVersion, const QString& appcastUrl,
            std::shared_ptr<Network> network, QObject* parent = nullptr);
    // Over the HTTP client: the appcast through the pool, the package on a copy of the context.
    Manager(const QString& appId, const QString& appName, const QString& appVersion, const QString& appcastUrl,
            velmora::http::HttpApplicationContext& context, const std::shared_ptr<velmora::http::HttpRequestsPool>& pool,
            QObject* parent = nullptr);
    ~Manager() override;

    QString appId() const { return appId_; }
    QString appName() const { return appName_; }
    QString appVersion() const { return appVersion_; }
    bool isAutoUpdateAvailable() const { return autoUpdateAvailable_; }
    void setAutoUpdateAvailable(bool value);
    bool isAutoUpdateEnabled() const { return autoUpdateEnabled_; }
    void setAutoUpdateEnabled(bool value);
    bool isBetaAccessEnabled() const { return betaAccessEnabled_; }
    void setBetaAccessEnabled(bool value);
    State state() const { return state_; }
    QString buildPlatform() const { return buildPlatform_; }
    void setBuildPlatform(const QString& platform) { buildPlatform_ = platform; }
    QString runPlatform() const { return runPlatform_; }
    void setRunPlatform(const QString& platform) { runPlatform_ = platform; }
    ShellBehavior shellBehavior() const { return shellBehavior_; }
    void setShellBehavior(ShellBehavior behavior) { shellBehavior_ = behavior; }
    Patch patch() const { return patch_; }
    // The folder the package was unpacked into; it holds the new application folder.
    QString extractedDirectory() const { return extractedDirectory_; }

    // The prepared hand-off: the program and its argument vector; empty until prepared. Before it
    // is prepared the install's checks (InstallChecks) are made, so that a refusal fails the update
    // (PatchFormatError with the check's text) while the application still runs.
    // - Without rights needed: the new tree's program with "--suinstall=<the installed tree>" and,
    //   for an automatic update, "--sunolaunch=true"; it runs when the manager goes (or at
    //   aboutToQuit with CallOnQuit), in an application whose start-up chain enables ExitLaunch
    //   once the application has ended.
    // - When the installation needs rights (its program's folder is not writable): the installed
    //   tree's own program, which must belong to root with every folder above it, with
    //   "--suinstall", "--sunolaunch=true", "--supackage=<the downloaded package>" and
    //   "--sudigest=<the feed's MD5>", run through pkexec. Asked for by the user, it runs at once
    //   as a child of this process (installStarted); success asks to quit and relaunches the
    //   installed program with "--suupdated=true" once the application has ended (ExitLaunch),
    //   a dismissed authentication (pkexec's 126) fails with CancelError, any other end with
    //   ShellError and the privileged run's message. In the automatic flow it runs, waited for,
    //   once the application has ended.
    QString handOffProgram() const { return shellCommand_; }
    QStringList handOffArguments() const { return shellArguments_; }
    // The installation that needs rights runs (pkexec, asked for by the user) and has not answered.
    bool isInstallerRunning() const { return privilegedRun_ != nullptr; }
    // Once the application has quit (aboutToQuit) while that installation runs, its answer starts
    // nothing, as the user quit; unless a later start of the program asked for it meanwhile and
    // this is called: the program is then started once the application has ended, the updated
    // one as after an update ("--suupdated=true"), or the one installed as it was when the
    // installation failed.
    void startAfterInstall() { startAfterInstall_ = true; }
    // The installed tree to replace and its program; by default the tree of the running program
    // (Installer::runningTree()) and the running program. Tests name others.
    void setInstallation(const QString& tree, const QString& program);
    // The most bytes a package download may bring (1 GiB); a larger package fails with
    // AutoUrlNetworkError. Tests set a small one.
    static constexpr quint64 defaultPackageCeiling = InstallChecks::packageCeiling;
    void setPackageCeiling(quint64 bytes) { packageCeiling_ = bytes; }

    // The English texts of the errors; empty for any other value.
    static QString ErrorToString(Error error);
    // What the privileged run (or pkexec itself) said, for the failure box: its failure line, else
    // the last lines it wrote. The run's log shares its standard error, so the failure line may
    // begin part-way through a line of the log.
    static QString privilegedRunMessage(const QByteArray& output);
    // The update folder: "upd" in the application's writable data folder; empty when there is none.
    static QString tempDirectory();

signals:
    void autoUpdateAvailableChanged();
    void autoUpdateEnabledChanged();
    void betaAccessEnabledChanged();
    void stateChanged();
    void checkStarted();
    void updateNotAvailable();
    void updateAvailable(const SoftwareUpdate::Patch& patch);
    void updateFailed(SoftwareUpdate::Manager::Error error, const QString& description);
    void downloadProgress(qint64 received, qint64 total);
    void downloadCompleted();
    void extractProgress(int completeness);
    void extractCompleted();
    void quitRequested();
    void readyToInstall(const QString& title, const QString& description, const QString& actionTitle);
    // The installation that needs rights runs now (pkexec); its end is quitRequested or updateFailed.
    void installStarted();

public slots:
    void check(bool silent = false);
    void skip();
    void later();
    void download();
    void cancel();
    // In ReadyState: prepares the hand-off and asks the application to quit.
    void install();
    // Prepares the hand-off from the tree in `directory` (the unpacked folder by default); fails
    // with PatchFormatError when it holds no tree of this application. Asks to quit unless silent.
    void installShellCommand(const QString& directory = QString(), bool silent = false);

protected slots:
    void applicationAboutToQuit();

protected:
    void customEvent(QEvent* event) override;

private:
    bool parseImpl(const QByteArray& data, bool silent, bool beta, QString& error);
    void parse(const QByteArray& data, bool silent);
    void onAppcastResponse(bool silent, const QByteArray& body, bool ok, const QString& failure);
    void reset();
    void fail(Error error, const QString& description = QString());
    void sendUpdateRequestedEvent();
    void setState(State state);
    void download(bool silent);
    void onDownloadEvent(quint64 generation, DownloadEvent event, bool silent, const QString& digest);
    void decompress(bool silent);
    void onDecompressFinished(int result, const QString& compression, const QString& folder, bool silent);
    void cancelDownload();
    void commit(const QString& directory, bool silent);
    void runShellCommand();
    void startPrivilegedInstall();
    void onPrivilegedInstallFinished(int exitCode, bool crashed);

    QString appId_;
    QString appName_;
    QString appVersion_;
    QString appcastUrl_;
    std::shared_ptr<Network> network_;
    std::shared_ptr<PackageDownload> downloader_;
    quint64 downloadGeneration_ = 0;
    QString buildPlatform_;
    QString runPlatform_;
    bool autoUpdateAvailable_ = true;
    bool autoUpdateEnabled_ = true;
    bool betaAccessEnabled_ = false;
    State state_ = NoUpdateState;
    ShellBehavior shellBehavior_ = CallOnDestructor;
    Patch patch_;
    QString archivePath_;
    QString extractedDirectory_;
    QString shellCommand_;
    QStringList shellArguments_;
    QString installedTree_;
    QString installedProgram_;
    quint64 packageCeiling_ = defaultPackageCeiling;
    bool privilegedHandOff_ = false;
    QProcess* privilegedRun_ = nullptr;
    bool applicationQuit_ = false;
    bool startAfterInstall_ = false;
    // Shared with the network callbacks and the unpacking worker, which may outlive the manager.
    std::shared_ptr<std::atomic<bool>> canceled_;
};

}  // namespace SoftwareUpdate
