import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import "qrc:/qml" as Views

// The application's views load over stand-in view models without a QML warning, and the
// toolbar and settings pages follow and write their view models.
Item {
    id: top
    width: 1000
    height: 800

    MockMain { id: main }
    Component { id: mainComponent; MockMain {} }

    TestCase {
        name: "ApplicationViews"
        when: windowShown

        function test_loads_without_warnings_data() {
            const rows = []
            const cases = [
                ["ToolBar", "viewModel: main; width: 900"],
                ["ToolBarOptimizationSettings", "viewModel: main"],
                ["Settings", "viewModel: main.settingsViewModel"],
                ["GeneralSettings", "viewModel: main.settingsViewModel; width: 600; height: 500"],
                ["OptimizationSettings", "viewModel: main.settingsViewModel; width: 600; height: 500"],
                ["LosslessCompressionSettingsRow", "title: 'PNG'; supportLossless: true"],
                ["MediaList", "viewModel: main; width: 800; height: 500"],
                ["PostViewWindow", ""],
                ["ControlPanel", "viewModel: main"],
            ]
            for (const dark of [false, true])
                for (const entry of cases)
                    rows.push({ tag: entry[0] + (dark ? " dark" : " light"), type: entry[0], properties: entry[1], dark: dark })
            return rows
        }
        function test_loads_without_warnings(data) {
            failOnWarning(/.?/)
            Gui.Theme.palette.darkTheme = data.dark
            const object = Qt.createQmlObject("import QtQuick; import \"qrc:/qml\" as Views; Views." + data.type
                                              + " { " + data.properties + " }", top, data.type)
            verify(object)
            wait(30)
            object.destroy()
            wait(0)
            Gui.Theme.palette.darkTheme = false
        }

        function test_toolbar_is_muted_without_items_and_minimized_when_narrow_data() {
            return [
                { tag: "empty list", items: 0, width: 900, compress: false, icon: true, text: "Compress" },
                { tag: "items", items: 2, width: 900, compress: true, icon: false, text: "Compress" },
                { tag: "narrow", items: 2, width: 700, compress: true, icon: false, text: "" },
            ]
        }
        function test_toolbar_is_muted_without_items_and_minimized_when_narrow(data) {
            const model = createTemporaryObject(mainComponent, top, { itemsCount: data.items })
            const bar = createTemporaryObject(toolBarComponent, top, { viewModel: model, width: data.width })
            compare(findChild(bar, "compressButton").visible, data.compress)
            compare(findChild(bar, "addIconButton").visible, data.icon)
            if (data.compress) {
                compare(findChild(bar, "compressButton").text, data.text)
                compare(findChild(bar, "compressButton").tooltipText, data.text === "" ? "Compress" : "")
            }
        }

        function test_size_fields_filter_and_cap_their_input() {
            const model = createTemporaryObject(mainComponent, top)
            const options = model.advancedCompressingSettings
            options.optimizationList.index = 2
            options.unitList.index = 2
            const bar = createTemporaryObject(toolBarComponent, top, { viewModel: model, width: 1000 })
            verify(!findChild(bar, "parametersButton").visible)
            const bytes = findChild(bar, "sizeInBytesField")
            verify(bytes.visible)
            bytes.forceActiveFocus()
            bytes.selectAll()
            for (const c of "a1.b5")
                keyClick(c)
            compare(bytes.text, "1.5")
            keyClick(Qt.Key_Return)
            compare(options.fileSize, 1.5)

            options.unitList.index = 0
            const percent = findChild(bar, "sizeInPercentField")
            verify(percent.visible)
            percent.forceActiveFocus()
            percent.selectAll()
            for (const c of "250")
                keyClick(c)
            keyClick(Qt.Key_Return)
            compare(options.fileSizePercent, 100)
            // An emptied field writes 0.
            percent.forceActiveFocus()
            percent.selectAll()
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_Return)
            compare(options.fileSizePercent, 0)
        }

        function test_parameters_button_only_with_auto() {
            const model = createTemporaryObject(mainComponent, top)
            const bar = createTemporaryObject(toolBarComponent, top, { viewModel: model, width: 1000 })
            const button = findChild(bar, "parametersButton")
            verify(button.visible)
            const spy = createTemporaryObject(spyComponent, top, { target: bar, signalName: "parametersRequested" })
            mouseClick(button)
            tryCompare(spy, "count", 1)
            model.advancedCompressingSettings.optimizationList.index = 1
            verify(!button.visible)
        }

        function test_optimization_rows_write_qualities_and_lossless_switches() {
            const model = createTemporaryObject(mainComponent, top)
            const settings = model.settingsViewModel
            const page = createTemporaryObject(optimizationComponent, top, { viewModel: settings })
            const png = findChild(page, "pngRow")
            compare(png.quality, 70)
            // Clicking the check box of a lossy PNG makes it lossless and disables its slider.
            verify(findChild(png, "qualitySlider").enabled)
            mouseClick(findChild(png, "lossyCheckbox"))
            compare(settings.pngIsLossless, true)
            verify(!findChild(png, "qualitySlider").enabled)
            // JPEG and PDF have no lossy check box and their sliders are always enabled.
            for (const name of ["jpegRow", "pdfRow"]) {
                const row = findChild(page, name)
                verify(!findChild(row, "lossyCheckbox").visible)
                verify(findChild(row, "qualitySlider").enabled)
            }
            // A typed quality is capped at 100 and written; a preset change moves the slider again.
            const jpeg = findChild(page, "jpegRow")
            const field = findChild(jpeg, "qualityField")
            field.forceActiveFocus()
            field.selectAll()
            for (const c of "150")
                keyClick(c)
            keyClick(Qt.Key_Return)
            compare(settings.jpegQuality, 100)
            // "100" is shown whole: the text fits in the field's room for text.
            compare(field.text, "100")
            verify(field.contentWidth <= field.width - field.leftPadding - field.rightPadding,
                   "text " + field.contentWidth + " px in " + (field.width - field.leftPadding - field.rightPadding) + " px")
            settings.jpegQuality = 40
            compare(jpeg.quality, 40)
            // The preset radio buttons select the preset.
            const radios = []
            collect(page, "presetRadio", radios)
            compare(radios.length, 4)
            verify(radios[1].checked)
            mouseClick(radios[3])
            compare(settings.qualityPresetsListModel.index, 3)
        }

        function test_settings_tabs() {
            const model = createTemporaryObject(mainComponent, top)
            const settings = createTemporaryObject(settingsComponent, top, { viewModel: model.settingsViewModel })
            compare(settings.model.length, 2)
            compare(settings.model[0].title, "General")
            compare(settings.model[1].title, "Auto Optimization")
            settings.showOptimizationTab()
            compare(settings.selectedTabIndex, 1)
            settings.showGeneralTab()
            compare(settings.selectedTabIndex, 0)
            compare(findChild(settings, "outputFolderField").text, "/home/user/Pictures/Compressed")
        }

        function collect(item, name, out) {
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                collect(item.children[i], name, out)
        }
    }

    Component { id: toolBarComponent; Views.ToolBar {} }
    Component { id: optimizationComponent; Views.OptimizationSettings { width: 700; height: 600 } }
    Component { id: settingsComponent; Views.Settings {} }
    Component { id: spyComponent; SignalSpy {} }
}
