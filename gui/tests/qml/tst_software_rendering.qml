// What the controls draw, read back from the window's pixels, with the renderer these tests run on:
// Qt Quick's software renderer, which runs no shader and redraws only what changed. The coloured
// pictures keep their colour, shadows and frost show, pictures cut to a circle or to rounded corners
// show cut and follow their source and size, the spinners turn by the shared clock and the window draws a frame at each of its ticks
// and none between.
import QtQuick
import QtTest
import velmora.gui 1.1 as Gui

Rectangle {
    id: top
    width: 400
    height: 300
    color: "white"

    readonly property url glyph: Qt.resolvedUrl("glyph.png")
    // Opaque squares of one colour.
    readonly property url red: Qt.resolvedUrl("red.png")
    readonly property url blue: Qt.resolvedUrl("blue.png")
    property int frames: 0
    property int ticks: 0
    Connections {
        target: top.Window.window
        function onFrameSwapped() { top.frames++ }
    }
    Connections {
        target: Gui.SpinnerTimer
        function onTriggered() { top.ticks++ }
    }

    Component { id: coloredImage; Gui.ColoredImage { width: 20; height: 20 } }
    Component { id: iconButton10; Gui.IconButton {} }
    Component {
        id: iconButton11
        Item {
            property alias button: button
            width: 20; height: 20
            // Version 1.1 of the button, as its importers see it.
            Gui.IconButton { id: button }
        }
    }
    Component { id: otherWindow; Window { width: 50; height: 50; visible: true } }
    Component { id: roundImage; Gui.RoundImage { width: 20; height: 20 } }
    Component {
        id: roundedImage
        Gui.RoundedClip {
            property alias image: image
            width: 60; height: 40; radius: 8
            Image { id: image; anchors.fill: parent; asynchronous: true }
        }
    }
    Component {
        // As the news previews: a circle whose picture fades in once it is loaded.
        id: fadingCircle
        Gui.RoundedClip {
            property alias image: image
            width: 40; height: 40; radius: width / 2
            AnimatedImage {
                id: image
                anchors.fill: parent
                opacity: 0
                states: State { when: image.status === Image.Ready; PropertyChanges { target: image; opacity: 1 } }
                transitions: Transition { NumberAnimation { property: "opacity"; duration: 200 } }
            }
        }
    }
    Component { id: busyIndicator; Gui.BusyIndicator { width: 20; height: 20 } }
    Component { id: holder; Item { width: 20; height: 20 } }
    Component {
        id: shadowed
        Rectangle {
            width: 100; height: 40; radius: 2; color: "white"
            Gui.Shadow { z: -1; anchors.fill: parent; cornerRadius: parent.radius; color: Qt.rgba(0, 0, 0, 0.5); verticalOffset: 4; radius: 5 }
        }
    }
    Component {
        id: frosted
        Item {
            property alias frost: frost
            width: 200; height: 100
            // Black on the left half, white on the right: the frost over the middle blurs the edge.
            Row {
                id: backdrop
                Rectangle { width: 100; height: 100; color: "black" }
                Rectangle { width: 100; height: 100; color: "white" }
            }
            Gui.Frost {
                id: frost
                x: 50; width: 100; height: 100
                sourceItem: backdrop
                sourceRect: Qt.rect(50, 0, 100, 100)
                radius: 20
                cornerRadius: 30
            }
        }
    }

    TestCase {
        name: "SoftwareRendering"
        when: windowShown

        // The colour the window shows at x, y of `item`, once the window has drawn it.
        function shown(item, x, y) {
            waitForRendering(top, 100)
            const point = item.mapToItem(top, x, y)
            return grabImage(top).pixel(Math.round(point.x), Math.round(point.y))
        }
        function near(actual, expected, message) {
            const close = Math.abs(actual.r - expected.r) < 0.03 && Math.abs(actual.g - expected.g) < 0.03
                          && Math.abs(actual.b - expected.b) < 0.03
            verify(close, message + ": " + actual + " against " + expected)
        }

        function test_the_software_renderer_draws() {
            compare(top.GraphicsInfo.api, GraphicsInfo.Software)
        }

        function test_coloured_pictures_keep_their_colour_data() {
            return [
                // The glyph is opaque black in its middle and transparent at its corner.
                { tag: "coloured", color: "#3366cc", middle: Qt.rgba(0.2, 0.4, 0.8, 1) },
                { tag: "its own pixels", color: "#00000000", middle: Qt.rgba(0, 0, 0, 1) },
                { tag: "at the colour's alpha", color: "#800000ff", middle: Qt.rgba(0.498, 0.498, 1, 1) },
            ]
        }
        function test_coloured_pictures_keep_their_colour(data) {
            const image = createTemporaryObject(coloredImage, top, { x: 10, y: 10, source: top.glyph, color: data.color })
            tryCompare(image, "status", Image.Ready)
            tryVerify(function() {
                const middle = shown(image, 10, 10)
                return Math.abs(middle.r - data.middle.r) < 0.03 && Math.abs(middle.b - data.middle.b) < 0.03
            }, 5000, data.tag)
            near(shown(image, 10, 10), data.middle, "middle")
            near(shown(image, 1, 1), Qt.rgba(1, 1, 1, 1), "corner")
            // Another colour shows at the next frame: the picture is ready, its colour is made at once.
            image.color = "#00ff00"
            near(shown(image, 10, 10), Qt.rgba(0, 1, 0, 1), "recoloured")
        }

        function test_icon_buttons_follow_the_pointer_data() {
            return [
                { tag: "1.0", component: iconButton10, version: "1.0" },
                { tag: "1.1", component: iconButton11, version: "1.1" },
            ]
        }
        function test_icon_buttons_follow_the_pointer(data) {
            const holder = createTemporaryObject(data.component, top, { x: 200, y: 200 })
            const button = data.version === "1.0" ? holder : holder.button
            button.iconSource = top.glyph
            button.normalColor = "#ff0000"
            button.hoveredColor = "#0000ff"
            tryVerify(function() { return shown(button, 10, 10).r > 0.9 }, 5000, "normal colour")
            near(shown(button, 10, 10), Qt.rgba(1, 0, 0, 1), "normal")
            mouseMove(button, 10, 10)
            tryVerify(function() { return shown(button, 10, 10).b > 0.9 }, 5000, "hovered colour")
            mouseMove(top, 0, 0)
            tryVerify(function() { return shown(button, 10, 10).r > 0.9 }, 5000, "normal again")
        }

        function test_shadow_falls_below_the_rectangle() {
            const box = createTemporaryObject(shadowed, top, { x: 50, y: 50 })
            waitForRendering(top)
            verify(shown(box, 50, 20).r > 0.99, "the rectangle itself")
            const below = shown(box, 50, 44)
            verify(below.r < 0.9, "shadow below: " + below)
            verify(shown(box, 50, -2).r > shown(box, 50, 42).r, "less above than below: moved down")
            verify(shown(box, 50, 60).r > 0.99, "nothing beyond the radius")
        }

        function test_round_image_shows_and_changes() {
            const picture = createTemporaryObject(roundImage, top, { x: 300, y: 20, source: top.glyph })
            tryVerify(function() { return shown(picture, 10, 10).r < 0.05 }, 5000, "the picture shows")
            // Without a picture its placeholder disc shows.
            picture.source = ""
            const placeholder = Gui.Theme.palette.placeholderColor
            tryVerify(function() { return Math.abs(shown(picture, 10, 10).r - placeholder.r) < 0.03 }, 5000, "and goes")
        }

        // Whether the window shows `colour` (red or blue) at x, y of `item`, or the white behind it.
        function shows(item, x, y, colour) {
            return isColour(shown(item, x, y), colour)
        }
        function isColour(pixel, colour) {
            if (colour === "white")
                return pixel.r > 0.97 && pixel.g > 0.97 && pixel.b > 0.97
            return pixel.g < 0.03 && (colour === "red" ? pixel.r > 0.97 && pixel.b < 0.03 : pixel.b > 0.97 && pixel.r < 0.03)
        }
        // The picture fills `item` in `colour` but for its corners, where the window's white shows.
        function verifyCut(item, colour, message) {
            const w = item.width, h = item.height
            const inside = [[w / 2, h / 2], [w / 2, 1], [1, h / 2], [w - 2, h / 2], [w / 2, h - 2]]
            const corners = [[1, 1], [w - 2, 1], [1, h - 2], [w - 2, h - 2]]
            // One picture of the window for each look at all the points.
            let image = null
            const at = function(p) {
                const point = item.mapToItem(top, p[0], p[1])
                return image.pixel(Math.round(point.x), Math.round(point.y))
            }
            tryVerify(function() {
                waitForRendering(top, 100)
                image = grabImage(top)
                return inside.every(p => isColour(at(p), colour)) && corners.every(p => isColour(at(p), "white"))
            }, 5000, message)
            for (const p of inside)
                verify(isColour(at(p), colour), message + ": " + colour + " at " + p + ", " + at(p))
            for (const p of corners)
                verify(isColour(at(p), "white"), message + ": the corner at " + p + " cut, " + at(p))
        }

        function test_rounded_pictures_are_cut_and_follow_their_source_data() {
            return [
                { tag: "a round image", component: roundImage, size: 40, resized: [60, 60],
                  picture: function(item) { return item } },
                { tag: "an image with rounded corners", component: roundedImage, resized: [100, 50],
                  picture: function(item) { return item.image } },
                { tag: "a circle fading in", component: fadingCircle, resized: [60, 60],
                  picture: function(item) { return item.image } },
            ]
        }
        function test_rounded_pictures_are_cut_and_follow_their_source(data) {
            const item = createTemporaryObject(data.component, top, { x: 200, y: 120 })
            if (data.size) {
                item.width = data.size
                item.height = data.size
            }
            const picture = data.picture(item)
            picture.source = top.red
            verifyCut(item, "red", "loaded")
            // Once a fade-in has ended, the window draws nothing more at rest.
            let settled = false
            for (let i = 0; i < 20 && !settled; ++i) {
                const before = top.frames
                wait(300)
                settled = top.frames === before
            }
            verify(settled, "the window comes to rest")
            const frames = top.frames
            wait(300)
            compare(top.frames, frames, "frames at rest")

            picture.source = top.blue
            verifyCut(item, "blue", "another source")
            item.width = data.resized[0]
            item.height = data.resized[1]
            verifyCut(item, "blue", "resized")
        }

        function test_frost_blurs_what_lies_beneath() {
            const holder = createTemporaryObject(frosted, top, { x: 10, y: 150 })
            const pictures = createTemporaryObject(signalSpyComponent, top, { target: holder.frost, signalName: "pictureChanged" })
            pictures.wait(5000)
            const middle = shown(holder, 100, 50)
            verify(middle.r > 0.2 && middle.r < 0.8, "the edge blurred to grey: " + middle)
            verify(shown(holder, 60, 50).r < shown(holder, 140, 50).r, "darker on the black side")
            // Rounded: its corner shows the backdrop itself (black).
            verify(shown(holder, 51, 1).r < 0.05, "the corner is the backdrop's")
        }

        function test_spinners_turn_by_the_shared_clock_data() {
            return [
                // A turn a second (18 degrees a 50 ms tick) for the Nesko spinner's image, a turn in
                // `period` ms for the busy indicator.
                { tag: "busy indicator, 800 ms", period: 800, step: 22.5 },
                { tag: "busy indicator, 1000 ms", period: 1000, step: 18 },
            ]
        }
        function test_spinners_turn_by_the_shared_clock(data) {
            const spinner = createTemporaryObject(busyIndicator, top, { x: 150, y: 10, source: top.glyph, period: data.period })
            tryCompare(spinner, "status", Image.Ready)
            const seen = []
            for (let i = 0; i < 5; ++i) {
                const ticks = top.ticks
                tryVerify(function() { return top.ticks > ticks }, 2000)
                const elapsed = Gui.SpinnerTimer.rotation / 360 * 1000
                compare(spinner.rotation, (elapsed % data.period) / data.period * 360)
                seen.push(spinner.rotation)
            }
            for (const angle of seen)
                fuzzyCompare(angle / data.step, Math.round(angle / data.step), 1e-6)
        }

        // The shared clock ticks while a spinner shows and turns, and stands once none does: each
        // row is what ends the turning of the first of two spinners, the second one still turning.
        function test_the_clock_runs_while_a_spinner_shows_and_turns_data() {
            return [
                { tag: "stopped", end: function(spinner) { spinner.running = false } },
                { tag: "hidden", end: function(spinner) { spinner.visible = false } },
                { tag: "parent hidden", end: function(spinner) { spinner.parent.visible = false } },
                { tag: "no period", end: function(spinner) { spinner.period = 0 } },
                { tag: "destroyed", end: function(spinner) { spinner.destroy() } },
            ]
        }
        function test_the_clock_runs_while_a_spinner_shows_and_turns(data) {
            verify(!Gui.SpinnerTimer.running, "the clock runs before any spinner")
            const first = createTemporaryObject(holder, top, { x: 150, y: 10 })
            const second = createTemporaryObject(holder, top, { x: 180, y: 10 })
            const spinners = [first, second].map(function(h) { return busyIndicator.createObject(h, { source: top.glyph }) })
            verify(Gui.SpinnerTimer.running, "the clock stands while spinners turn")
            // Hidden while created, it holds the clock once it shows.
            const late = busyIndicator.createObject(createTemporaryObject(holder, top, { x: 210, y: 10 }),
                                                    { source: top.glyph, visible: false })
            for (const spinner of spinners) {
                data.end(spinner)
                // A stopped spinner fades out for 100 ms, turning.
                if (spinner === spinners[0]) {
                    wait(300)
                    verify(Gui.SpinnerTimer.running, "the clock stood with another spinner turning")
                }
            }
            tryVerify(function() { return !Gui.SpinnerTimer.running }, 1000, "the clock runs with no spinner turning")
            late.visible = true
            verify(Gui.SpinnerTimer.running, "the clock stands while a spinner shown late turns")
            late.destroy()
            tryVerify(function() { return !Gui.SpinnerTimer.running }, 1000, "the clock runs after the last spinner went")
        }

        function test_window_draws_a_frame_a_tick_and_rests_without_spinners() {
            // Nothing turning: the clock stands, the window draws nothing.
            waitForRendering(top, 200)
            let frames = top.frames
            let ticks = top.ticks
            verify(!Gui.SpinnerTimer.running, "the clock runs with no spinner")
            wait(400)
            compare(top.ticks, ticks, "ticks while nothing turns")
            compare(top.frames, frames, "frames while nothing turns")

            const spinner = createTemporaryObject(busyIndicator, top, { x: 150, y: 10, source: top.glyph })
            tryCompare(spinner, "status", Image.Ready)
            waitForRendering(top, 200)
            frames = top.frames
            ticks = top.ticks
            tryVerify(function() { return top.ticks >= ticks + 10 }, 5000)
            const drawn = top.frames - frames
            const ticked = top.ticks - ticks
            verify(drawn >= 1, "the spinner turns")
            verify(drawn <= ticked + 1, drawn + " frames in " + ticked + " ticks")

            // Another window, of its own (not this one's transient), takes the focus: the spinner
            // keeps turning, a frame a tick.
            const other = otherWindow.createObject(null)
            other.requestActivate()
            tryVerify(function() { return other.active && !top.Window.active }, 5000, "the other window is active")
            const angle = spinner.rotation
            frames = top.frames
            ticks = top.ticks
            tryVerify(function() { return top.ticks >= ticks + 10 }, 5000)
            verify(top.frames - frames >= 1, "the spinner turns in a window without the focus")
            verify(top.frames - frames <= top.ticks - ticks + 1, "a frame a tick at most")
            verify(spinner.rotation !== angle || top.ticks - ticks >= 16, "it moved on")
            other.destroy()
        }
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
