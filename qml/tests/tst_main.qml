import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletones
import "qrc:/qml" as Views

// The main window over the stand-in main view model published as "dataContext".
Item {
    id: top
    width: 1000
    height: 700

    Component { id: mainComponent; Views.Main { width: 1000; height: 700 } }

    TestCase {
        name: "MainWindow"
        when: windowShown

        function cleanup() {
            dataContext.compressCount = 0
            dataContext.itemsCount = 0
            if (NeskoSingletones.MessageDialog.opened)
                NeskoSingletones.MessageDialog.closeDialog()
            tryCompare(NeskoSingletones.MessageDialog, "opened", false)
        }

        function test_menus_without_a_window_menu() {
            const main = createTemporaryObject(mainComponent, top)
            const titles = []
            for (let i = 0; i < main.menuBar.count; ++i)
                titles.push(main.menuBar.menuAt(i).title)
            compare(titles, ["File", "Edit", "Tools", "Help"])
        }

        function test_quit_asks_while_compressions_run() {
            const main = createTemporaryObject(mainComponent, top)
            compare(main.dialogCanClose(), true)
            verify(!NeskoSingletones.MessageDialog.opened)

            dataContext.compressCount = 1
            compare(main.dialogCanClose(), false)
            tryCompare(NeskoSingletones.MessageDialog, "opened", true)
            const content = NeskoSingletones.MessageDialog.content
            compare(content.title, "Are you sure that you want to quit?")
            compare(content.description, "Some compressions are not finished yet.")
            compare(content.buttonsRowModel.map(function(b) { return b.text }), ["Quit", "Cancel"])
            // Cancel keeps the window, and the next close asks again.
            mouseClick(findChild(content, "rejectButton"))
            tryCompare(NeskoSingletones.MessageDialog, "opened", false)
            compare(main.dialogCanClose(), false)
            tryCompare(NeskoSingletones.MessageDialog, "opened", true)
        }

        function test_parameters_open_the_settings_on_the_optimisation_page() {
            const main = createTemporaryObject(mainComponent, top)
            main.showOptimizationTab()
            tryVerify(function() { return main.dialogLoader.item !== null })
            tryCompare(main.dialogLoader.item, "selectedTabIndex", 1)
        }

        function test_empty_list_shows_the_placeholder_with_the_compress_button() {
            const main = createTemporaryObject(mainComponent, top)
            const placeholder = findChild(main, "emptyPlaceholder")
            verify(placeholder.active)
            compare(findChild(placeholder.item, "placeholderText").text,
                    "Click \"Compress\" or drop image files here and the compression will start instantly.")
            verify(findChild(placeholder.item, "placeholderCompressButton").visible)
            verify(!findChild(main, "compressButton").visible)
            // Items exist but none is shown: the filter hides them.
            dataContext.itemsCount = 2
            compare(findChild(placeholder.item, "placeholderText").text, "No items match your search")
            verify(!findChild(placeholder.item, "placeholderCompressButton").visible)
            verify(findChild(main, "compressButton").visible)
        }
    }
}
