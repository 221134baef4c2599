import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: top
    width: 800
    height: 600

    Rectangle { id: target; width: 40; height: 20; color: "grey" }

    NeskoGui.Popup {
        id: popup
        parent: top
        contentItem: Item { implicitWidth: 200; implicitHeight: 100 }
    }

    NeskoGui.Tooltip { id: tooltip }

    TextMetrics { id: metrics; font.pixelSize: Gui.Theme.textMetrics.h2PixelSize }

    function findByName(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "Popups"
        when: windowShown

        function cleanup() {
            popup.close()
            tryCompare(popup, "visible", false)
        }

        function test_popup_placement_data() {
            // The popup is 200 x 116 (100 of content and 8 of margin above and below).
            return [
                { tag: "below near the bottom flips above", x: 400, y: 600 - 100 - 20, align: Qt.AlignBottom,
                  placed: Qt.AlignTop, px: 400 - 100 + 20, py: 480 - 116 },
                { tag: "above near the top flips below", x: 400, y: 100, align: Qt.AlignTop,
                  placed: Qt.AlignBottom, px: 400 - 100 + 20, py: 120 },
                { tag: "below in the middle stays", x: 400, y: 200, align: Qt.AlignBottom,
                  placed: Qt.AlignBottom, px: 320, py: 220 },
                { tag: "left corner shifts right by 40 %", x: 0, y: 200, align: Qt.AlignBottom,
                  placed: Qt.AlignBottom, px: 0 - 100 + 20 + 80, py: 220 },
                { tag: "right corner shifts left by 40 %", x: 760, y: 200, align: Qt.AlignBottom,
                  placed: Qt.AlignBottom, px: 760 - 100 + 20 - 80, py: 220 },
            ]
        }
        function test_popup_placement(data) {
            target.x = data.x
            target.y = data.y
            popup.showPopup(target, data.align, 0, 0, false)
            tryCompare(popup, "opened", true)
            compare(popup.__placedAlign, data.placed)
            compare(popup.implicitHeight, 116)
            compare(popup.x, data.px)
            compare(popup.y, data.py)
            // The arrow still points at the item's centre.
            const arrow = findByName(popup.background, "arrow")
            compare(popup.x + arrow.x, data.x + 20)
        }

        function test_tooltip_width_data() {
            return [
                { tag: "short text gets two pixels", text: "Short", kind: "short" },
                { tag: "between 320 and 640 halves", text: "x".repeat(60), kind: "half" },
                { tag: "above 960 wraps at 320", text: "x".repeat(200), kind: "full" },
                { tag: "several lines take the widest", text: "ab\n" + "x".repeat(20), kind: "lines" },
            ]
        }
        function test_tooltip_width(data) {
            tooltip.updateText(data.text)
            const label = findByName(tooltip, "tooltipLabel")
            const lines = data.text.split("\n")
            let widest = 0
            for (const line of lines) {
                metrics.text = line
                widest = Math.max(widest, metrics.advanceWidth)
            }
            if (data.kind === "short") {
                verify(widest < 318)
                compare(label.width, widest + (Qt.platform.os === "osx" ? 0 : 2))
            } else if (data.kind === "half") {
                verify(widest > 320 && widest < 640, "fixture text must measure between 320 and 640: " + widest)
                compare(label.width, widest / 2)
            } else if (data.kind === "full") {
                verify(widest >= 960, "fixture text must measure at least 960: " + widest)
                compare(label.width, 320)
            } else {
                compare(label.width, widest)
            }
            compare(tooltip.implicitWidth, label.width + 32)
        }

        function test_tooltip_ignores_an_empty_text() {
            tooltip.show("Visible", target)
            compare(tooltip.text, "Visible")
            tooltip.show("", target)
            compare(tooltip.text, "Visible")
        }

        function test_tooltip_flips_above_at_the_window_bottom() {
            target.x = 300
            target.y = 590 - 20
            tooltip.show("Tip", target, Qt.AlignHCenter, Qt.AlignBottom)
            verify(tooltip.__above)
            compare(tooltip.y + tooltip.height, target.y - 9)
            target.y = 100
            tooltip.show("Tip", target, Qt.AlignHCenter, Qt.AlignBottom)
            verify(!tooltip.__above)
            compare(tooltip.y, target.y + target.height + 9)
        }
    }
}
