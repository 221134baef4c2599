import QtQuick
import QtTest
import velmora.gui 1.1 as Gui

Item {
    id: top
    width: 800
    height: 600

    TestCase {
        name: "GuiTypes"
        when: windowShown

        readonly property var types: [
            "ApplicationWindow", "BusyIndicator", "ColoredImage", "ComboBox", "DatePicker", "Delayer",
            "IconButton", "Label", "ModalDialog", "Palette", "Popup", "RoundedClip", "RoundImage", "ScrollBar",
            "PlainScrollHelper", "SpinnerHold", "TextButton", "TextField", "TextFieldStates", "TextMetrics",
            "ToolBarSeparator", "Tooltip", "Window"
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
            for (const version of ["1.0", "1.1"]) {
                const object = Qt.createQmlObject("import QtQuick; import velmora.gui " + version + " as Gui; Gui."
                                                  + data.type + " {}", top, data.type)
                verify(object)
                wait(0)
                object.destroy()
            }
        }

        function test_singletons_and_version_one_one_icon_button() {
            failOnWarning(/.?/)
            verify(Gui.Theme.palette)
            verify(Gui.Theme.textMetrics)
            compare(Gui.ShortcutAliases.nextTab, "Ctrl+Tab")
            compare(Gui.SpinnerTimer.interval, 50)
            const old = Qt.createQmlObject("import QtQuick; import velmora.gui 1.0 as Gui; Gui.IconButton {}", top, "old")
            const current = Qt.createQmlObject("import QtQuick; import velmora.gui 1.1 as Gui; Gui.IconButton {}", top, "new")
            verify(old.padding !== undefined, "1.0 has padding")
            verify(current.tooltipText !== undefined, "1.1 has a tooltip")
            verify(current.padding === undefined)
            old.destroy()
            current.destroy()
        }

        function test_theme_without_context_keeps_the_built_in_palette() {
            compare(Gui.Theme.textMetrics.pixelSize, Qt.platform.os === "osx" ? Qt.application.font.pixelSize : 8)
            compare(Gui.Theme.textMetrics.h4PixelSize, Gui.Theme.textMetrics.h2PixelSize)
        }

        function test_palette_disabled_opacity_follows_dark_mode() {
            const palette = Qt.createQmlObject("import velmora.gui 1.1 as Gui; Gui.Palette {}", top, "palette")
            palette.darkTheme = false
            compare(palette.disabledOpacity, 0.4)
            compare(palette.disabledLightOpacity, 0.8)
            palette.darkTheme = true
            compare(palette.disabledOpacity, 0.6)
            compare(palette.disabledLightOpacity, 0.6)
            // Black text on white: merged at 0.4 it gives #999999.
            palette.textColor = "#000000"
            palette.baseColor = "#ffffff"
            verify(Qt.colorEqual(palette.alternateTextColor, "#999999"))
            palette.destroy()
        }

        function test_delayer_runs_only_the_last_function_once() {
            const delayer = Qt.createQmlObject("import velmora.gui 1.1 as Gui; Gui.Delayer {}", top, "delayer")
            const calls = []
            delayer.trigger(function() { calls.push("first") })
            wait(20)
            delayer.trigger(function() { calls.push("second") })
            tryVerify(function() { return calls.length > 0 }, 1000)
            wait(80)
            compare(calls, ["second"])
            delayer.destroy()
        }

        function test_text_field_remove_pattern_strips_in_one_step() {
            const field = Qt.createQmlObject("import velmora.gui 1.1 as Gui; Gui.TextField { removePattern: /[<>:|?*]/ }", top, "field")
            const seen = []
            field.textChanged.connect(function() { seen.push(field.text) })
            field.text = "a<b>c:d"
            compare(field.text, "abcd")
            compare(seen[seen.length - 1], "abcd")
            field.destroy()
        }
    }
}
