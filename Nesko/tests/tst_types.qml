import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletons

Item {
    id: top
    width: 900
    height: 700

    QtObject {
        id: fixtureModel
        property var list: ["One", "Two", "Three"]
        property var variantList: [{ label: "One" }, { label: "Two" }, { label: "Three" }]
        property int index: 1
    }

    TestCase {
        name: "NeskoTypes"
        when: windowShown

        // Types that need properties to be given at creation.
        readonly property var required: ({
            "TitledComboBox": "listModel: fixtureModel",
            "TitledRadioButtonGroup": "listModel: fixtureModel",
            "ListSlider": "sliderModel: fixtureModel",
            "TitledSlider": "targetValue: 3; to: 10",
            "TabsBar": "tabsModel: [{ title: 'One' }, { title: 'Two' }]",
            "SideBar": "tabsModel: [{ title: 'One', enabled: true }, { title: 'Two', enabled: false }]",
        })
        readonly property var types: [
            "AIGradient", "BackgroundGradient", "Badge", "Checkbox", "CircleProgress", "ComboBox",
            "ComboBoxWithMenu", "CriticalButton", "DatePicker", "DateTextField", "DropdownButton",
            "ErrorIcon", "FlickableContent", "IconButton", "IconSwitch", "InfoIcon", "Label",
            "LinkButton", "ListSlider", "Menu", "MenuItem", "MenuSeparator", "ModalWindow",
            "NumberBadge", "Palette", "Popup", "PrimaryButton", "RadioButton", "RectanglePlaceholder",
            "RoundedButton", "ScrollBar", "SearchBox", "SecondaryButton", "Slider", "Spinner",
            "StaticSpinner", "StateHandler", "SuccessIndicator", "Switch", "TextButton", "TextField",
            "TextFieldButton", "TextFieldMenu", "Theme", "ThumbnailPopup", "TitledComboBox",
            "TitledRadioButtonGroup", "TitledSlider", "TitledSwitch", "Tooltip", "TooltipIcon",
            "TransparentButton", "ShadowButton", "IconRoundButton", "HoveredButton", "BlockButton",
            "LabelWithButton", "TabButton", "TabLink", "TabsBar", "SideBar"
        ]

        function test_instantiates_without_warnings_data() {
            const rows = []
            for (const dark of [false, true])
                for (const type of types)
                    rows.push({ tag: type + (dark ? " dark" : " light"), type: type, dark: dark })
            return rows
        }
        function test_instantiates_without_warnings(data) {
            failOnWarning(/.?/)
            Gui.Theme.palette.darkTheme = data.dark
            const properties = required[data.type] || ""
            const object = Qt.createQmlObject("import QtQuick; import velmora.gui.nesko 1.0 as NeskoGui; NeskoGui."
                                              + data.type + " { " + properties + " }", top, data.type)
            verify(object)
            wait(20)
            object.destroy()
            wait(0)
        }

        function test_singletons_without_warnings_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }
        function test_singletons_without_warnings(data) {
            failOnWarning(/.?/)
            Gui.Theme.palette.darkTheme = data.dark
            NeskoSingletons.MessageDialog.parent = top
            NeskoSingletons.InfoPopup.parent = top
            NeskoSingletons.MessageDialog.title = "Title"
            NeskoSingletons.MessageDialog.text = "Text"
            NeskoSingletons.MessageDialog.buttons = [{ text: "OK", type: Gui.MessageDialog.AcceptButton }]
            NeskoSingletons.MessageDialog.openDialog()
            tryCompare(NeskoSingletons.MessageDialog, "opened", true)
            NeskoSingletons.MessageDialog.closeDialog()
            tryCompare(NeskoSingletons.MessageDialog, "opened", false)
            verify(typeof NeskoSingletons.PathLengthValidator.validate === "function")
        }

        function test_images_are_served_under_their_names() {
            const box = Qt.createQmlObject("import velmora.gui.nesko 1.0 as NeskoGui; NeskoGui.Checkbox {}", top, "box")
            const indicator = box.indicator
            tryCompare(indicator, "status", Image.Ready)
            box.checkState = Qt.PartiallyChecked
            compare(indicator.source.toString(), "qrc:/image/checkbox-partially-checked.png")
            tryCompare(indicator, "status", Image.Ready)
            box.destroy()
        }

        // The still spinner turns with the shared clock, 18 degrees a tick, only while running; the
        // clock runs only while the spinner shows and turns.
        function test_static_spinner_turns_with_the_shared_clock() {
            const spinner = Qt.createQmlObject("import velmora.gui.nesko 1.0 as NeskoGui; NeskoGui.StaticSpinner {}", top, "spinner")
            compare(spinner.rotation, 0)
            verify(!Gui.SpinnerTimer.running, "the clock runs for a spinner at rest")
            spinner.visible = false
            spinner.running = true
            verify(!Gui.SpinnerTimer.running, "the clock runs for a hidden spinner")
            spinner.visible = true
            verify(Gui.SpinnerTimer.running, "the clock stands for a turning spinner")
            const angles = []
            for (let i = 0; i < 4; ++i) {
                const rotation = Gui.SpinnerTimer.rotation
                tryVerify(function() { return Gui.SpinnerTimer.rotation > rotation }, 2000)
                compare(spinner.rotation, Gui.SpinnerTimer.rotation % 360)
                angles.push(spinner.rotation)
            }
            for (const angle of angles)
                compare(angle % 18, 0)
            spinner.running = false
            compare(spinner.rotation, 0)
            verify(!Gui.SpinnerTimer.running, "the clock runs after the spinner stopped")
            spinner.running = true
            spinner.destroy()
            tryVerify(function() { return !Gui.SpinnerTimer.running }, 1000, "the clock runs after the spinner went")
        }
    }
}
