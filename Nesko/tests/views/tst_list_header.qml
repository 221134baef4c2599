import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.view.nesko 1.0 as NeskoView

Item {
    id: top
    width: 1000
    height: 700

    QtObject {
        id: mediaList
        property int sortMode: 0
        property int sortOrder: Qt.AscendingOrder
        property int formatFilters: 5
        function addFormatFilter(filter) { formatFilters |= filter }
        function removeFormatFilter(filter) { formatFilters &= ~filter }
    }
    QtObject {
        id: fixtures
        readonly property var sortModes: [{ name: "Name", sortMode: 0 }, { name: "Date", sortMode: 1 }, { name: "Unordered", sortMode: 2 }]
        readonly property var filters: [{ name: "JPEG", filter: 1 }, { name: "PNG", filter: 2 }, { name: "WebP", filter: 4 }]
    }

    Component {
        id: headerComponent
        NeskoView.MediaListHeader {
            width: 1000
            sortModeModel: fixtures.sortModes
            tabsModel: [{ title: "All", mode: 0 }, { title: "Hidden", mode: 1, visible: false }, { title: "Done", mode: 2 }]
            viewModel: mediaList
            selectedFilterMode: 2
            unorderedSortMode: 2
        }
    }

    TestCase {
        name: "MediaListHeader"
        when: windowShown

        function cleanup() {
            mediaList.sortMode = 0
            mediaList.sortOrder = Qt.AscendingOrder
            mediaList.formatFilters = 5
        }
        function visibleChildren(item, name) {
            let found = []
            if (item.objectName === name && item.visible)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                found = found.concat(visibleChildren(item.children[i], name))
            if (item.contentItem && item.contentItem.parent !== item)
                found = found.concat(visibleChildren(item.contentItem, name))
            return found
        }
        function openMenu(button) {
            mouseClick(button)
            tryVerify(function() { return button.__menu && button.__menu.opened })
            return button.__menu
        }

        function test_tabs_hide_entries_marked_invisible_and_report_their_mode() {
            const header = createTemporaryObject(headerComponent, top)
            const tabs = visibleChildren(header, "headerTab")
            compare(tabs.map(function(t) { return t.text }), ["All", "Done"])
            verify(tabs[1].selected)
            const spy = createTemporaryObject(spyComponent, top, { target: header, signalName: "filterModeChanged" })
            mouseClick(tabs[0])
            compare(spy.signalArguments[0][0], 0)
        }

        function test_descending_in_the_sort_menu_writes_the_media_lists_order() {
            const header = createTemporaryObject(headerComponent, top)
            const menu = openMenu(findChild(header, "sortButton"))
            const orders = visibleChildren(menu.contentItem, "sortOrderItem")
            compare(orders.length, 2)
            mouseClick(orders[1])
            compare(mediaList.sortOrder, Qt.DescendingOrder)
        }

        function test_unordered_mode_has_no_separator_and_no_orders() {
            mediaList.sortMode = 2
            const header = createTemporaryObject(headerComponent, top)
            const menu = openMenu(findChild(header, "sortButton"))
            compare(visibleChildren(menu.contentItem, "sortModeItem").length, 3)
            compare(visibleChildren(menu.contentItem, "sortOrderItem").length, 0)
            compare(visibleChildren(menu.contentItem, "sortSeparator").length, 0)
        }

        function test_filter_menu_checks_the_set_bits_and_toggles_them() {
            const header = createTemporaryObject(headerComponent, top)
            verify(!findChild(header, "filterModeButton").visible)
            header.filterModeModel = fixtures.filters
            const button = findChild(header, "filterModeButton")
            verify(button.visible)
            const menu = openMenu(button)
            const entries = visibleChildren(menu.contentItem, "filterModeItem")
            compare(entries.map(function(e) { return e.checked }), [true, false, true])
            mouseClick(entries[1])
            compare(mediaList.formatFilters, 7)
        }

        function test_filter_box_hides_the_status_text_and_stays_open_with_text() {
            const header = createTemporaryObject(headerComponent, top, { itemsStatusText: "3 items" })
            const status = findChild(header, "itemsStatusText")
            verify(status.visible)
            const filter = findChild(header, "filterButton")
            filter.show()
            verify(filter.active)
            verify(!status.visible)
            verify(filter.width <= 511)
            keyClick("a")
            compare(filter.text, "a")
            findChild(header, "sortButton").forceActiveFocus()
            verify(filter.active)
            filter.hide()
            verify(!filter.active)
            compare(filter.text, "")
            verify(status.visible)
        }
    }

    Component { id: spyComponent; SignalSpy {} }
}
