import QtQuick
import QtQuick.Controls as C
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.view.nesko 1.0 as NeskoView

Item {
    id: top
    width: 1000
    height: 700

    Component {
        id: frameComponent
        NeskoView.Main {
            width: 1000
            height: 700
            fileMenu: C.Menu { title: "File" }
            toolsMenu: C.Menu { title: "Tools"; property bool visibleButton: false }
            helpMenu: C.Menu { title: "Help" }
        }
    }

    TestCase {
        name: "MainFrame"
        when: windowShown

        function test_frame_settings_and_menus() {
            const frame = createTemporaryObject(frameComponent, top)
            compare(frame.dialogMinWidth, 950)
            compare(frame.dialogMinHeight, 640)
            compare(frame.notificationList.width, 348)
            // No window menu outside macOS; a menu whose visibleButton is false takes no room.
            compare(frame.menuBar.count, 3)
            const entries = []
            for (let i = 0; i < frame.menuBar.count; ++i)
                entries.push(frame.menuBar.itemAt(i))
            compare(entries.map(function(e) { return e.visible }), [true, false, true])
            compare(entries[1].width, 0)
        }

        function test_advertisement_banner_by_identifier_data() {
            return [ { tag: "with a banner", id: "42", image: "image://bannerprovider/42" },
                     { tag: "without a banner", id: "", image: "" } ]
        }
        function test_advertisement_banner_by_identifier(data) {
            const frame = createTemporaryObject(frameComponent, top)
            verify(!frame.advertisement.visible)
            frame.showAdvertisement("https://example.org", "Text", data.id)
            verify(frame.advertisement.visible)
            compare(findChild(frame.advertisement, "bannerImage").source.toString().toLowerCase(), data.image)
            compare(frame.advertisement.width, 902)
        }
    }
}
