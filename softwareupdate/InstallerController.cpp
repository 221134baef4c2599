/*
 * Shows an install's windows by following the installer's signals: a progress window from
 * started() until completed() or failed(), then, for a real failure, a message box that can open
 * the site. The slots clear the old progress window through deleteWindow() first, so there is at
 * most one.
 */
#include "softwareupdate/InstallerController.h"

#include "softwareupdate/DownloadView.h"
#include "softwareupdate/InformationMessages.h"
#include "softwareupdate/VelMessageBox.h"

#include <QDesktopServices>
#include <QUrl>

namespace SoftwareUpdate {

InstallerController::InstallerController(const QSharedPointer<Installer>& installer, const QString& siteUrl,
                                         const QString& troubleshootingUrl, QObject* parent)
    : QObject(parent), troubleshootingUrl_(troubleshootingUrl), installer_(installer), siteUrl_(siteUrl) {
    connect(installer_.data(), &Installer::started, this, &InstallerController::installerStarted);
    connect(installer_.data(), &Installer::completed, this, &InstallerController::installerCompleted);
    connect(installer_.data(), &Installer::failed, this, &InstallerController::installerFailed);
}

InstallerController::~InstallerController() { deleteWindow(); }

QString InstallerController::installerFailedInformationMessage() const {
    return InformationMessages::seeTroubleShootingGuide().arg(troubleshootingUrl_) + QStringLiteral("<br><br>");
}

void InstallerController::deleteWindow() {
    // The pointer's deleter uses deleteLater(), which waits for the event loop; hiding first takes
    // the window off the screen at once. Calling this without a window does nothing.
    if (downloadView_) downloadView_->hide();
    downloadView_.reset();
}

void InstallerController::installerStarted() {
    deleteWindow();
    downloadView_.reset(new DownloadView(true));
    downloadView_->processInstallStarted();
    downloadView_->show();
}

void InstallerController::installerCompleted() { deleteWindow(); }

void InstallerController::installerFailed(SoftwareUpdate::Installer::Error error) {
    deleteWindow();
    // A cancelled install closes the progress window without a failure box.
    if (error == Installer::CancelError) return;
    const QString text = installerFailedInformationMessage() + tr("Error %1").arg(static_cast<int>(error));
    if (VelMessageBox::showMessage(tr("Can't automatically update application!"), text, tr("View Site")) == 0)
        QDesktopServices::openUrl(QUrl(siteUrl_));
}

}  // namespace SoftwareUpdate
