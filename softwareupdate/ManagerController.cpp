#include "softwareupdate/ManagerController.h"

#include "softwareupdate/DownloadView.h"
#include "softwareupdate/InformationMessages.h"
#include "softwareupdate/ReleaseNotes.h"
#include "softwareupdate/UpdateView.h"
#include "softwareupdate/VelMessageBox.h"

#include "base/Application.h"
#include "base/PropertyBinding.h"
#include "gui/Window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QSpacerItem>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <utility>

namespace SoftwareUpdate {

namespace {

const char* const centeredProperty = "isCenteredInActiveWindow";

// Each window is centred over the active window once, the first time it is shown.
void centerOnce(QWidget* window) {
    if (window->property(centeredProperty).toBool()) return;
    if (Gui::Window::centerInActiveWindow(window, false)) window->setProperty(centeredProperty, true);
}

// Windows go at once from the screen and from the controller; the object itself is deleted
// later, as its own signal may be what led here.
template <class Window>
void discard(QScopedPointer<Window, QScopedPointerDeleteLater>& window) {
    if (window) window->hide();
    window.reset();
}

}  // namespace

ManagerController::ManagerController(const QSharedPointer<Manager>& manager, const QString& siteUrl,
                                     const QString& troubleshootingUrl, QObject* parent)
    : ManagerController(manager, siteUrl, troubleshootingUrl, Schedule(), parent) {}

ManagerController::ManagerController(const QSharedPointer<Manager>& manager, const QString& siteUrl,
                                     const QString& troubleshootingUrl, Schedule schedule, QObject* parent)
    : QObject(parent), troubleshootingUrl_(troubleshootingUrl), manager_(manager), siteUrl_(siteUrl) {
    Manager* m = manager_.data();
    // An offer left up while the user's check runs would take "Skip This Version" with nothing to
    // skip (the manager is checking, not offering): it goes as the check starts, with no turn of
    // the event loop in between. The check's answer brings its own offer.
    connect(m, &Manager::checkStarted, this, [this] { closeOffer(); });
    // The state signals arrive after the manager's own handling has finished; progress at once.
    connect(m, &Manager::checkStarted, this, &ManagerController::managerCheckStarted, Qt::QueuedConnection);
    connect(m, &Manager::updateNotAvailable, this, &ManagerController::managerUpdateNotAvailable, Qt::QueuedConnection);
    connect(m, &Manager::updateAvailable, this, &ManagerController::managerUpdateAvailable, Qt::QueuedConnection);
    connect(m, &Manager::updateFailed, this, &ManagerController::managerUpdateFailed, Qt::QueuedConnection);
    connect(m, &Manager::downloadProgress, this, &ManagerController::managerDownloadProgress);
    connect(m, &Manager::downloadCompleted, this, &ManagerController::managerDownloadCompleted, Qt::QueuedConnection);
    connect(m, &Manager::extractProgress, this, &ManagerController::managerExtractProgress);
    connect(m, &Manager::extractCompleted, this, &ManagerController::managerExtractCompleted, Qt::QueuedConnection);
    connect(m, &Manager::installStarted, this, &ManagerController::managerInstallStarted, Qt::QueuedConnection);
    // The progress window cannot be closed (Escape asks to cancel), and a window that refuses to
    // close stops the application's quit, whoever asks for it: the controller sees the quit first.
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);

    connect(&timer_, &QTimer::timeout, this, &ManagerController::timerTimeout);
    timer_.start(schedule.interval);
    // Holds its own share of the manager: the first check runs even if the controller is gone.
    QSharedPointer<Manager> shared = manager_;
    QPointer<ManagerController> self(this);
    QTimer::singleShot(schedule.firstCheck, Qt::CoarseTimer, [shared, self] {
        if (self)
            self->scheduledCheck();
        else
            shared->check(true);
    });
}

ManagerController::~ManagerController() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
    if (quitOverInstall_) waitForInstaller();
    disconnect(manager_.data(), nullptr, this, nullptr);
    disconnect(&timer_, nullptr, this, nullptr);
    timer_.stop();
    deleteWindows();
}

QString ManagerController::updateFailedInformationMessage() const {
    return InformationMessages::seeTroubleShootingGuide().arg(troubleshootingUrl_) + QStringLiteral("<br><br>");
}

bool ManagerController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        if (manager_->isInstallerRunning()) {
            quitOverInstall();
            return true;
        }
        applicationQuitting();
    }
    return QObject::eventFilter(watched, event);
}

void ManagerController::quitOverInstall() {
    // The installation that needs rights runs as the administrator: this process cannot end it,
    // and the user asked for it. Its window stays until it answers (the destructor waits for it).
    // The quit's own pass that closes every window would meet that window, which refuses to close,
    // and the quit would stop there: the event loop is ended without that pass (the end of the run
    // closes the other windows).
    if (!quitOverInstall_)
        write(velmora::log::info, "application quits while the installation runs: its window stays until the installer answers");
    quitOverInstall_ = true;
    closeOffer();
    showInstalling();
    QCoreApplication::exit(0);
}

void ManagerController::showInstalling() {
    if (!downloadView_) newDownloadView();
    downloadView_->processInstallStarted();
    centerOnce(downloadView_.data());
    downloadView_->show();
    downloadView_->raise();
}

void ManagerController::waitForInstaller() {
    if (!manager_->isInstallerRunning()) return;
    showInstalling();
    QEventLoop loop;
    connect(manager_.data(), &Manager::quitRequested, &loop, &QEventLoop::quit);
    connect(manager_.data(), &Manager::updateFailed, &loop, &QEventLoop::quit);
    // A later start hands its command line over to this instance, which has no main window any
    // more: it is shown the installation's window, and the program once the installer has answered.
    if (Base::Application* application = Base::Application::instance()) {
        connect(application, &Base::Application::messageAvailable, &loop, [this] {
            write(velmora::log::info, "a later start handed over while the installation runs: its window is raised, "
                                      "and the program starts again once the installer has answered");
            manager_->startAfterInstall();
            showInstalling();
            downloadView_->activateWindow();
        });
    }
    loop.exec();
    if (manager_->isInstallerRunning())
        write(velmora::log::error, "the wait for the installer ended before it answered");
    else
        write(velmora::log::info, "the installer answered");
}

void ManagerController::applicationQuitting() {
    // As Cancel does; a hand-off already prepared still runs when the manager goes.
    const Manager::State state = manager_->state();
    if (state == Manager::CheckingState || state == Manager::DownloadingState || state == Manager::ExtractingState) {
        write(velmora::log::info, "application quits: the update step under way is canceled");
        manager_->cancel();
    }
    closeOffer();
    deleteWindows();
}

void ManagerController::deleteWindows() {
    discard(updateView_);
    discard(downloadView_);
}

void ManagerController::scheduledCheck() {
    // A check now would act on what the user is answering: download and prepare the update under
    // its offer (whose Skip would then store nothing), or bring the same offer back over it. The
    // check waits for its next time.
    if (updateView_ || offerComing_ || downloadView_) {
        write(velmora::log::info, "scheduled check held back: ", downloadView_ ? "the progress window" : "an offer",
              " is up");
        return;
    }
    manager_->check(true);
}

void ManagerController::newDownloadView() {
    discard(downloadView_);
    downloadView_.reset(new DownloadView(true));
    connect(downloadView_.data(), &DownloadView::cancelSelected, this, &ManagerController::viewCancelSelected);
}

void ManagerController::closeOffer() {
    discard(updateView_);
    ++offers_;  // nor does one whose notes are still measured show
    offerComing_ = false;
}

void ManagerController::managerCheckStarted() {
    // A check that has already ended (or was never started) has no step to show.
    if (manager_->state() != Manager::CheckingState) return;
    newDownloadView();
    downloadView_->processCheckStarted();
    centerOnce(downloadView_.data());
    downloadView_->show();
}

void ManagerController::managerUpdateNotAvailable() {
    deleteWindows();
    VelMessageBox::showMessage(tr("You're up-to-date!"), tr("%1 %2 is currently the newest version available.")
                                                             .arg(manager_->appName(), manager_->appVersion()),
                               QString());
}

void ManagerController::managerUpdateAvailable(SoftwareUpdate::Patch patch) {
    discard(downloadView_);
    discard(updateView_);
    // The offer shows once its release notes are measured; a later offer or failure replaces it.
    const quint64 offer = ++offers_;
    offerComing_ = true;
    auto shown = std::make_shared<bool>(false);
    ReleaseNotes::measure(
        patch, this,
        [this, offer, patch, shown](const ShownNotes& notes) {
            if (offer != offers_) return;
            // Notes measured after the offer showed their excerpts take their place.
            if (std::exchange(*shown, true)) {
                if (updateView_) updateView_->showNotes(notes);
                return;
            }
            showOffer(patch, notes);
        },
        // Notes whose measuring failed are measured again while their offer is still up.
        [this, offer, shown] { return offer == offers_ && (!*shown || updateView_); });
}

void ManagerController::showOffer(const Patch& patch, const ShownNotes& notes) {
    discard(updateView_);
    offerComing_ = false;
    updateView_.reset(new UpdateView(manager_->appName(), manager_->appVersion(), patch, notes));
    if (!patch.manual && manager_->isAutoUpdateAvailable()) {
        // The box starts with the manager's value; each change is copied across.
        new Base::PropertyBinding(updateView_->autoUpdateBox(), QStringLiteral("checked"), manager_.data(),
                                  QStringLiteral("autoUpdateEnabled"), Base::PropertyBinding::TwoWay, nullptr,
                                  updateView_.data());
    } else {
        updateView_->autoUpdateBox()->hide();
        updateView_->autoUpdateBoxSpacer()->changeSize(5, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    connect(updateView_.data(), &UpdateView::skipSelected, this, &ManagerController::viewSkipSelected);
    connect(updateView_.data(), &UpdateView::laterSelected, this, &ManagerController::viewLaterSelected);
    connect(updateView_.data(), &UpdateView::installSelected, this, &ManagerController::viewDownloadSelected);
    // Escape and the close button dismiss the offer: it is done, neither skipped nor put off.
    connect(updateView_.data(), &QDialog::rejected, this, [this] { offerDismissed(); });
    centerOnce(updateView_.data());
    updateView_->show();
}

void ManagerController::managerUpdateFailed(SoftwareUpdate::Manager::Error error, QString description) {
    deleteWindows();
    ++offers_;
    offerComing_ = false;
    // The user has quit: the failure is in the log, and no box holds the end of the run.
    if (error == Manager::CancelError || quitOverInstall_) return;
    const QString text = updateFailedInformationMessage() + errorText(error);
    if (description.isEmpty()) {
        showFailure(text);
        return;
    }
    // The reason may quote what came from outside (a package's entry names, the install's own
    // output): it is written into the box's rich text as text, in the form its measuring chose.
    // The box is modal: it runs its event loop on a turn of its own, not inside the measuring's
    // answer, which may come before measureReason returns and holds the measuring of what follows.
    ReleaseNotes::measureReason(description, this, [this, text](const QString& reason) {
        QTimer::singleShot(0, this, [this, text, reason] { showFailure(text + QStringLiteral("<br><br>") + reason); });
    });
}

void ManagerController::showFailure(const QString& text) {
    if (VelMessageBox::showMessage(tr("Can't automatically update application!"), text, tr("View Site")) == 0)
        QDesktopServices::openUrl(QUrl(siteUrl_));
}

QString ManagerController::errorText(Manager::Error error) {
    // The same words as Manager::ErrorToString, which logs and statistics keep in English.
    switch (error) {
    case Manager::CancelError: return tr("operation canceled");
    case Manager::AppcastNetworkError: return tr("update info download failed");
    case Manager::AutoUrlNetworkError: return tr("update download failed");
    case Manager::ParseError: return tr("update info parsing error");
    case Manager::AutoUrlError: return tr("update link is missing");
    case Manager::FileSystemError: return tr("cannot create files or folders");
    case Manager::DecompressError: return tr("failed to extract archive");
    case Manager::NoAdminRightsError: return tr("insufficient permissions");
    case Manager::ShellError: return tr("failed running installer");
    case Manager::PatchFormatError: return tr("failed preparing shell command");
    }
    return Manager::ErrorToString(error);
}

void ManagerController::managerDownloadProgress(qint64 received, qint64 total) {
    if (downloadView_) downloadView_->processDownloadProgress(received, total);
}

void ManagerController::managerDownloadCompleted() {
    if (downloadView_) downloadView_->processDownloadCompleted();
}

void ManagerController::managerExtractProgress(int completeness) {
    if (downloadView_) downloadView_->processExtractProgress(completeness);
}

void ManagerController::managerExtractCompleted() {
    if (downloadView_) downloadView_->processExtractCompleted();
}

void ManagerController::managerInstallStarted() {
    // The installation that needs rights runs while the application waits: the progress window
    // shows it until it ends (the application then quits, or the failure box follows).
    newDownloadView();
    downloadView_->processInstallStarted();
    centerOnce(downloadView_.data());
    downloadView_->show();
}

void ManagerController::viewSkipSelected() {
    manager_->skip();
    discard(updateView_);
}

void ManagerController::viewLaterSelected() {
    manager_->later();
    discard(updateView_);
}

void ManagerController::offerDismissed() {
    write(velmora::log::info, "offer dismissed");
    closeOffer();
}

void ManagerController::viewDownloadSelected(bool manual, QString manualUrl) {
    if (updateView_) updateView_->hide();
    discard(downloadView_);
    if (manual) {
        QDesktopServices::openUrl(QUrl(manualUrl));
    } else {
        newDownloadView();
        connect(downloadView_.data(), &DownloadView::installSelected, this, &ManagerController::viewInstallSelected);
        downloadView_->processDownloadProgress(0, 0);
        centerOnce(downloadView_.data());
        downloadView_->show();
        manager_->download();
        // A manager that no longer offers this update starts nothing: a window left at
        // "Downloading update..." would wait for a download that never comes.
        if (manager_->state() != Manager::DownloadingState) discard(downloadView_);
    }
    discard(updateView_);
}

void ManagerController::viewInstallSelected() {
    deleteWindows();
    manager_->install();
}

void ManagerController::viewCancelSelected() { manager_->cancel(); }

void ManagerController::timerTimeout() { scheduledCheck(); }

}  // namespace SoftwareUpdate
