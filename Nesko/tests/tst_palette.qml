import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: top

    NeskoGui.Palette { id: palette; textColor: "#000000"; baseColor: "#ffffff"; darkTheme: false }

    TestCase {
        name: "NeskoPalette"

        function test_greys_from_black_on_white_data() {
            return [
                { tag: "grayBaseColor", role: "grayBaseColor", value: "#e8e8e8" },
                { tag: "lightDarkGrayBaseColor", role: "lightDarkGrayBaseColor", value: "#dcdcdc" },
                { tag: "alternateBaseLightColor", role: "alternateBaseLightColor", value: "#fafafa" },
                { tag: "borderColor follows grayBaseColor", role: "borderColor", value: "#e8e8e8" },
                { tag: "delimiterColor follows borderColor", role: "delimiterColor", value: "#e8e8e8" },
            ]
        }
        function test_greys_from_black_on_white(data) {
            const actual = palette[data.role]
            const expected = Qt.color(data.value)
            // Channels are rounded to whole steps of 1/255 by the colour type.
            fuzzyCompare(actual.r, expected.r, 1.5 / 255)
            fuzzyCompare(actual.g, expected.g, 1.5 / 255)
            fuzzyCompare(actual.b, expected.b, 1.5 / 255)
        }

        function test_primary_colour_of_a_product_theme_reaches_derived_roles() {
            const product = Qt.createQmlObject("import velmora.gui.nesko 1.0 as NeskoGui; NeskoGui.Palette { darkTheme: false }", top, "product")
            // Strings, so that the values are copies and not references to the roles.
            const before = { hovered: String(product.buttonHoveredColor), pressed: String(product.buttonPressedColor),
                             light: String(product.lightPrimaryColor), background: String(product.primaryBackgroundColor) }
            product.primaryColor = "#3F66FF"
            verify(Qt.colorEqual(product.linkColor, "#3F66FF"), "light theme links are the primary colour")
            verify(!Qt.colorEqual(product.buttonHoveredColor, before.hovered))
            verify(!Qt.colorEqual(product.buttonPressedColor, before.pressed))
            verify(!Qt.colorEqual(product.lightPrimaryColor, before.light))
            verify(!Qt.colorEqual(product.primaryBackgroundColor, before.background))
            // Darker than the primary colour when pressed, lighter when merged with white.
            verify(product.buttonPressedColor.hslLightness < product.primaryColor.hslLightness)
            verify(product.lightPrimaryColor.hslLightness > product.primaryColor.hslLightness)
            product.darkTheme = true
            verify(!Qt.colorEqual(product.linkColor, "#3F66FF"), "dark theme links are lightened")
            product.destroy()
        }

        function test_dark_theme_roles_data() {
            return [
                { tag: "popupBackgroundColor", role: "popupBackgroundColor", light: "#ffffff", dark: "#383838" },
                { tag: "listViewBackgroundColor", role: "listViewBackgroundColor", light: "#FBF9FB", dark: "#262626" },
                { tag: "selectedItemColor", role: "selectedItemColor", light: "#FDF8E6", dark: "#383C40" },
                { tag: "iconBackgroundColor", role: "iconBackgroundColor", light: "#F0F0F0", dark: "#383838" },
            ]
        }
        function test_dark_theme_roles(data) {
            palette.darkTheme = false
            verify(Qt.colorEqual(palette[data.role], data.light))
            palette.darkTheme = true
            verify(Qt.colorEqual(palette[data.role], data.dark))
            palette.darkTheme = false
        }

        function test_theme_metrics() {
            const theme = Qt.createQmlObject("import velmora.gui.nesko 1.0 as NeskoGui; NeskoGui.Theme {}", top, "theme")
            const m = theme.textMetrics
            compare([m.pixelSize, m.h0PixelSize, m.h1PixelSize, m.h2PixelSize, m.h3PixelSize, m.h4PixelSize, m.h5PixelSize],
                    [8, 28, 18, 14, 12, 14, 10])
            compare(m.titlePixelSize, 8 + 2 + m.pixelSizeCorrection)
            theme.destroy()
        }

        function test_label_line_height_by_size_data() {
            const m = Gui.Theme.textMetrics
            return [
                { tag: "h0", size: m.h0PixelSize, line: m.h0LineHeight },
                { tag: "h1", size: m.h1PixelSize, line: m.h1LineHeight },
                { tag: "h4 is h2", size: m.h4PixelSize, line: m.h2LineHeight },
                { tag: "h3", size: m.h3PixelSize, line: m.h3LineHeight },
                { tag: "other", size: 9, line: m.h2LineHeight },
            ]
        }
        function test_label_line_height_by_size(data) {
            const label = Qt.createQmlObject("import velmora.gui.nesko 1.0 as NeskoGui; NeskoGui.Label {}", top, "label")
            label.font.pixelSize = data.size
            compare(label.lineHeight, data.line)
            label.destroy()
        }
    }
}
