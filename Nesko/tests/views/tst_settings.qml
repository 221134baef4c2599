import QtQuick
import QtQuick.Window
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.view.nesko 1.0 as NeskoView

Item {
    id: top
    width: 1000
    height: 800

    TextMetrics {
        id: measure
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        font.weight: Font.DemiBold
    }
    Component {
        id: page
        Item { property string title; property url iconSource; property bool enabled: true }
    }
    Component {
        id: settingsComponent
        NeskoView.Settings {}
    }
    QtObject { id: manager; property bool autoUpdateEnabled: false }
    NeskoView.AutoUpdateSwitch { id: autoUpdate; softwareUpdateManager: manager }

    TestCase {
        name: "SettingsFrame"
        when: windowShown

        // A title that measures `pixels` wide in the side bar's demi-bold font.
        function titleOfWidth(pixels) {
            let text = ""
            measure.text = ""
            while (Math.ceil(measure.advanceWidth) + 1 < pixels) {
                text += "m"
                measure.text = text
            }
            return text
        }

        function test_long_titles_widen_the_dialog_and_its_side_bar_data() {
            return [
                { tag: "short titles keep 800", width: 60, extra: 0 },
                { tag: "a 150-pixel title widens by 36", width: 150, extra: -1 },
                { tag: "very long titles widen by at most 84", width: 600, extra: 84 },
            ]
        }
        function test_long_titles_widen_the_dialog_and_its_side_bar(data) {
            const title = titleOfWidth(data.width)
            measure.text = title
            const measured = Math.ceil(measure.advanceWidth) + 1
            const expected = data.extra >= 0 ? data.extra : measured - 114
            const pages = [page.createObject(top, { title: "General" }), page.createObject(top, { title: title })]
            const settings = createTemporaryObject(settingsComponent, top, { model: pages })
            compare(settings.resizingWindow, expected)
            compare(settings.implicitWidth, 800 + expected)
            const sideBar = findChild(settings, "settingsSideBar")
            compare(sideBar.width, 200 + expected)
            compare(sideBar.tabsWidth, 168 + expected)
            // The pane shows the selected page with its title.
            settings.selectedTabIndex = 1
            compare(findChild(settings, "settingsPane").title, title)
            verify(pages[1].visible)
            verify(!pages[0].visible)
        }

        function test_height_follows_the_window_up_to_602_data() {
            return [ { tag: "600 high window", window: 600, height: 510 },
                     { tag: "1000 high window", window: 1000, height: 602 } ]
        }
        function test_height_follows_the_window_up_to_602(data) {
            const window = top.Window.window
            window.height = data.window
            tryCompare(window, "height", data.window)
            const settings = createTemporaryObject(settingsComponent, top, { model: [] })
            compare(settings.preferredHeight, data.window - 90)
            tryCompare(settings, "implicitHeight", data.height)
        }

        function test_auto_update_switch_reads_and_writes_the_manager() {
            verify(!autoUpdate.checked)
            manager.autoUpdateEnabled = true
            verify(autoUpdate.checked)
            mouseClick(autoUpdate.switchItem)
            compare(manager.autoUpdateEnabled, false)
            mouseClick(autoUpdate.switchItem)
            compare(manager.autoUpdateEnabled, true)
        }
    }
}
