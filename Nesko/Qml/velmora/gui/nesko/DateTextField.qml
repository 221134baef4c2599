// A date field in "dd.MM.yyyy" that adds the dots, leading zeros and the century while typing.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.TextField {
    id: root
    readonly property string dateFormat: "dd.MM.yyyy"
    property var date: null
    readonly property bool valid: date instanceof Date && !isNaN(date.getTime())
    property string previousText: ""
    property bool textWasSelected: selectedText.length > 0

    maximumLength: 10
    placeholderText: qsTr("dd.mm.yyyy")
    rightPadding: calendarIcon.width + 20
    validator: RegularExpressionValidator {
        regularExpression: /(3[01]?|[12][0-9]?|0?[1-9]?)?\.?(1[012]?|0?[1-9]?)?\.?(20\d{2})?$/
    }

    // Only a complete text is a date: the locale parser would take "31.12.202" for the year 202.
    function __parse(value) {
        return value.length === dateFormat.length ? Date.fromLocaleString(Qt.locale(), value, dateFormat) : new Date(NaN)
    }

    // The date is re-parsed on every change of the text; a valid date written from outside is shown
    // in the field's format. Only a valid date is written back, so a half-typed text is never replaced.
    onTextChanged: {
        const parsed = __parse(text)
        const same = (parsed instanceof Date && date instanceof Date && parsed.getTime() === date.getTime())
                     || (isNaN(parsed.getTime()) && !(date instanceof Date && !isNaN(date.getTime())))
        if (!same)
            date = parsed
        __punctuate()
    }
    onDateChanged: {
        // Checked here and not through `valid`, which may not have followed the new date yet.
        if (!(date instanceof Date) || isNaN(date.getTime()))
            return
        const formatted = date.toLocaleString(Qt.locale(), dateFormat)
        if (formatted !== text)
            text = formatted
    }

    function __insert(at, what) { text = text.slice(0, at) + what + text.slice(at) }

    function __punctuate() {
        const typing = text.length > previousText.length && cursorPosition === text.length
        const wasSelected = textWasSelected
        // Remembered on every change, so that typing after a deletion is punctuated again.
        previousText = text
        if (!typing && !wasSelected)
            return
        const t = text
        if (t.length > 0 && t[0] >= "4" && t[0] <= "9") { text = "0" + t; return }
        if (t.length === 2) { text = t[1] === "." ? "0" + t : t + "."; return }
        if (t.length > 2 && t[2] !== ".") { __insert(2, "."); return }
        if (t.length > 3 && t[3] >= "2" && t[3] <= "9") { __insert(3, "0"); return }
        if (t.length === 5) {
            text = t[4] === "." ? t.slice(0, 3) + "0" + t[3] + ".20" : t + ".20"
            return
        }
        if (t.length > 5 && t[5] !== ".") { __insert(5, "."); return }
    }

    Gui.ColoredImage {
        id: calendarIcon
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        source: "qrc:/image/calendar.png"
        color: Gui.Theme.palette.textColor
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
