// The update offer: the new version, its release notes (with a banner when the system is older
// than the update needs; every description of the feed in the form its measuring chose,
// ReleaseNotes.h), the automatic-update check box and the buttons "Skip This Version", "Remind Me
// Later" and "Install Update" (or "Download Update" for an update fetched by hand).
#pragma once

#include "softwareupdate/Patch.h"
#include "softwareupdate/ReleaseNotes.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QSpacerItem;
class QUrl;
class Ui_UpdateView;

namespace SoftwareUpdate {

class UpdateView : public QDialog {
    Q_OBJECT
public:
    using ShownNotes = SoftwareUpdate::ShownNotes;

    UpdateView(const QString& appName, const QString& appVersion, const Patch& patch, const ShownNotes& notes,
               QWidget* parent = nullptr);
    ~UpdateView() override;

    QCheckBox* autoUpdateBox() const;
    QSpacerItem* autoUpdateBoxSpacer() const;
    // The release notes in other forms: those chosen once measured, after their excerpts showed.
    void showNotes(const ShownNotes& notes);
    // One more description at the end of the notes, as showNotes writes each: how the measuring of
    // outside text lays the notes out one description after another.
    void appendDescription(const QString& description);


signals:
    void skipSelected();
    void laterSelected();
    void installSelected(bool manual, QString manualUrl);

public slots:
    void buttonClicked();

private:
    void openLink(const QUrl& url);

    std::unique_ptr<Ui_UpdateView> ui_;
    Patch patch_;
};

}  // namespace SoftwareUpdate
