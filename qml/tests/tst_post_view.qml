import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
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
        property string outputPath: ""
        property string inputExtension: "jpg"
        property string outputExtension: "jpeg"
        property string inputSize: "2.4 MB"
        property string outputSize: "1.1 MB"
        property int savings: 54
    }
    Component { id: windowComponent; Views.PostViewWindow { currentItem: item } }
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
}
