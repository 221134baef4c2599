// The update progress window: checking, downloading with sizes, unpacking, ready to install and
// installing, with Cancel and "Install and Relaunch". It has no close button; Escape asks to
// cancel unless a button was clicked since it was shown.
#pragma once

#include <QDialog>

#include <memory>

class Ui_DownloadView;

namespace SoftwareUpdate {

class DownloadView : public QDialog {
    Q_OBJECT
public:
    explicit DownloadView(bool cancelShown, QWidget* parent = nullptr);
    ~DownloadView() override;

    void processCheckStarted();
    void processDownloadProgress(qint64 received, qint64 total);
    void processDownloadCompleted();
    void processExtractProgress(int percent);
    void processExtractCompleted();
    void processInstallStarted();


signals:
    void installSelected();
    void cancelSelected();

public slots:
    void buttonClicked();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setState(const QString& title, int progress, bool actionShown);

    std::unique_ptr<Ui_DownloadView> ui_;
    bool cancelShown_;
    bool clicked_ = false;
};

}  // namespace SoftwareUpdate
