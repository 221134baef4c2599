// The end-user agreement: accepted once per agreement version, remembered in the application's
// settings under "Agreement/<name>_v<version>". While the current version is not accepted,
// validate() shows the agreement text in a modal dialog with Accept and Cancel.
#pragma once

#include "base/SafeSingleton.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace Agreement {

class Manager : public Base::SafeSingletonWithArgs<Manager> {
    Q_OBJECT
public:
    Manager(const QString& id, const QString& name, unsigned int version);

    // The settings key of this agreement version, e.g. "Agreement/eula_v1".
    QString agreemeentKey() const;
    bool isAccepted() const;
    // Whether the application may go on: true when accepted before, when the user accepts now or
    // when no agreement text is installed; false when the user cancels.
    bool validate();

    // The folders searched for "<name>.txt" (or a file named exactly like the agreement), in order.
    // By default the application's data folder (Base::FileSystem::customLocation).
    QStringList folders() const { return folders_; }
    void setFolders(const QStringList& folders) { folders_ = folders; }

signals:
    void acceptedChanged();

private:
    QString findFile() const;

    QString id_;
    QString name_;
    QString version_;
    QStringList folders_;
};

}  // namespace Agreement
