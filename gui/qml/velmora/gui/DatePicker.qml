// A month calendar that scrolls through every month between two dates. Consecutive months overlap
// by two week rows so that scrolling looks like one sheet of weeks. Styling comes from properties.
import QtQuick
import QtQuick.Controls as C
import velmora.gui 1.1 as Gui

Rectangle {
    id: root
    property date minimumDate: new Date(2000, 0, 1, 0, 0, 0)
    property date maximumDate: new Date(2050, 11, 31, 23, 59, 59)
    property var selectedDate: new Date()
    property var daysOrderLocale: Qt.locale()
    property int dayDelegateWidth: 34
    property int dayDelegateHeight: 34
    signal dateClicked()

    property int contentMargins: 0
    property int delegateTextPizelSize: Gui.Theme.textMetrics.pixelSize
    property int titleTextPixelSize: Gui.Theme.textMetrics.pixelSize
    property int titleFontWeight: Font.Normal
    property int titleRowHeight: 20
    property int titleRowVerticalMargins: 0
    property int titleRowHorizontalMargins: 0
    property int titleLabelVerticalMargins: 0
    property int titleLabelHorizontalMargins: 0
    property url arrowSource
    property int arrowWidth: 20
    property color arrowNormalColor: Gui.Theme.palette.textColor
    property string arrowPreviousTooltip: ""
    property string arrowNextTooltip: ""
    property int dayOfWeekMargins: 0
    property int dayOfWeekHeight: 20
    property int dayOfWeekCapitalization: Font.MixedCase
    property int dayOfWeekTextPixelSize: Gui.Theme.textMetrics.pixelSize
    property int monthGridPaddings: 0

    readonly property alias previousAction: previousAction
    readonly property alias nextAction: nextAction
    property int currentMonthIndex: 0
    // The months of the list, set with its model (see __rangeChanged).
    property int __monthCount: 0
    readonly property int __firstDay: daysOrderLocale ? daysOrderLocale.firstDayOfWeek : 1

    function __monthOf(index) {
        return new Date(minimumDate.getFullYear(), minimumDate.getMonth() + index, 1)
    }
    function __weekCount(first) {
        const days = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate()
        return Math.ceil(((first.getDay() - __firstDay + 7) % 7 + days) / 7)
    }
    function __isValid(date) {
        return date instanceof Date && !isNaN(date.getTime())
    }
    function goToDate(date) {
        if (!__isValid(date))
            return false
        const start = new Date(date.getFullYear(), date.getMonth(), date.getDate(), 0, 0, 0)
        const end = new Date(date.getFullYear(), date.getMonth(), date.getDate(), 23, 59, 59)
        if (!(end > minimumDate && start < maximumDate))
            return false
        const index = (date.getFullYear() - minimumDate.getFullYear()) * 12 + date.getMonth() - minimumDate.getMonth()
        if (index >= 0 && index < __monthCount) {
            monthList.positionViewAtIndex(index, ListView.SnapPosition)
            currentMonthIndex = index
        }
        return true
    }
    function goToEnd() {
        monthList.positionViewAtEnd()
        currentMonthIndex = __monthCount - 1
    }
    function __goToSelected() {
        if (goToDate(selectedDate))
            return
        const today = new Date()
        if (goToDate(today < maximumDate ? today : maximumDate))
            return
        goToEnd()
    }
    function __updateCurrentMonth() {
        const index = monthList.indexAt(monthList.width - 1, monthList.contentY + 3 * dayDelegateHeight)
        if (index >= 0)
            currentMonthIndex = index
    }

    // The list's months follow the range before the picker goes to the selected date: a new model
    // puts the list back at its first month, so a list given its months after going to the date
    // showed the first month of the range. While the picker is made, its dates take their first
    // values, read by the bindings being set up: it goes to its date once it is complete.
    property bool __complete: false
    function __rangeChanged() {
        if (!__complete)
            return
        __monthCount = Math.max(0, (maximumDate.getFullYear() - minimumDate.getFullYear()) * 12
                                   + maximumDate.getMonth() - minimumDate.getMonth() + 1)
        monthList.model = __monthCount
        __goToSelected()
    }

    onSelectedDateChanged: {
        if (__complete)
            __goToSelected()
    }
    onMinimumDateChanged: __rangeChanged()
    onMaximumDateChanged: __rangeChanged()
    Component.onCompleted: {
        __complete = true
        __rangeChanged()
    }

    implicitWidth: content.implicitWidth + 2 * contentMargins
    implicitHeight: content.implicitHeight + 2 * contentMargins

    C.Action {
        id: previousAction
        shortcut: StandardKey.MoveToPreviousPage
        enabled: root.currentMonthIndex > 0
        onTriggered: {
            monthList.positionViewAtIndex(root.currentMonthIndex - 1, ListView.Beginning)
            root.currentMonthIndex = root.currentMonthIndex - 1
        }
    }
    C.Action {
        id: nextAction
        shortcut: StandardKey.MoveToNextPage
        enabled: root.currentMonthIndex < root.__monthCount - 1
        onTriggered: {
            monthList.positionViewAtIndex(root.currentMonthIndex + 1, ListView.Beginning)
            root.currentMonthIndex = root.currentMonthIndex + 1
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    Column {
        id: content
        x: root.contentMargins
        y: root.contentMargins

        Item {
            width: monthList.width
            height: root.titleRowHeight + 2 * root.titleRowVerticalMargins
            Gui.Label {
                id: title
                objectName: "monthTitle"
                x: root.titleRowHorizontalMargins + root.titleLabelHorizontalMargins
                y: root.titleRowVerticalMargins + root.titleLabelVerticalMargins
                width: previousButton.x - x
                elide: Text.ElideRight
                font.pixelSize: root.titleTextPixelSize
                font.weight: root.titleFontWeight
                font.letterSpacing: 0.5
                text: {
                    const month = root.__monthOf(root.currentMonthIndex)
                    return Qt.locale().standaloneMonthName(month.getMonth(), Locale.LongFormat) + " " + month.getFullYear()
                }
            }
            Gui.IconButton {
                id: previousButton
                x: nextButton.x - width - root.titleRowHorizontalMargins
                y: root.titleRowVerticalMargins
                iconSource: root.arrowSource
                iconWidth: root.arrowWidth
                iconHeight: 20
                iconRotation: 270
                normalColor: root.arrowNormalColor
                tooltipText: root.arrowPreviousTooltip
                enabled: previousAction.enabled
                onClicked: previousAction.trigger()
            }
            Gui.IconButton {
                id: nextButton
                x: parent.width - width - root.titleRowHorizontalMargins
                y: root.titleRowVerticalMargins
                iconSource: root.arrowSource
                iconWidth: root.arrowWidth
                iconHeight: 20
                iconRotation: 90
                normalColor: root.arrowNormalColor
                tooltipText: root.arrowNextTooltip
                enabled: nextAction.enabled
                onClicked: nextAction.trigger()
            }
        }

        Row {
            x: root.dayOfWeekMargins
            height: root.dayOfWeekHeight
            Repeater {
                model: 7
                Gui.Label {
                    required property int index
                    width: (monthList.width - 2 * root.dayOfWeekMargins) / 7
                    height: root.dayOfWeekHeight
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: Gui.Theme.palette.disabledOpacity
                    font.bold: false
                    font.pixelSize: root.dayOfWeekTextPixelSize
                    font.capitalization: root.dayOfWeekCapitalization
                    font.letterSpacing: Screen.devicePixelRatio > 1.5 ? -0.5 : 0
                    text: Qt.locale().dayName((root.__firstDay + index) % 7, Locale.ShortFormat)
                }
            }
        }

        Rectangle {
            width: monthList.width
            height: 1
            color: Gui.Theme.palette.borderColor
            opacity: Gui.Theme.palette.disabledOpacity
        }

        ListView {
            id: monthList
            objectName: "monthList"
            width: 7 * root.dayDelegateWidth + 2 * root.monthGridPaddings
            height: 6 * root.dayDelegateHeight + 2 * root.monthGridPaddings
            clip: true
            cacheBuffer: height
            spacing: -2 * (root.dayDelegateHeight + root.monthGridPaddings)
            flickDeceleration: 1500 * 2.3
            Behavior on contentY { enabled: !monthList.moving; NumberAnimation { duration: 150 } }
            onContentYChanged: Qt.callLater(root.__updateCurrentMonth)

            delegate: Item {
                id: monthEntry
                required property int index
                readonly property date first: root.__monthOf(index)
                readonly property int offset: {
                    if (index === 0)
                        return 0
                    const previous = root.__monthOf(index - 1)
                    const previousFits = root.__weekCount(previous) === 6 || previous.getDay() === root.__firstDay
                    const thisShifts = first.getDay() !== root.__firstDay || root.__weekCount(first) === 6
                    return previousFits && thisShifts ? root.dayDelegateHeight : 0
                }
                width: monthList.width
                height: monthList.height
                z: index === root.currentMonthIndex ? 1 : 0

                Grid {
                    x: root.monthGridPaddings
                    y: root.monthGridPaddings + monthEntry.offset
                    columns: 7
                    Repeater {
                        model: 42
                        Item {
                            id: cell
                            required property int index
                            readonly property int lead: (monthEntry.first.getDay() - root.__firstDay + 7) % 7
                            readonly property date date: new Date(monthEntry.first.getFullYear(), monthEntry.first.getMonth(),
                                                                  1 - lead + index)
                            readonly property bool inMonth: date.getMonth() === monthEntry.first.getMonth()
                            readonly property bool outOfRange: date < root.minimumDate || date > root.maximumDate
                            readonly property bool highlighted: monthEntry.index === root.currentMonthIndex
                            readonly property bool selected: root.__isValid(root.selectedDate)
                                                             && root.selectedDate.getTime() === date.getTime()
                            width: root.dayDelegateWidth
                            height: root.dayDelegateHeight
                            opacity: inMonth ? 1 : 0
                            enabled: inMonth

                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: 1
                                radius: width / 2
                                color: cell.selected ? Gui.Theme.palette.primaryColor
                                     : cell.highlighted && !cell.outOfRange && dayArea.pressed ? Gui.Theme.palette.listPressedColor
                                     : cell.highlighted && !cell.outOfRange && dayArea.containsMouse ? Gui.Theme.palette.listHoveredColor
                                     : "transparent"
                            }
                            Gui.Label {
                                anchors.centerIn: parent
                                text: cell.date.getDate()
                                font.letterSpacing: 0.5
                                font.pixelSize: root.delegateTextPizelSize
                                color: cell.selected ? Gui.Theme.palette.textSelectionColor : Gui.Theme.palette.textColor
                                opacity: cell.selected || (cell.highlighted && !cell.outOfRange) ? 1 : Gui.Theme.palette.disabledOpacity
                            }
                            MouseArea {
                                id: dayArea
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: cell.highlighted && !cell.outOfRange ? Qt.PointingHandCursor : Qt.ArrowCursor
                                onClicked: function(mouse) {
                                    if (mouse.button !== Qt.LeftButton || !cell.highlighted || cell.outOfRange)
                                        return
                                    root.selectedDate = cell.date
                                    root.dateClicked()
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
