// The right part of a media-list header: item count, extra buttons, the filter box, the filter-mode
// menu and the sort menu, working on a media list's sort and filter members.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

RowLayout {
    id: root
    required property var mediaList
    required property var sortModeModel
    property alias sortOrderModel: sortButton.sortOrderModel
    property alias unorderedSortMode: sortButton.unorderedSortMode
    property alias sortButtonPopupText: sortButton.tooltipText
    property var filterModeModel: []
    property alias itemsStatusText: statusText.text
    property Component extraButtonsRowComponent: null
    property bool filterBoxVisible: true
    readonly property alias filterPattern: filterButton.text
    readonly property alias filterBoxActive: filterButton.active
    readonly property int rowSpacing: 16
    signal forceFocusOnNextItem()

    function showFilterRow() { filterButton.show() }
    function hideFilterRow() { filterButton.hide() }
    function hideSortMenu() { sortButton.hide() }
    function forceFocusOnExtraButtonsRow() { if (extraButtons.item) extraButtons.item.forceActiveFocus() }
    function __value(name) { return mediaList && mediaList[name] !== undefined ? mediaList[name] : 0 }

    spacing: 0

    Item { Layout.fillWidth: true; Layout.preferredHeight: 1 }
    NeskoGui.Label {
        id: statusText
        objectName: "itemsStatusText"
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        visible: !filterButton.active && text !== ""
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        color: Gui.Theme.palette.textSecondaryColor
        elide: Text.ElideRight
        wrapMode: Text.Wrap
        maximumLineCount: 1
        activeFocusOnTab: true
    }
    Loader {
        id: extraButtons
        active: root.extraButtonsRowComponent !== null
        visible: active
        sourceComponent: root.extraButtonsRowComponent
    }
    NeskoGui.FilterButton {
        id: filterButton
        objectName: "filterButton"
        visible: root.filterBoxVisible
        Layout.leftMargin: active ? 0 : root.rowSpacing - sortButton.widthMargin
        Layout.fillWidth: active
        Layout.maximumWidth: active ? 511 : implicitWidth
        Layout.preferredHeight: active ? 40 : implicitHeight
    }
    NeskoGui.FilterModeButton {
        id: filterModeButton
        objectName: "filterModeButton"
        visible: root.filterModeModel && root.filterModeModel.length > 0
        Layout.leftMargin: root.rowSpacing - widthMargin
        filterModeModel: root.filterModeModel
        formatFilters: root.__value("formatFilters")
        onToggleFilter: function(filter, checked) {
            if (!root.mediaList)
                return
            if (checked)
                root.mediaList.addFormatFilter(filter)
            else
                root.mediaList.removeFormatFilter(filter)
        }
    }
    NeskoGui.SortButton {
        id: sortButton
        Layout.leftMargin: root.rowSpacing - 2 * widthMargin
        sortModeModel: root.sortModeModel
        currentSortMode: root.__value("sortMode")
        currentSortOrder: root.__value("sortOrder")
        onSortModeChanged: function(mode) { if (root.mediaList) root.mediaList.sortMode = mode }
        onSortOrderChanged: function(order) { if (root.mediaList) root.mediaList.sortOrder = order }
        Keys.onTabPressed: root.forceFocusOnNextItem()
    }
}
