// Drives the update windows from the update manager in a normal run: the offer, the progress
// window and the failure box, and schedules the automatic checks (silent: nothing is shown when
// no update is found). A scheduled check that comes due while an offer or a progress window is up
// is not made (the next one runs at its time), so that the user's answer is the one acted on; an
// offer dismissed (Escape, its close button) is deleted and holds nothing back. When the
// application quits, a check or download under way is canceled and the windows go first; while the
// installation that needs rights runs, its window stays until the installer answers (the
// controller's destructor waits for it, and a later start meanwhile is shown that window).
#pragma once

#include "softwareupdate/LogChannel.h"
#include "softwareupdate/Manager.h"
#include "softwareupdate/ReleaseNotes.h"

#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

#include <chrono>

namespace SoftwareUpdate {

class DownloadView;
class UpdateView;

class ManagerController : public QObject, Base::Logger<SoftwareUpdateChannel, ManagerController> {
    Q_OBJECT
public:
    // When the automatic checks run: the first one after `firstCheck`, then every `interval`.
    struct Schedule {
        std::chrono::milliseconds firstCheck{std::chrono::seconds(10)};
        std::chrono::milliseconds interval{std::chrono::hours(3)};
    };

    ManagerController(const QSharedPointer<Manager>& manager, const QString& siteUrl, const QString& troubleshootingUrl,
                      QObject* parent = nullptr);
    ManagerController(const QSharedPointer<Manager>& manager, const QString& siteUrl, const QString& troubleshootingUrl,
                      Schedule schedule, QObject* parent = nullptr);
    ~ManagerController() override;

    // The error as the failure box shows it, in the user's language.
    static QString errorText(Manager::Error error);

    // The windows shown now; null when none. For tests and the application's window handling.
    UpdateView* updateView() const { return updateView_.data(); }
    DownloadView* downloadView() const { return downloadView_.data(); }

protected:
    virtual QString updateFailedInformationMessage() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void managerCheckStarted();
    void managerUpdateNotAvailable();
    void managerUpdateAvailable(SoftwareUpdate::Patch patch);
    void managerUpdateFailed(SoftwareUpdate::Manager::Error error, QString description);
    void managerDownloadProgress(qint64 received, qint64 total);
    void managerDownloadCompleted();
    void managerExtractProgress(int completeness);
    void managerExtractCompleted();
    void managerInstallStarted();
    void viewSkipSelected();
    void viewLaterSelected();
    void viewDownloadSelected(bool manual, QString manualUrl);
    void viewInstallSelected();
    void viewCancelSelected();
    void timerTimeout();

private:
    void scheduledCheck();
    void applicationQuitting();
    void quitOverInstall();
    void showInstalling();
    void waitForInstaller();
    void newDownloadView();
    void closeOffer();
    void offerDismissed();
    void showOffer(const Patch& patch, const ShownNotes& notes);
    void showFailure(const QString& text);
    void deleteWindows();


    QString troubleshootingUrl_;
    QSharedPointer<Manager> manager_;
    QString siteUrl_;
    QScopedPointer<UpdateView, QScopedPointerDeleteLater> updateView_;
    quint64 offers_ = 0;  // the offer shown once its notes are measured, if no later one came
    bool offerComing_ = false;  // an offer's notes are being measured: it is as good as on screen
    QScopedPointer<DownloadView, QScopedPointerDeleteLater> downloadView_;
    QTimer timer_;
    bool quitOverInstall_ = false;  // the application quit while the installation that needs rights ran
};

}  // namespace SoftwareUpdate
