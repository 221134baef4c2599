/*
 * Shows the progress of one update in a dialog by funnelling the stages through setState, which
 * resets title, bar and buttons together. A stage that needs something different, such as the size
 * label or a disabled Cancel, therefore adjusts it after that call. Button clicks and Escape only
 * emit signals; the dialog never closes itself, and clicked_ links the two paths so that Escape
 * stays silent once a button was used.
 */
#include "softwareupdate/DownloadView.h"

#include "softwareupdate/VelMessageBox.h"
#include "ui_DownloadView.h"

#include "base/Transform.h"

namespace SoftwareUpdate {

DownloadView::DownloadView(bool cancelShown, QWidget* parent)
    : QDialog(parent, (Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowContextHelpButtonHint),
      ui_(std::make_unique<Ui_DownloadView>()),
      cancelShown_(cancelShown) {
    ui_->setupUi(this);
    QFont font = ui_->titleLabel->font();
    font.setWeight(QFont::Bold);
    ui_->titleLabel->setFont(font);
    ui_->progressLabel->hide();
    const QPixmap icon = VelMessageBox::icon();
    if (!icon.isNull()) ui_->logoLabel->setPixmap(icon);
    setFixedWidth(420);
    connect(ui_->actionButton, &QPushButton::clicked, this, &DownloadView::buttonClicked);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &DownloadView::buttonClicked);
}

// Defined here because the header only forward-declares Ui_DownloadView, and unique_ptr needs the
// full type to delete it.
DownloadView::~DownloadView() = default;

void DownloadView::setState(const QString& title, int progress, bool actionShown) {
    ui_->titleLabel->setText(title);
    ui_->progressBar->setValue(progress);
    ui_->progressLabel->hide();
    // Cancel and the action button are never visible together: a shown action replaces Cancel,
    // whatever cancelShown_ says.
    ui_->cancelButton->setVisible(cancelShown_ && !actionShown);
    ui_->cancelButton->setEnabled(true);
    ui_->actionButton->setVisible(actionShown);
}

void DownloadView::processCheckStarted() { setState(tr("Checking for update..."), 100, false); }

void DownloadView::processDownloadProgress(qint64 received, qint64 total) {
    // An unknown or zero total would make the division below fail, so the bar stays at 0 and no
    // sizes appear.
    if (total < 1) {
        setState(tr("Downloading update..."), 0, false);
        return;
    }
    // Multiplies before dividing, as integer division would otherwise give 0 until the end: 50 of
    // 200 gives 5000 / 200 = 25.
    setState(tr("Downloading update..."), static_cast<int>(received * 100 / total), false);
    const QString unit = QStringLiteral("M");
    ui_->progressLabel->setText(tr("%1 of %2", "Download progress")
                                    .arg(Base::Transform::storageSizeToString(static_cast<qulonglong>(received), unit, true),
                                         Base::Transform::storageSizeToString(static_cast<qulonglong>(total), unit, true)));
    ui_->progressLabel->show();
}

void DownloadView::processDownloadCompleted() {}

void DownloadView::processExtractProgress(int percent) { setState(tr("Extracting..."), percent, false); }

void DownloadView::processExtractCompleted() { setState(tr("Ready to Install"), 100, true); }

void DownloadView::processInstallStarted() {
    setState(tr("Installing..."), 100, false);
    ui_->cancelButton->setEnabled(false);
}

void DownloadView::buttonClicked() {
    // Set before the signal goes out, so a reject() that a slot triggers does not ask to cancel
    // again.
    clicked_ = true;
    if (sender() == ui_->actionButton) {
        emit installSelected();
    } else {
        emit cancelSelected();
    }
}

void DownloadView::reject() {
    // The window stays; the owner closes it when the cancel has gone through.
    if (!clicked_) emit cancelSelected();
}

void DownloadView::showEvent(QShowEvent* event) {
    // Showing the window again lets Escape ask to cancel once more.
    clicked_ = false;
    QDialog::showEvent(event);
}

}  // namespace SoftwareUpdate
