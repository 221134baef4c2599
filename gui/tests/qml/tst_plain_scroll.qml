import QtQuick
import QtTest
import velmora.gui 1.1 as Gui

// Wheel notches over lists with and without a header: each notch moves the content by its delta,
// and the list stops at its own ends, never showing space past the footer.
Item {
    id: top
    width: 400
    height: 400

    Component {
        id: listComponent
        ListView {
            id: list
            property int headerHeight: 0
            width: 300
            height: 300
            model: 10
            boundsBehavior: Flickable.StopAtBounds
            header: Item { width: 1; height: list.headerHeight }
            footer: Item { width: 1; height: 34 }
            delegate: Rectangle { width: 300; height: 64; color: index % 2 ? "white" : "grey" }
            Gui.PlainScrollHelper { parent: list; flickable: list }
        }
    }

    TestCase {
        name: "PlainScrollHelper"
        when: windowShown

        function notch(list, count) {
            for (let i = 0; i < Math.abs(count); ++i)
                mouseWheel(list, 150, 150, 0, count > 0 ? -120 : 120)
        }

        function test_notches_move_by_their_delta_and_stop_at_the_ends_data() {
            const rows = []
            for (const header of [0, 16]) {
                const tag = header ? "with a header" : "without a header"
                rows.push({ tag: tag + ": up at the top", header: header, notches: [-1], at: "start" })
                rows.push({ tag: tag + ": one notch down", header: header, notches: [1], at: 120 })
                rows.push({ tag: tag + ": two notches down", header: header, notches: [2], at: 240 })
                rows.push({ tag: tag + ": past the end", header: header, notches: [20], at: "end" })
                rows.push({ tag: tag + ": to the end and one notch back", header: header, notches: [20, -1], at: "end-120" })
                rows.push({ tag: tag + ": back past the start", header: header, notches: [3, -5], at: "start" })
            }
            return rows
        }
        function test_notches_move_by_their_delta_and_stop_at_the_ends(data) {
            const list = createTemporaryObject(listComponent, top, { headerHeight: data.header })
            tryCompare(list, "count", 10)
            compare(list.originY, -data.header)
            const start = list.originY
            const end = list.originY + list.contentHeight - list.height
            compare(list.contentY, start)
            for (const count of data.notches)
                notch(list, count)
            const expected = data.at === "start" ? start : data.at === "end" ? end
                           : data.at === "end-120" ? end - 120 : start + data.at
            compare(list.contentY, expected)
            compare(list.atYEnd, data.at === "end")
            verify(!list.moving, "no kinetic scrolling")
        }
    }
}
