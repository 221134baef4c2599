// The base of every settings view model: the shared update manager, the "Install Beta versions"
// setting ("Settings/betaAccessEnabled") and the restore chain. Each level of a settings view
// model has a nested Restorer derived from its base's; constructing the most derived one restores
// every level's keys in base-to-derived order.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include <memory>

class QSettings;
namespace SoftwareUpdate {
class Manager;
}

namespace AppUtils::Qml {

class SettingsViewModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("softwareupdate/Manager.h")
    Q_PROPERTY(bool betaAccessEnabled READ isBetaAccessEnabled WRITE setBetaAccessEnabled NOTIFY
                   betaAccessEnabledChanged)
    Q_PROPERTY(SoftwareUpdate::Manager* softwareUpdateManager READ softwareUpdateManager CONSTANT)
public:
    class Restorer {
    public:
        Restorer(QSettings& settings, SettingsViewModel& viewModel);
        virtual ~Restorer();
    };

    explicit SettingsViewModel(const QSharedPointer<SoftwareUpdate::Manager>& manager);
    ~SettingsViewModel() override;

    bool isBetaAccessEnabled() const;
    void setBetaAccessEnabled(bool enabled);
    SoftwareUpdate::Manager* softwareUpdateManager() const { return manager_.data(); }

    // Reads every level's keys once from the default settings.
    void restore();
    virtual std::unique_ptr<Restorer> cascadeRestore(QSettings& settings);

signals:
    void betaAccessEnabledChanged();

protected:
    QSharedPointer<SoftwareUpdate::Manager> manager_;
};

}  // namespace AppUtils::Qml
