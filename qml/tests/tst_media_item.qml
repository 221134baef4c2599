import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import "qrc:/qml" as Views

Item {
    id: top
    width: 900
    height: 400

    Component {
        id: itemComponent
        QtObject {
            property string title: "photo.jpg"
            property string thumbnail: ""
            property string inputPath: "file:///tmp/photo.jpg"
            property string outputPath: "file:///tmp/out/photo.jpeg"
            property string inputExtension: "jpg"
            property string outputExtension: "jpg"
            property string inputSize: "2.4 MB"
            property string outputSize: "1.1 MB"
            property int savings: 54
            property int state: 2
            property int error: 0
            property int picturesLeftOut: 0
            property int leftOutReasons: 0
            property bool showInputAvailable: true
            property bool outputAvailable: state === 2 || state === 3
            property var calls: []
            function deleteItem(deleteFile) { calls = calls.concat(["delete " + !!deleteFile]) }
            function showInput() { calls = calls.concat(["showInput"]) }
            function showOutput() { calls = calls.concat(["showOutput"]) }
            function viewOutput() { calls = calls.concat(["viewOutput"]) }
        }
    }
    Component { id: rowComponent; Views.MediaItem { width: 700; isLastItem: false } }
    // The window's tooltip, which the main window gives the controls in it.
    NeskoGui.Tooltip { id: windowTooltip }
    Component { id: comparisonComponent; Views.PostViewWindow { width: 900; height: 400 } }

    TestCase {
        name: "MediaItemRow"
        when: windowShown

        function row(properties) {
            const item = createTemporaryObject(itemComponent, top, properties)
            return createTemporaryObject(rowComponent, top, { viewModel: item })
        }

        function test_state_texts_data() {
            return [
                { tag: "done", props: { state: 2 }, text: "JPG 2.4 MB → JPG 1.1 MB · 54% of space saved" },
                { tag: "done without savings", props: { state: 2, savings: 0 }, text: "JPG 2.4 MB → JPG 1.1 MB" },
                { tag: "waiting", props: { state: 0 }, text: "JPG 2.4 MB → JPG · compressing" },
                { tag: "compressing", props: { state: 1 }, text: "JPG 2.4 MB → JPG · compressing" },
                { tag: "warning", props: { state: 3 },
                  text: "JPG 2.4 MB → JPG 1.1 MB · Suboptimal result. Try using different compression settings" },
                { tag: "warning of a larger output", props: { state: 3, error: 7 },
                  text: "JPG 2.4 MB → JPG 1.1 MB · Suboptimal result. Try using different compression settings" },
                // The count and the reasons in fixed words (the source texts: no catalogue is loaded here).
                { tag: "a picture left out", props: { state: 3, error: 12, picturesLeftOut: 1, leftOutReasons: 1 },
                  text: "JPG 2.4 MB → JPG 1.1 MB · 1 picture(s) of the drawing left out: outside the drawing's folder" },
                { tag: "pictures left out for each reason", props: { state: 3, error: 12, picturesLeftOut: 5, leftOutReasons: 7 },
                  text: "JPG 2.4 MB → JPG 1.1 MB · 5 picture(s) of the drawing left out: outside the drawing's folder, "
                        + "not a file, in a form the program does not draw" },
                { tag: "pictures not drawn", props: { state: 3, error: 12, picturesLeftOut: 2, leftOutReasons: 4 },
                  text: "JPG 2.4 MB → JPG 1.1 MB · 2 picture(s) of the drawing left out: in a form the program does not draw" },
                { tag: "input error", props: { state: 4, error: 1 }, text: "JPG 2.4 MB → JPG · Can't access the input file" },
                { tag: "output error", props: { state: 4, error: 2 }, text: "JPG 2.4 MB → JPG · Can't access the output file" },
                { tag: "to PDF", props: { state: 4, error: 3 }, text: "JPG 2.4 MB → JPG · Image to PDF conversion is not supported" },
                { tag: "from PDF", props: { state: 4, error: 4 }, text: "JPG 2.4 MB → JPG · PDF to image conversion is not supported" },
                { tag: "format", props: { state: 4, error: 5 }, text: "JPG 2.4 MB → JPG · Unsupported input format" },
                { tag: "output folder", props: { state: 4, error: 6 },
                  text: "JPG 2.4 MB → JPG · Can't access the output folder. Please check the Preferences" },
                { tag: "size", props: { state: 4, error: 7 }, text: "JPG 2.4 MB → JPG · Impossible to compress to the selected size" },
                { tag: "lossless", props: { state: 4, error: 8 }, text: "JPG 2.4 MB → JPG · Format does not support lossless compression" },
                { tag: "file size", props: { state: 4, error: 9 }, text: "JPG 2.4 MB → JPG · Format does not support file size compression" },
                { tag: "too large", props: { state: 4, error: 10 }, text: "JPG 2.4 MB → JPG · The picture is too large to read" },
                { tag: "reader unavailable", props: { state: 4, error: 11 }, text: "JPG 2.4 MB → JPG · The picture reader cannot be started" },
                { tag: "unknown error", props: { state: 4, error: 42 }, text: "JPG 2.4 MB → JPG · Unknown error" },
            ]
        }
        function test_state_texts(data) {
            const view = row(data.props)
            compare(findChild(view, "itemDescription").text, data.text)
            compare(findChild(view, "formatsTooltip").visible, data.props.state === 4 && data.props.error === 5)
        }

        // The item below `item` that shows `text`.
        function textShowing(item, text) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.text === text && child.implicitWidth !== undefined)
                    return child
                const found = textShowing(child, text)
                if (found)
                    return found
            }
            return null
        }

        // A file's name and extensions may hold markup: the row and the comparison window show them
        // as they stand, laid out as wide as the text with its tags (read as markup, the picture's
        // tag would take the place of its characters).
        function test_file_names_show_as_they_stand_data() {
            return [
                { tag: "the row's title", view: "row", label: "itemTitle" },
                { tag: "the row's description", view: "row", label: "itemDescription" },
                { tag: "the comparison's title", view: "comparison" },
            ]
        }
        function test_file_names_show_as_they_stand(data) {
            const picture = "<img src=\"qrc:/image/cross.png\" width=20 height=20>"
            const file = createTemporaryObject(itemComponent, top, { title: picture + "photo", inputExtension: "png" + picture })
            const label = data.view === "row"
                          ? findChild(createTemporaryObject(rowComponent, top, { viewModel: file }), data.label)
                          : textShowing(createTemporaryObject(comparisonComponent, top, { currentItem: file }), file.title)
            verify(label !== null)
            verify(label.text.toLowerCase().indexOf(picture.toLowerCase()) >= 0, label.text)
            const metrics = createTemporaryQmlObject("import QtQuick; TextMetrics {}", top)
            metrics.font = label.font
            metrics.text = label.text
            verify(label.implicitWidth > metrics.advanceWidth * 0.9,
                   "laid out " + label.implicitWidth + " wide, the text is " + metrics.advanceWidth)
        }

        function test_thumbnail_overlay_by_state_data() {
            return [
                { tag: "done has none", state: 2, overlay: false, mark: false },
                { tag: "compressing darkens", state: 1, overlay: true, mark: false, opacity: 0.6 },
                { tag: "warning tints and marks", state: 3, overlay: true, mark: true, opacity: 0.4, color: "warningColor" },
                { tag: "error tints and marks", state: 4, overlay: true, mark: true, opacity: 0.4, color: "errorColor" },
            ]
        }
        function test_thumbnail_overlay_by_state(data) {
            const view = row({ state: data.state })
            const overlay = findChild(view, "thumbnailOverlay")
            compare(overlay.visible, data.overlay)
            compare(findChild(view, "thumbnailMark").visible, data.mark)
            if (data.overlay)
                fuzzyCompare(overlay.opacity, data.opacity, 1e-6)
            if (data.color)
                compare(overlay.color, Gui.Theme.palette[data.color])
        }

        function test_thumbnail_source_data() {
            return [
                { tag: "pdf output shows the pdf icon", props: { outputExtension: "pdf", thumbnail: "7" }, source: "qrc:/image/icon-pdf.png" },
                { tag: "a thumbnail from the provider", props: { thumbnail: "7" }, source: "image://thumbnailProvider/7" },
                { tag: "no thumbnail shows the exclamation", props: { state: 4, error: 4, inputExtension: "pdf", outputExtension: "jpeg" },
                  source: "qrc:/image/exclamation.png" },
            ]
        }
        function test_thumbnail_source(data) {
            // Image provider names are host names: the address reads them in lower case.
            compare(findChild(row(data.props), "thumbnail").source.toString().toLowerCase(), data.source.toLowerCase())
        }

        // A row waiting for its input to be decoded has no picture yet: it shows the waiting mark,
        // never the exclamation picture of an error.
        function test_waiting_row_shows_the_waiting_state_data() {
            return [
                { tag: "waiting", props: { state: 0 }, waiting: true, source: "" },
                { tag: "compressing with its thumbnail", props: { state: 1, thumbnail: "7" }, waiting: false,
                  source: "image://thumbnailprovider/7" },
                { tag: "failed without a picture", props: { state: 4, error: 5 }, waiting: false,
                  source: "qrc:/image/exclamation.png" },
            ]
        }
        function test_waiting_row_shows_the_waiting_state(data) {
            const view = row(data.props)
            compare(findChild(view, "thumbnail").source.toString().toLowerCase(), data.source)
            compare(findChild(view, "waitingMark").visible, data.waiting)
            compare(findChild(view, "waitingMark").running, data.waiting)
            if (data.waiting) {
                verify(!findChild(view, "thumbnailMark").visible)
                verify(findChild(view, "thumbnailOverlay").visible)
            }
        }

        function test_comparison_offered_only_between_pictures_data() {
            return [
                { tag: "jpeg to jpeg", props: {}, compare: true },
                { tag: "heic input", props: { inputExtension: "heic" }, compare: false },
                { tag: "heif input", props: { inputExtension: "HEIF" }, compare: false },
                { tag: "heic output", props: { outputExtension: "heic" }, compare: false },
                { tag: "pdf output", props: { outputExtension: "pdf" }, compare: false },
                { tag: "no output yet", props: { state: 1 }, compare: false },
                { tag: "missed size target, its file kept", props: { state: 4, error: 7, outputAvailable: true }, compare: false },
            ]
        }
        function test_comparison_offered_only_between_pictures(data) {
            compare(row(data.props).compareAvailable, data.compare)
        }

        function test_hover_buttons_follow_the_output() {
            const done = row({ state: 2 })
            mouseMove(done, 100, 30)
            tryVerify(function() { return findChild(done, "hoverButtons").visible })
            verify(!findChild(done, "removeButton").visible)
            verify(findChild(done, "compareButton").visible)
            verify(findChild(done, "folderButton").visible)
            compare(findChild(done, "folderButton").tooltipText, "Show in Folder")
            verify(findChild(done, "moreButton").visible)
            mouseClick(findChild(done, "folderButton"))
            tryCompare(done.viewModel, "calls", ["showOutput"])

            const failed = row({ state: 4, error: 1 })
            mouseMove(failed, 100, 30)
            tryVerify(function() { return findChild(failed, "hoverButtons").visible })
            verify(findChild(failed, "removeButton").visible)
            verify(!findChild(failed, "compareButton").visible)
            verify(!findChild(failed, "folderButton").visible)
            verify(!findChild(failed, "moreButton").visible)
            mouseClick(findChild(failed, "removeButton"))
            tryCompare(failed.viewModel, "calls", ["delete false"])
        }

        // A row whose size target was missed keeps its written file: shown in the folder and removed
        // with it like a finished one, but never compared, since it has no output size.
        function test_missed_size_target_keeps_its_file_without_comparison() {
            const view = row({ state: 4, error: 7, outputAvailable: true })
            mouseMove(view, 100, 30)
            tryVerify(function() { return findChild(view, "hoverButtons").visible })
            verify(!findChild(view, "compareButton").visible)
            verify(!findChild(view, "removeButton").visible)
            verify(findChild(view, "folderButton").visible)
            verify(findChild(view, "moreButton").visible)

            mouseClick(view, 100, 30, Qt.RightButton)
            let menu = null
            tryVerify(function() { menu = findChild(view, "rowContextMenu"); return menu !== null && menu.opened })
            const shown = []
            let showResult = null
            for (let i = 0; i < menu.count; ++i) {
                const entry = menu.itemAt(i)
                if (entry.text && !entry.hidden && entry.visible)
                    shown.push(entry.text + (entry.enabled ? "" : " (disabled)"))
                if (entry.text === "Show Result")
                    showResult = entry
            }
            compare(shown, ["Show Result", "Show Original", "Compress Image...", "Remove", "Remove File", "Remove All (disabled)"])
            mouseClick(showResult)
            tryCompare(view.viewModel, "calls", ["showOutput"])
        }

        // The reason a drawing's pictures were left out stays cut with the description at the row's
        // width (866 in the window at its default width) and shows whole in the window's tooltip
        // while the pointer is over the description, the row's buttons shown beside it; leaving the
        // description or pressing the row hides it. No other description offers it, nor one whose
        // reason shows whole.
        function test_left_out_reason_shows_whole_in_the_tooltip_data() {
            const leftOut = { state: 3, error: 12, picturesLeftOut: 1, leftOutReasons: 2 }
            return [
                { tag: "every reason at the default width", width: 866, cut: true,
                  props: { state: 3, error: 12, picturesLeftOut: 3, leftOutReasons: 7 },
                  tooltip: "3 picture(s) of the drawing left out: outside the drawing's folder, not a file, "
                           + "in a form the program does not draw" },
                { tag: "one reason in a narrow row", width: 400, cut: true, props: leftOut,
                  tooltip: "1 picture(s) of the drawing left out: not a file" },
                { tag: "one reason whole in the widest row", width: 1080, cut: false, props: leftOut, tooltip: "" },
                { tag: "a suboptimal result cut", width: 400, cut: true, props: { state: 3 }, tooltip: "" },
                { tag: "an error cut", width: 300, cut: true, props: { state: 4, error: 6 }, tooltip: "" },
            ]
        }
        function test_left_out_reason_shows_whole_in_the_tooltip(data) {
            const view = row(data.props)
            view.width = data.width
            const description = findChild(view, "itemDescription")
            mouseMove(description, 20, description.height / 2)
            tryVerify(function() { return findChild(view, "hoverButtons").visible })
            compare(description.text, view.descriptionText)
            tryCompare(description, "truncated", data.cut)
            if (data.tooltip === "") {
                // Longer than the tooltip's delay.
                wait(1000)
                compare(windowTooltip.opacity, 0)
                return
            }
            tryCompare(windowTooltip, "opacity", 1)
            compare(windowTooltip.text, data.tooltip)
            const label = findChild(windowTooltip, "tooltipLabel")
            compare(label.text, data.tooltip)
            verify(!label.truncated)
            verify(windowTooltip.mapToItem(top, 0, 0).y >= description.mapToItem(top, 0, description.height).y)
            verify(findChild(view, "hoverButtons").visible)
            // Still cut in the row.
            verify(description.truncated)

            mouseMove(view, 30, 5)
            tryCompare(windowTooltip, "opacity", 0)
            verify(findChild(view, "hoverButtons").visible)
            mouseMove(description, 40, description.height / 2)
            tryCompare(windowTooltip, "opacity", 1)
            mousePress(description, 40, description.height / 2)
            tryCompare(windowTooltip, "opacity", 0)
            mouseRelease(description, 40, description.height / 2)
            wait(1000)
            compare(windowTooltip.opacity, 0)
        }

        function test_compare_button_requests_the_comparison() {
            const view = row({ state: 2 })
            const spy = createTemporaryObject(spyComponent, top, { target: view, signalName: "postViewRequested" })
            mouseMove(view, 100, 30)
            tryVerify(function() { return findChild(view, "compareButton").visible })
            mouseClick(findChild(view, "compareButton"))
            tryCompare(spy, "count", 1)
            compare(spy.signalArguments[0][0], view.viewModel)
        }
    }

    Component { id: spyComponent; SignalSpy {} }
}
