// The switch that lets the updater download new versions by itself.
import QtQuick
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.TitledSwitch {
    id: root
    required property var softwareUpdateManager

    title: qsTr("Automatically download new app updates")
    checked: !!softwareUpdateManager && softwareUpdateManager.autoUpdateEnabled
    onCheckedChanged: {
        if (softwareUpdateManager && softwareUpdateManager.autoUpdateEnabled !== checked)
            softwareUpdateManager.autoUpdateEnabled = checked
    }
}
