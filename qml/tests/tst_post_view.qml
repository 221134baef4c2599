import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.test 1.0 as Test
import "qrc:/qml/postview.js" as PostView
import "qrc:/qml" as Views

Item {
    id: top
    width: 900
    height: 700

    QtObject {
        id: item
        property string title: "photo.jpg"
        property string inputPath: ""
        property string inputPicture: inputPath
        property string outputPath: ""
        property string outputPicture: outputPath
        property string inputExtension: "jpg"
        property string outputExtension: "jpeg"
        property string inputSize: "2.4 MB"
        property string outputSize: "1.1 MB"
        property int savings: 54
    }
    Component { id: windowComponent; Views.PostViewWindow { currentItem: item } }
    // A row whose input and output are picture files.
    Component {
        id: pictureItemComponent
        QtObject {
            property string title: "quadrants.png"
            property string inputPath: ""
            property string inputPicture: inputPath
            property string outputPath: ""
            property string outputPicture: outputPath
            property string inputExtension: "png"
            property string outputExtension: "png"
            property string inputSize: "1 MB"
            property string outputSize: "1 MB"
            property int savings: 0
        }
    }
    Component { id: pictureWindowComponent; Views.PostViewWindow {} }
    // The dialog layer of a main window, below its 30-pixel menu bar.
    Item {
        id: layerHolder
        y: 30
        width: top.width
        height: top.height - 30
    }
    Component { id: layerComponent; Gui.ModalDialog {} }

    TestCase {
        name: "ComparisonWindow"
        when: windowShown

        // A window whose reference picture is fitted at `base` percent of its 1000-pixel width.
        function windowAt(base) {
            const window = createTemporaryObject(windowComponent, top)
            window.inputImageSourceWidth = 1000
            window.updatePaintedSize(base * 10, base * 5)
            compare(window.scalePercentBase, base)
            return window
        }
        function scaleText(window) { return findChild(window, "scaleBox").currentValue }

        function test_scale_menu_arithmetic_data() {
            return [
                { tag: "100% at a 25% fit is zoom 4", base: 25, entry: 2, zoom: 4, shown: "100%" },
                { tag: "400% at a 50% fit is zoom 8", base: 50, entry: 4, zoom: 8, shown: "400%" },
                { tag: "Fit is zoom 1", base: 25, entry: 0, zoom: 1, shown: "Fit" },
            ]
        }
        function test_scale_menu_arithmetic(data) {
            const window = windowAt(data.base)
            window.chooseScale(data.entry)
            compare(window.zoom, data.zoom)
            compare(scaleText(window), data.shown)
            compare(window.checkedScaleEntry, data.entry)
        }

        function test_offered_presets_are_those_above_the_fitted_scale_data() {
            return [ { tag: "150% fit", base: 150, offered: [false, false, true, true] },
                     { tag: "30% fit", base: 30, offered: [true, true, true, true] },
                     { tag: "400% fit", base: 400, offered: [false, false, false, false] } ]
        }
        function test_offered_presets_are_those_above_the_fitted_scale(data) {
            for (let i = 1; i <= 4; ++i)
                compare(PostView.presetVisible(i, data.base), data.offered[i - 1], "entry " + i)
            const window = windowAt(data.base)
            const entries = findChild(window, "scaleBox").model
            compare(entries[0].text.indexOf(String(data.base) + "%") > 0, true)
            for (let i = 1; i <= 4; ++i)
                compare(entries[i].visible, data.offered[i - 1])
        }

        function test_zoom_keys() {
            const window = windowAt(50)
            window.zoomIn()
            fuzzyCompare(window.zoom, 1.1, 1e-9)
            compare(scaleText(window), "55%")
            compare(window.checkedScaleEntry, -1)
            window.zoom = 1.05
            window.zoomOut()
            compare(window.zoom, 1)
            compare(scaleText(window), "Fit")
            window.zoom = 1.5
            window.zoomOut()
            fuzzyCompare(window.zoom, 1.4, 1e-9)
            compare(window.previousZoom, 1.5)
        }

        function test_switching_screens_resets_zoom_and_offsets() {
            const window = windowAt(50)
            window.chooseScale(2)
            window.dragX = 40
            window.dragY = -10
            mouseClick(findChild(window, "twoScreensButton"))
            compare(window.screenState, 1)
            compare(window.zoom, 1)
            compare(window.dragX, 0)
            compare(window.dragY, 0)
            compare(window.checkedScaleEntry, 0)
            compare(window.inputImageSourceWidth, 1000)
        }

        function test_panning_stays_within_half_the_overflow() {
            const window = windowAt(50)
            const area = findChild(window, "imageArea")
            const pan = findChild(window, "panArea")
            // At zoom 1 a drag does nothing.
            mouseDrag(pan, 300, 200, 50, 0)
            compare(window.dragX, 0)
            // At zoom 2 the 500-pixel fitted width overflows a 752-pixel area by 248: at most 124.
            window.chooseScale(2)
            compare(window.zoom, 2)
            mousePress(pan, 300, 200)
            mouseMove(pan, 350, 200)
            compare(window.dragX, 50)
            // Beyond 124 the move is ignored; the pointer position is still followed.
            mouseMove(pan, 450, 200)
            compare(window.dragX, 50)
            mouseMove(pan, 420, 200)
            compare(window.dragX, 20)
            mouseRelease(pan, 420, 200)
            compare(area.width, 752)
        }

        function test_offsets_follow_the_zoom_and_flip_to_zero() {
            // Scaled with the zoom, limited to half the overflow along the axis.
            compare(PostView.rescaledOffset(40, 4, 2, 500, 752), 80)
            compare(PostView.rescaledOffset(100, 4, 2, 500, 752), 200)
            compare(PostView.rescaledOffset(400, 4, 2, 500, 752), (4 * 500 - 752) / 2)
            compare(PostView.rescaledOffset(-400, 4, 2, 500, 752), -(4 * 500 - 752) / 2)
            compare(PostView.rescaledOffset(40, 1, 2, 500, 752), 0)
        }

        function test_full_screen_keeps_the_on_screen_scale_but_not_below_fit() {
            const window = windowAt(50)
            window.chooseScale(4)
            compare(window.zoom, 8)
            // The fitted picture grows from 500 to 1000 pixels: the zoom halves to keep 400 %.
            window.updatePaintedSize(1000, 500)
            compare(window.zoom, 4)
            compare(scaleText(window), "400%")
            window.zoom = 1.5
            window.updatePaintedSize(2000, 1000)
            compare(window.zoom, 1)
            window.fullScreen = true
            compare(window.implicitWidth, window.fullScreenWidth)
        }

        // Shown through the dialog layer as the main window shows it: full screen fills the window
        // and the bottom row, with the button that leaves full screen, stays inside it.
        function test_full_screen_in_the_dialog_layer_keeps_every_control_reachable() {
            const layer = createTemporaryObject(layerComponent, layerHolder)
            layer.showDialog(windowComponent)
            tryVerify(function() { return layer.item !== null && layer.active })
            const window = layer.item
            tryCompare(window, "height", 537)
            const button = findChild(window, "fullScreenButton")
            mouseClick(button)
            verify(window.fullScreen)
            // The window less 22 pixels is more than the layer has: the layer's height wins.
            compare(window.maxHeight, top.height - 22)
            compare(window.height, layerHolder.height)
            compare(window.width, top.width)
            tryVerify(function() { return window.mapToItem(top, 0, 0).y >= 0 })
            for (const name of ["fullScreenButton", "scaleBox", "twoScreensButton", "postViewDescription"]) {
                const control = findChild(window, name)
                const bottom = control.mapToItem(top, 0, control.height).y
                verify(bottom <= top.height, name + " ends at " + bottom + " in a " + top.height + " window")
                verify(control.mapToItem(top, 0, 0).y >= layerHolder.y, name + " is above the layer")
                verify(control.mapToItem(window, 0, control.height).y <= window.height, name + " is cut off")
            }
            const area = findChild(window, "imageArea")
            compare(area.width, top.width - 48)
            verify(area.height > 413, "the picture area grows to " + area.height)
            // The button that leaves full screen is reached and clicked.
            mouseClick(button)
            verify(!window.fullScreen)
            tryCompare(window, "height", 537)
        }

        function test_description_and_slider() {
            const window = createTemporaryObject(windowComponent, top)
            compare(findChild(window, "postViewDescription").text, "JPG 2.4 MB → JPEG 1.1 MB · 54% of space saved")
            const handle = findChild(window, "splitHandle")
            compare(window.sliderX, 376)
            mouseDrag(handle, 24, 24, -200, 0)
            compare(window.sliderX, 176)
            mouseDrag(handle, 24, 24, -400, 0)
            compare(window.sliderX, 0)
        }
    }

    // The window over real picture files: what it shows is read back from the colours of its pixels.
    // The pictures are a frame of black around four quadrants (red and blue above, yellow and
    // magenta below) meeting at their centre.
    TestCase {
        name: "ComparisonWindowPictures"
        when: windowShown

        readonly property var screens: ({ one: 0, two: 1, split: 2 })
        readonly property var buttons: ["oneScreenButton", "twoScreensButton", "splitScreenButton"]
        // On a machine at load 30 a picture of megapixels takes seconds to decode.
        readonly property int loadTime: 30000

        function colourName(c, background) {
            const named = [["red", 1, 0, 0], ["blue", 0, 0, 1], ["yellow", 1, 1, 0], ["magenta", 1, 0, 1],
                           ["black", 0, 0, 0], ["white", 1, 1, 1],
                           ["background", background.r, background.g, background.b]]
            let best = "mixed"
            let nearest = 0.1
            for (const [name, r, g, b] of named) {
                const distance = (c.r - r) ** 2 + (c.g - g) ** 2 + (c.b - b) ** 2
                if (distance < nearest) {
                    nearest = distance
                    best = name
                }
            }
            return best
        }
        readonly property var sides: ({ left: ["red", "yellow"], right: ["blue", "magenta"],
                                         top: ["red", "blue"], bottom: ["yellow", "magenta"] })

        // The window as shown, with where its image area lies in it. The whole scene is grabbed: a
        // grab of a nested item is taken at its position in its parent, not in the window.
        function shoot(window) {
            const area = findChild(window, "imageArea")
            return { image: grabImage(top), origin: area.mapToItem(top, 0, 0), background: area.color }
        }
        // The names of the colours of `count` pixels of the image area from (x, y) on, one step of
        // (dx, dy) apart.
        function line(shot, x, y, dx, dy, count) {
            const names = []
            for (let i = 0; i < count; ++i) {
                const pixel = shot.image.pixel(Math.round(shot.origin.x + x + i * dx), Math.round(shot.origin.y + y + i * dy))
                names.push(colourName(pixel, shot.background))
            }
            return names
        }
        // Where along a line the part `from` gives way to `to` after it: the edge between the last
        // pixel of the one and the first of the other, in pixels from the line's start; NaN if not.
        function edge(names, from, to) {
            let last = -1
            for (let i = 0; i < names.length; ++i) {
                if (from.indexOf(names[i]) >= 0)
                    last = i
                else if (to.indexOf(names[i]) >= 0 && last >= 0)
                    return (last + i) / 2 + 0.5
            }
            return NaN
        }
        // How many pixels of a line, from the first that shows something other than the
        // background to the last, looked for from both ends.
        function extent(shot, x, y, dx, dy, count) {
            const shows = function(i) {
                const pixel = shot.image.pixel(Math.round(shot.origin.x + x + i * dx), Math.round(shot.origin.y + y + i * dy))
                return colourName(pixel, shot.background) !== "background"
            }
            let first = 0
            while (first < count && !shows(first))
                ++first
            let last = count - 1
            while (last > first && !shows(last))
                --last
            return first < count ? last - first + 1 : 0
        }
        // Whether `condition` holds within `timeout` milliseconds, asked again every 50.
        function holdsWithin(condition, timeout) {
            const end = Date.now() + timeout
            while (!condition()) {
                if (Date.now() > end)
                    return false
                wait(50)
            }
            return true
        }

        // The boxes each picture is fitted into: the whole area, or its halves beside a 2-pixel line.
        function boxes(window, screen) {
            const area = findChild(window, "imageArea")
            if (screen !== screens.two)
                return [{ x: 0, width: area.width, height: area.height }]
            const half = (area.width - 2) / 2
            return [{ x: 0, width: half, height: area.height }, { x: half + 2, width: half, height: area.height }]
        }

        function fitPercentInMenu(window) {
            const found = /(\d+)%<\/font>/.exec(findChild(window, "scaleBox").model[0].text)
            return found ? Number(found[1]) : -1
        }
        // The fitted scale as shown: the picture's extent in its box (rows and columns 30 pixels
        // off its centre miss the slider's handle), over its pixel size, in percent.
        function shownPercent(window, screen, picture) {
            const box = boxes(window, screen)[0]
            const cx = box.x + box.width / 2
            const cy = box.height / 2
            const shot = shoot(window)
            const across = extent(shot, box.x, cy - 30, 1, 0, box.width)
            const down = extent(shot, cx - 30, 0, 0, 1, box.height)
            return across >= down ? across / picture.width * 100 : down / picture.height * 100
        }

        // Opens the scale menu with the keyboard and takes the entry `label` ("Fit" for "Fit: N%").
        function chooseFromMenu(window, label) {
            const scaleBox = findChild(window, "scaleBox")
            scaleBox.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(function() { return scaleBox.__menu !== null && scaleBox.__menu.opened }, loadTime, "the menu opens")
            const menu = scaleBox.__menu
            let index = -1
            for (let i = 0; i < menu.count; ++i) {
                const text = menu.itemAt(i).text
                if (text === label || text.startsWith(label + ":"))
                    index = i
            }
            verify(index >= 0, label + " is offered")
            tryVerify(function() { return menu.itemAt(0).activeFocus }, loadTime, "the menu's first entry takes the keys")
            for (let i = 0; i < index; ++i)
                keyClick(Qt.Key_Down)
            verify(menu.itemAt(index).activeFocus, label + " is reached with the keys")
            keyClick(Qt.Key_Return)
            tryVerify(function() { return scaleBox.__menu === null }, loadTime, "the menu goes")
        }

        // Drags the pictures in strokes across the area as far as they go in the direction
        // (dx, dy): a move that would carry them past the end is not taken, so the steps shrink to
        // a pixel. The strokes start off the slider's handle.
        function panToEnd(window, dx, dy) {
            const pan = findChild(window, "panArea")
            const margin = 20
            const startX = dx > 0 ? margin : dx < 0 ? pan.width - margin : 60
            const startY = dy > 0 ? margin : dy < 0 ? pan.height - margin : 60
            let x = startX
            let y = startY
            let moves = 0
            mousePress(pan, x, y)
            for (const step of [32, 8, 2, 1]) {
                for (;;) {
                    verify(++moves < 5000, "the pictures keep moving")
                    const nextX = x + dx * step
                    const nextY = y + dy * step
                    if (nextX < margin || nextX > pan.width - margin || nextY < margin || nextY > pan.height - margin) {
                        mouseRelease(pan, x, y)
                        x = startX
                        y = startY
                        mousePress(pan, x, y)
                        continue
                    }
                    const beforeX = window.dragX
                    const beforeY = window.dragY
                    mouseMove(pan, nextX, nextY, -1, Qt.LeftButton)
                    x = nextX
                    y = nextY
                    if (window.dragX === beforeX && window.dragY === beforeY)
                        break
                }
            }
            mouseRelease(pan, x, y)
        }

        // With the offsets at 0, each picture's quadrants meet at the centre of its box: "" if so,
        // else where they meet.
        function offCentre(window, screen) {
            const shot = shoot(window)
            for (const box of boxes(window, screen)) {
                const cx = box.x + box.width / 2
                const cy = box.height / 2
                for (const dy of [-30, 30]) {
                    const at = cx - 50 + edge(line(shot, cx - 50, cy + dy, 1, 0, 101), sides.left, sides.right)
                    if (!(Math.abs(at - cx) <= 2))
                        return "left and right meet at x " + at + ", not at the box's centre " + cx
                }
                for (const dx of [-30, 30]) {
                    const at = cy - 50 + edge(line(shot, cx + dx, cy - 50, 0, 1, 101), sides.top, sides.bottom)
                    if (!(Math.abs(at - cy) <= 2))
                        return "top and bottom meet at y " + at + ", not at the box's centre " + cy
                }
            }
            return ""
        }

        // Pans to both ends of each axis along which the zoomed picture overflows its box and finds
        // its frame at the box's edge there. At 100 % (`pixelSize`) the picture also shows at its
        // pixel size: its frame as thick as in the file and, where the box has room, its half as
        // long; along an axis where it fits, its whole length. Returns how many lengths were
        // measured at the pixel size.
        function checkEdges(window, screen, picture, what, pixelSize) {
            const scale = window.scalePercent / 100
            const axes = [{ name: "x", size: picture.width, from: sides.left, to: sides.right },
                          { name: "y", size: picture.height, from: sides.top, to: sides.bottom }]
            let measured = 0
            for (const axis of axes) {
                const across = axis.name === "x"
                const first = boxes(window, screen)[0]
                const room = across ? first.width : first.height
                if (axis.size * scale <= room + 2) {
                    if (pixelSize) {
                        const shot = shoot(window)
                        const shown = across ? extent(shot, first.x, first.height / 2 - 30, 1, 0, first.width)
                                             : extent(shot, first.x + first.width / 2 - 30, 0, 0, 1, first.height)
                        verify(Math.abs(shown - axis.size) <= 1.5,
                               what + ": " + axis.size + " pixels along " + axis.name + " show as " + shown)
                        ++measured
                    }
                    continue
                }
                for (const toward of [1, -1]) {
                    panToEnd(window, across ? toward : 0, across ? 0 : toward)
                    const side = (toward > 0 ? "start" : "end") + " of " + axis.name
                    const shot = shoot(window)
                    // From the box's edge inwards: across the box to measure, else a few pixels.
                    const count = pixelSize ? room : 3
                    for (const box of boxes(window, screen)) {
                        const names = across
                            ? line(shot, toward > 0 ? box.x : box.x + box.width - 1, box.height / 2 - 30, toward, 0, count)
                            : line(shot, box.x + box.width / 2 - 30, toward > 0 ? 0 : box.height - 1, 0, toward, count)
                        verify(names[2] === "black", what + ": panned to the " + side + ", the box's edge shows "
                               + names[2] + ", not the picture's frame")
                        if (!pixelSize)
                            continue
                        const frameStart = names.indexOf("black")
                        let frameEnd = frameStart
                        while (names[frameEnd] === "black")
                            ++frameEnd
                        verify(Math.abs(frameEnd - frameStart - picture.frame) <= 1.5, what + ": the frame of "
                               + picture.frame + " pixels shows as " + (frameEnd - frameStart) + " at the " + side)
                        if (frameStart + axis.size / 2 >= room - 5)
                            continue
                        const half = toward > 0 ? edge(names, axis.from, axis.to) : edge(names, axis.to, axis.from)
                        verify(Math.abs(half - frameStart - axis.size / 2) <= 2, what + ": half the picture's "
                               + axis.size + " pixels along " + axis.name + " show as " + (half - frameStart))
                        ++measured
                    }
                }
            }
            return measured
        }

        // A row whose pictures are empty paths or files gone since: the views show no picture,
        // offer no scale, and their buttons, the menu, the keys and a drag do no harm.
        function test_pictures_missing_data() {
            return [{ tag: "empty paths", gone: false }, { tag: "files gone", gone: true }]
        }
        function test_pictures_missing(data) {
            failOnWarning(/TypeError|ReferenceError/)
            let inputPath = ""
            let outputPath = ""
            if (data.gone) {
                const folder = Test.TestPictures.quadrants(10, 10, "beside.png").url.replace(/[^/]*$/, "")
                inputPath = folder + "gone-input.png"
                outputPath = folder + "gone-output.png"
            }
            const compared = createTemporaryObject(pictureItemComponent, top,
                                                   { inputPath: inputPath, outputPath: outputPath })
            const window = createTemporaryObject(pictureWindowComponent, top, { currentItem: compared })
            const scaleBox = findChild(window, "scaleBox")
            const pan = findChild(window, "panArea")
            for (const screen of [screens.two, screens.one, screens.split]) {
                mouseClick(findChild(window, buttons[screen]))
                compare(window.screenState, screen)
                compare(fitPercentInMenu(window), 0)
                chooseFromMenu(window, "100%")
                keyClick(Qt.Key_Plus, Qt.ControlModifier)
                mouseDrag(pan, 60, 60, 40, 30)
                const shot = shoot(window)
                for (const box of boxes(window, screen)) {
                    const names = line(shot, box.x, box.height / 2 - 30, 1, 0, box.width)
                        .concat(line(shot, box.x + box.width / 2 - 30, 0, 0, 1, box.height))
                    for (const part of ["red", "blue", "yellow", "magenta", "black"])
                        verify(names.indexOf(part) < 0, "a picture shows in the " + buttons[screen] + "'s view")
                }
            }
        }

        function test_each_zoom_keeps_the_centre_and_pans_to_each_edge_data() {
            const pictures = [[1000, 500], [3200, 800], [600, 1800]]
            // Each screen's button is pressed after the two others: the first press of the
            // side-by-side row is that of the slider view shown at the start.
            const rows = [{ screen: "split", presses: ["two", "one", "split"] },
                          { screen: "two", presses: ["split", "one", "two"] },
                          { screen: "one", presses: ["two", "split", "one"] }]
            const table = []
            for (const row of rows) {
                for (const [width, height] of pictures)
                    table.push({ tag: row.screen + " " + width + "x" + height, screen: screens[row.screen],
                                 presses: row.presses.map(function(name) { return screens[name] }),
                                 width: width, height: height })
            }
            return table
        }
        function test_each_zoom_keeps_the_centre_and_pans_to_each_edge(data) {
            const name = data.width + "x" + data.height
            const input = Test.TestPictures.quadrants(data.width, data.height, name + "-input.png")
            const output = Test.TestPictures.quadrants(data.width, data.height, name + "-output.png")
            verify(input.url !== undefined && output.url !== undefined, "the pictures were written")
            const compared = createTemporaryObject(pictureItemComponent, top,
                                                   { inputPath: input.url, outputPath: output.url })
            const window = createTemporaryObject(pictureWindowComponent, top, { currentItem: compared })
            const scaleBox = findChild(window, "scaleBox")
            tryVerify(function() { return window.scalePercentBase > 0 }, loadTime, "the slider view's picture loads")

            for (const screen of data.presses) {
                mouseClick(findChild(window, buttons[screen]))
                compare(window.screenState, screen)
                const what = buttons[screen] + " pressed"
                let shown = 0
                let offered = 0
                const agree = function() {
                    shown = shownPercent(window, screen, input)
                    offered = fitPercentInMenu(window)
                    return Math.abs(shown - offered) <= 1
                }
                verify(holdsWithin(agree, loadTime),
                       what + ": the menu's Fit entry says " + offered + "%, the picture shows at " + shown + "%")
                compare(scaleBox.currentValue, "Fit")
                // The other pictures of the view load on their own.
                let off = ""
                verify(holdsWithin(function() { off = offCentre(window, screen); return off === "" }, loadTime),
                       what + ", fitted: " + off)
            }

            const zooms = [
                { what: "100%", menu: "100%" },
                { what: "400%", menu: "400%" },
                { what: "Ctrl++ thrice", zoomIn: 3, zoomOut: 0 },
                { what: "Ctrl++ five times, Ctrl+- twice", zoomIn: 5, zoomOut: 2 },
            ]
            for (const zoom of zooms) {
                chooseFromMenu(window, "Fit")
                compare(scaleBox.currentValue, "Fit")
                if (zoom.menu) {
                    chooseFromMenu(window, zoom.menu)
                    compare(scaleBox.currentValue, zoom.menu)
                } else {
                    for (let i = 0; i < zoom.zoomIn; ++i)
                        keyClick(Qt.Key_Plus, Qt.ControlModifier)
                    for (let i = 0; i < zoom.zoomOut; ++i)
                        keyClick(Qt.Key_Minus, Qt.ControlModifier)
                    fuzzyCompare(window.zoom, 1 + (zoom.zoomIn - zoom.zoomOut) / 10, 1e-9)
                }
                const off = offCentre(window, data.screen)
                verify(off === "", zoom.what + ": " + off)
                const measured = checkEdges(window, data.screen, input, zoom.what, zoom.menu === "100%")
                if (zoom.menu === "100%")
                    verify(measured > 0, "the pixel size was measured along an axis")
            }
        }
    }

    // A row whose pictures come when the test gives them (TestPictures.heldUrl), as a slow reader's
    // come, and which says why a picture was not shown as the program's item does.
    Component {
        id: heldItemComponent
        QtObject {
            property string title: "held.png"
            property string inputPath: ""
            property string inputPicture: ""
            property string outputPath: ""
            property string outputPicture: ""
            property string inputExtension: "png"
            property string outputExtension: "png"
            property string inputSize: "1 MB"
            property string outputSize: "1 MB"
            property int savings: 0
            property int problem: 0
            function pictureProblem(address) { return problem }
        }
    }

    // Each side of a screen shows its own picture or nothing: while one is read it shows that it is
    // coming, never the other side's picture, and a picture that cannot be shown says why. A screen
    // shown again asks for no picture again.
    TestCase {
        name: "ComparisonWindowSides"
        when: windowShown

        readonly property int loadTime: 30000
        readonly property var screens: ({ one: 0, two: 1, split: 2 })
        readonly property var buttons: ["oneScreenButton", "twoScreensButton", "splitScreenButton"]
        readonly property var pictureColours: ["red", "blue", "yellow", "magenta", "black"]

        function colourName(c, background) {
            const named = [["red", 1, 0, 0], ["blue", 0, 0, 1], ["yellow", 1, 1, 0], ["magenta", 1, 0, 1],
                           ["black", 0, 0, 0], ["white", 1, 1, 1], ["background", background.r, background.g, background.b]]
            let best = "mixed"
            let nearest = 0.1
            for (const [name, r, g, b] of named) {
                const distance = (c.r - r) ** 2 + (c.g - g) ** 2 + (c.b - b) ** 2
                if (distance < nearest) {
                    nearest = distance
                    best = name
                }
            }
            return best
        }
        // How often each colour shows in a box of the image area ({ x, width }, the area's height),
        // looked at every 4 pixels; `near` counts only within 24 pixels of the side's centre (the
        // box's, unless it gives one).
        function coloursIn(window, box, near) {
            const area = findChild(window, "imageArea")
            const origin = area.mapToItem(top, 0, 0)
            const image = grabImage(top)
            const counts = {}
            const cx = box.centre !== undefined ? box.centre : box.x + box.width / 2
            const cy = area.height / 2
            for (let y = 2; y < area.height - 2; y += 4) {
                for (let x = box.x + 2; x < box.x + box.width - 2; x += 4) {
                    if (near && (Math.abs(x - cx) > 24 || Math.abs(y - cy) > 24))
                        continue
                    const name = colourName(image.pixel(Math.round(origin.x + x), Math.round(origin.y + y)), area.color)
                    counts[name] = (counts[name] || 0) + 1
                }
            }
            return counts
        }
        function showsPicture(counts) { return pictureColours.some(function(name) { return (counts[name] || 0) > 0 }) }
        // The boxes of the input's and the output's sides in a screen; in the slider view each
        // side's beside the line's round handle.
        function sidesOf(window, screen, original) {
            const area = findChild(window, "imageArea")
            if (screen === screens.split) {
                const line = window.sliderX
                return { input: { x: 0, width: line - 26, centre: line / 2 },
                         output: { x: line + 28, width: area.width - line - 28, centre: (line + 2 + area.width) / 2 } }
            }
            if (screen === screens.two) {
                const half = (area.width - 2) / 2
                return { input: { x: 0, width: half }, output: { x: half + 2, width: half } }
            }
            const whole = { x: 0, width: area.width }
            return original ? { input: whole } : { output: whole }
        }
        function show(window, screen, original) {
            mouseClick(findChild(window, buttons[screen]))
            compare(window.screenState, screen)
            if (screen === screens.one)
                findChild(window, "originalSwitch").checked = original
        }

        function test_a_side_not_drawn_yet_shows_that_it_is_coming_data() {
            return [
                { tag: "slider view, input held", screen: screens.split, held: "input" },
                { tag: "slider view, output held", screen: screens.split, held: "output" },
                { tag: "side by side, input held", screen: screens.two, held: "input" },
                { tag: "side by side, output held", screen: screens.two, held: "output" },
                { tag: "original alone, held", screen: screens.one, original: true, held: "input" },
                { tag: "output alone, held", screen: screens.one, original: false, held: "output" },
            ]
        }
        function test_a_side_not_drawn_yet_shows_that_it_is_coming(data) {
            const name = "coming " + data.tag.replace(/[^a-z]+/g, "-")
            const picture = Test.TestPictures.quadrants(600, 400, name + ".png")
            const shown = data.held === "input" ? "output" : "input"
            const compared = createTemporaryObject(heldItemComponent, top)
            compared[data.held + "Picture"] = Test.TestPictures.heldUrl(name)
            compared[shown + "Picture"] = picture.url
            const window = createTemporaryObject(pictureWindowComponent, top, { currentItem: compared })
            show(window, data.screen, data.original)
            const sides = sidesOf(window, data.screen, data.original)
            if (sides[shown])
                tryVerify(function() { return showsPicture(coloursIn(window, sides[shown])) }, loadTime, "the other side's picture shows")
            // The held side: no picture, the other side's least of all, and the spinner in its middle.
            const held = sides[data.held]
            let counts = {}
            verify(holdsWithin(function() { counts = coloursIn(window, held, true); return (counts.white || 0) > 2 }, loadTime),
                   "the side shows that its picture is coming: " + JSON.stringify(counts))
            counts = coloursIn(window, held)
            verify(!showsPicture(counts), "the side whose picture is coming shows " + JSON.stringify(counts))

            Test.TestPictures.answer(name, picture.url)
            tryVerify(function() { return showsPicture(coloursIn(window, held)) }, loadTime, "the picture shows once it came")
            verify(holdsWithin(function() { return !(coloursIn(window, held, true).white > 0) }, loadTime), "the spinner is gone")
        }

        function test_a_screen_shown_again_asks_for_no_picture_again() {
            const compared = createTemporaryObject(heldItemComponent, top)
            compared.inputPicture = Test.TestPictures.heldUrl("again-input")
            compared.outputPicture = Test.TestPictures.heldUrl("again-output")
            const window = createTemporaryObject(pictureWindowComponent, top, { currentItem: compared })
            const tour = function() {
                for (const [screen, original] of [[screens.two, false], [screens.one, false], [screens.one, true],
                                                  [screens.split, false], [screens.one, false]])
                    show(window, screen, original)
            }
            tour()
            const picture = Test.TestPictures.quadrants(300, 200, "again.png")
            Test.TestPictures.answer("again-input", picture.url)
            Test.TestPictures.answer("again-output", picture.url)
            tryVerify(function() { return window.inputImageSourceWidth === 300 }, loadTime)
            tour()
            wait(100)
            compare(Test.TestPictures.requests("again-input"), 1)
            compare(Test.TestPictures.requests("again-output"), 1)
        }

        function test_a_picture_that_cannot_be_shown_says_why_data() {
            return [
                { tag: "not a file", problem: 1, text: "Nothing to show: this is not a file" },
                { tag: "unreadable", problem: 2, text: "This picture cannot be read" },
                { tag: "too large", problem: 3, text: "This picture is too large to show" },
                { tag: "no reason kept", problem: 0, text: "This picture cannot be read" },
            ]
        }
        function test_a_picture_that_cannot_be_shown_says_why(data) {
            const name = "why " + data.tag.replace(/[^a-z]+/g, "-")
            const picture = Test.TestPictures.quadrants(300, 200, name + ".png")
            const compared = createTemporaryObject(heldItemComponent, top, { problem: data.problem })
            compared.inputPicture = Test.TestPictures.heldUrl(name)
            compared.outputPicture = picture.url
            const window = createTemporaryObject(pictureWindowComponent, top, { currentItem: compared })
            Test.TestPictures.answer(name, "")
            const said = findChild(findChild(window, "splitInputSide"), "pictureProblem")
            tryVerify(function() { return said.visible }, loadTime, "the side says why it shows nothing")
            compare(said.text, data.text)
            verify(!findChild(findChild(window, "splitInputSide"), "pictureComing").visible)
            tryVerify(function() { return showsPicture(coloursIn(window, sidesOf(window, screens.split).output)) }, loadTime)
            verify(!showsPicture(coloursIn(window, sidesOf(window, screens.split).input)))
        }

        function holdsWithin(condition, timeout) {
            const end = Date.now() + timeout
            while (!condition()) {
                if (Date.now() > end)
                    return false
                wait(50)
            }
            return true
        }
    }
}
