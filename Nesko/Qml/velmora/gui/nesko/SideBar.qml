// A column of tab buttons, for example the pages of the settings.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Rectangle {
    id: root
    required property var tabsModel
    property int selectedIndex: 0
    property int tabsWidth: 168
    property color backgroundColor: "transparent"
    signal forceFocusOnSettingsView()

    function forceFocusOnCurrentTab() {
        const tab = tabs.itemAt(selectedIndex)
        if (tab)
            tab.forceActiveFocus()
    }

    color: backgroundColor
    implicitWidth: tabsWidth + 32
    implicitHeight: column.implicitHeight + 32

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        Repeater {
            id: tabs
            model: root.tabsModel
            NeskoGui.TabButton {
                required property var modelData
                required property int index
                width: root.tabsWidth
                height: 40
                title: modelData.title
                iconSource: modelData.iconSource ? modelData.iconSource : ""
                enabled: modelData.enabled !== false
                isSelected: index === root.selectedIndex
                onClicked: {
                    root.selectedIndex = index
                    root.forceFocusOnSettingsView()
                }
            }
        }
    }
}
