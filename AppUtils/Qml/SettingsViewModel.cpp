/*
 * Reads and writes the beta access setting through the shared update manager, which holds the live
 * value; QSettings only keeps it between runs. Without a manager the setting reads as false and
 * writes are ignored.
 */
#include "AppUtils/Qml/SettingsViewModel.h"

#include "softwareupdate/Manager.h"

#include <QSettings>

namespace AppUtils::Qml {

namespace {
const QString betaAccessKey = QStringLiteral("Settings/betaAccessEnabled");
}

// Sets the manager directly, so restoring neither emits betaAccessEnabledChanged nor writes the
// key back.
SettingsViewModel::Restorer::Restorer(QSettings& settings, SettingsViewModel& viewModel) {
    if (viewModel.manager_)
        viewModel.manager_->setBetaAccessEnabled(settings.value(betaAccessKey, false).toBool());
}

SettingsViewModel::Restorer::~Restorer() = default;

SettingsViewModel::SettingsViewModel(const QSharedPointer<SoftwareUpdate::Manager>& manager) : manager_(manager) {}

SettingsViewModel::~SettingsViewModel() = default;

bool SettingsViewModel::isBetaAccessEnabled() const { return manager_ && manager_->isBetaAccessEnabled(); }

void SettingsViewModel::setBetaAccessEnabled(bool enabled) {
    if (!manager_ || enabled == manager_->isBetaAccessEnabled())
        return;
    manager_->setBetaAccessEnabled(enabled);
    emit betaAccessEnabledChanged();
    // Stores what the manager reports after the change, not the argument.
    QSettings().setValue(betaAccessKey, manager_->isBetaAccessEnabled());
}

void SettingsViewModel::restore() {
    QSettings settings;
    // The returned Restorer is dropped at once, since its constructor has already done the
    // reading.
    cascadeRestore(settings);
}

std::unique_ptr<SettingsViewModel::Restorer> SettingsViewModel::cascadeRestore(QSettings& settings) {
    return std::make_unique<Restorer>(settings, *this);
}

}  // namespace AppUtils::Qml
