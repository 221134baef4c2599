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

    Component { id: stripeComponent; Rectangle { color: "black" } }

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

        // The control panel's frosted background shows the window's view beneath it blurred: a
        // sharp edge of the view under the panel reaches the panel's pixels as a smooth ramp.
        function test_control_panel_frosts_the_window_beneath_it() {
            const frame = createTemporaryObject(frameComponent, top)
            // Black on the right of an edge that the panel covers.
            const edge = frame.width - 200
            createTemporaryObject(stripeComponent, frame, { x: edge, width: 200, height: frame.height })
            waitForRendering(frame)
            const y = frame.height - 100
            // The largest step in brightness between pixels next to each other across the edge.
            function largestStep() {
                const shot = grabImage(top)
                let largest = 0
                let before = -1
                for (let x = edge - 40; x < edge + 40; ++x) {
                    const pixel = shot.pixel(x, y)
                    const brightness = Math.round(255 * (pixel.r + pixel.g + pixel.b) / 3)
                    if (before >= 0)
                        largest = Math.max(largest, Math.abs(brightness - before))
                    before = brightness
                }
                return largest
            }
            verify(largestStep() > 200, "the edge is drawn sharp")
            frame.controlPanelPopup.open()
            tryCompare(frame.controlPanelPopup, "opened", true)
            const panel = frame.controlPanelPopup
            verify(panel.x < edge - 40 && panel.x + panel.width > edge + 40 && panel.y < y && panel.y + panel.height > y)
            // Beneath the panel's background, drawn at 90 %, a sharp edge still steps by 10 % of it.
            tryVerify(function() { return largestStep() <= 4 }, 10000, "the edge shows sharp through the panel: steps of " + largestStep())
            frame.controlPanelPopup.close()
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
