// The 64-pixel strip above a media list: filter tabs on the left, sort and filter on the right.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.view.nesko 1.0 as Views

Rectangle {
    id: root
    required property var sortModeModel
    required property var tabsModel
    required property var viewModel
    required property int selectedFilterMode
    property alias sortOrderModel: sortFilterRow.sortOrderModel
    property alias filterBoxVisible: sortFilterRow.filterBoxVisible
    property alias filterModeModel: sortFilterRow.filterModeModel
    property alias unorderedSortMode: sortFilterRow.unorderedSortMode
    property alias itemsStatusText: sortFilterRow.itemsStatusText
    property alias sortButtonPopupText: sortFilterRow.sortButtonPopupText
    readonly property int padding: 12
    readonly property alias filterBoxActive: sortFilterRow.filterBoxActive
    signal filterPatternChanged(string filterPattern)
    signal filterModeChanged(int filterMode)
    signal forceFocusOnNextItem()

    function hideSortMenu() { sortFilterRow.hideSortMenu() }
    function forceFocusOnCurrentTab() {
        for (let i = 0; i < tabs.count; ++i) {
            const tab = tabs.itemAt(i)
            if (tab && tab.selected) {
                tab.forceActiveFocus()
                return
            }
        }
    }

    implicitHeight: 64
    focus: true
    z: 2
    color: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.baseDarkThemeColor : Gui.Theme.palette.lightGrayBaseColor

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: root.forceActiveFocus()
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: root.padding
        anchors.bottomMargin: root.padding
        anchors.leftMargin: root.padding
        spacing: 0
        Repeater {
            id: tabs
            model: root.tabsModel
            NeskoGui.TabLink {
                required property var modelData
                objectName: "headerTab"
                Layout.fillHeight: true
                text: modelData.title
                selected: root.selectedFilterMode === modelData.mode
                visible: modelData.visible !== false
                onActivated: root.filterModeChanged(modelData.mode)
            }
        }
        Item { Layout.fillWidth: true; Layout.preferredHeight: 1 }
        Views.SortFilterRow {
            id: sortFilterRow
            objectName: "sortFilterRow"
            Layout.rightMargin: 16
            Layout.fillWidth: true
            mediaList: root.viewModel
            sortModeModel: root.sortModeModel
            onFilterPatternChanged: root.filterPatternChanged(filterPattern)
            onForceFocusOnNextItem: root.forceFocusOnNextItem()
        }
    }
}
