// The settings window: the general page and the automatic optimisation page.
import QtQuick
import velmora.view.nesko 1.0 as NeskoView
import "." as Views

NeskoView.Settings {
    id: root
    required property var viewModel
    signal saveOutputFolderRequested()

    function showGeneralTab() { selectedTabIndex = 0 }
    function showOptimizationTab() { selectedTabIndex = 1 }

    accessibleName: qsTr("Preferences")
    model: [general, optimization]

    Views.GeneralSettings {
        id: general
        viewModel: root.viewModel
        maxHeight: root.maxHeight
        onSaveOutputFolderRequested: root.saveOutputFolderRequested()
        onCloseRequested: root.closeRequested()
    }
    Views.OptimizationSettings {
        id: optimization
        viewModel: root.viewModel
        maxHeight: root.maxHeight
    }
}
