// The install mode's windows: the progress window while the installer swaps the trees, and the
// failure box with a way to the product's site.
#pragma once

#include "softwareupdate/Installer.h"

#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>

namespace SoftwareUpdate {

class DownloadView;

class InstallerController : public QObject {
    Q_OBJECT
public:
    InstallerController(const QSharedPointer<Installer>& installer, const QString& siteUrl,
                        const QString& troubleshootingUrl, QObject* parent = nullptr);
    ~InstallerController() override;

    // The progress window shown now; null when none.
    DownloadView* downloadView() const { return downloadView_.data(); }

protected:
    virtual QString installerFailedInformationMessage() const;

private slots:
    void installerStarted();
    void installerCompleted();
    void installerFailed(SoftwareUpdate::Installer::Error error);

private:
    void deleteWindow();

    QString troubleshootingUrl_;
    QSharedPointer<Installer> installer_;
    QString siteUrl_;
    QScopedPointer<DownloadView, QScopedPointerDeleteLater> downloadView_;
};

}  // namespace SoftwareUpdate
