import QtQuick 2.15
import QtTest 1.2
import velmora.base 1.0 as Base

TestCase {
    name: "Scripts"

    function test_countToString_data() {
        return [
            { tag: "999", count: 999, start: undefined, spaces: undefined, text: "999" },
            { tag: "1000", count: 1000, start: undefined, spaces: undefined, text: "1k" },
            { tag: "1234 rounds up first", count: 1234, start: undefined, spaces: undefined, text: "1.2k" },
            { tag: "1999", count: 1999, start: undefined, spaces: undefined, text: "2k" },
            { tag: "123456", count: 123456, start: undefined, spaces: undefined, text: "123k" },
            { tag: "2500000", count: 2500000, start: undefined, spaces: undefined, text: "2.5m" },
            { tag: "999999 rounds to a million", count: 999999, start: undefined, spaces: undefined, text: "1m" },
            { tag: "below collapse after rounding", count: 5, start: 1, spaces: undefined, text: "5" },
            { tag: "spaces below collapse", count: 123456, start: 1000000, spaces: true, text: "123 456" }
        ]
    }

    function test_countToString(data) {
        compare(Base.String.countToString(data.count, data.start, data.spaces), data.text)
    }

    function test_numberWithSpaces_data() {
        return [
            { tag: "integer", x: 1234567, text: "1 234 567" },
            { tag: "fraction unchanged", x: 1234.5, text: "1234.5" },
            { tag: "groups from the end", x: "0.1234", text: "0.1 234" }
        ]
    }

    function test_numberWithSpaces(data) {
        compare(Base.String.numberWithSpaces(data.x), data.text)
    }

    function test_isEmail_data() {
        return [
            { tag: "plain", text: "a.b@example.com", result: true },
            { tag: "quoted local part", text: "\"a b\"@example.org", result: true },
            { tag: "ip literal", text: "x@[10.0.0.1]", result: true },
            { tag: "trailing blank", text: "a@example.com ", result: false },
            { tag: "one-letter top level", text: "a@example.c", result: false },
            { tag: "no at sign", text: "example.com", result: false }
        ]
    }

    function test_isEmail(data) {
        compare(Base.String.isEmail(data.text), data.result)
    }

    function test_uuidv4_form() {
        var first = Base.String.uuidv4()
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/.test(first), first)
        verify(first !== Base.String.uuidv4())
    }

    function test_deviceDependentResource_data() {
        return [
            { tag: "ratio 2", name: "icon.png", ratio: 2, result: "icon@2x.png" },
            { tag: "ratio 1", name: "icon.png", ratio: 1, result: "icon.png" },
            { tag: "first occurrence only", name: "a.png/b.png", ratio: 2, result: "a@2x.png/b.png" },
            { tag: "gif", name: "spin.gif", ratio: 1.5, result: "spin@2x.gif" }
        ]
    }

    function test_deviceDependentResource(data) {
        compare(Base.Graphics.deviceDependentResource(data.name, data.ratio), data.result)
    }

    function test_colours() {
        verify(!Base.Graphics.isDarkColor(Qt.rgba(0, 0, 0, 0)))
        verify(Base.Graphics.isDarkColor(Qt.rgba(0.1, 0.1, 0.1, 1)))
        verify(!Base.Graphics.isDarkColor(Qt.rgba(1, 1, 1, 1)))
        var merged = Base.Graphics.mergeColors(Qt.rgba(1, 0, 0, 1), Qt.rgba(0, 0, 1, 0), 0.25)
        fuzzyCompare(merged.r, 0.25, 0.01)
        fuzzyCompare(merged.b, 0.75, 0.01)
        fuzzyCompare(merged.a, 0.25, 0.01)
        fuzzyCompare(Base.Graphics.colorBrightness(Qt.rgba(1, 1, 1, 1)), 1.0, 0.001)
        // Soft light of a source at one half leaves the backdrop as it is.
        fuzzyCompare(Base.Graphics.softLight(0.3, 0.5), 0.3, 0.0001)
    }

    function test_dates() {
        verify(Base.DateUtils.isValid(new Date(2020, 1, 1)))
        verify(!Base.DateUtils.isValid(new Date("not a date")))
        verify(!Base.DateUtils.isValid(undefined))
    }

    function test_highlightText() {
        compare(Base.String.highlightText("x", "#ff0000"), "<font color=\"#ff0000\">x</font>")
    }
}
