// An arrow popup pointing at an item; it flips above or below to stay inside the window and
// shifts sideways near the window's edges while the arrow keeps pointing at the item.
import QtQuick
import velmora.gui 1.1 as Gui
import "geometry.js" as Geometry

Gui.Popup {
    id: root
    property bool __animation: true
    property int __placedAlign: __align
    property real __arrowX: 0
    property real __arrowY: 0
    readonly property color __fill: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.mediumDarkGrayBaseColor
                                                                 : Gui.Theme.palette.lightBaseColor

    padding: 0
    implicitWidth: __implicitWidth()
    implicitHeight: __implicitHeight()
    enter: Transition { NumberAnimation { property: "opacity"; from: root.__animation ? 0 : 1; to: 1; duration: 250 } }

    function __implicitWidth() {
        return contentItem ? background.leftMargin + background.rightMargin + contentItem.implicitWidth : 150
    }
    function __implicitHeight() {
        return contentItem ? background.topMargin + background.bottomMargin + contentItem.implicitHeight : 200
    }

    function showPopup(alignItem, align, xOffset, yOffset, animation) {
        __alignItem = alignItem
        __align = align === undefined ? Qt.AlignBottom : align
        __xOffset = xOffset === undefined ? 0 : xOffset
        __yOffset = yOffset === undefined ? 0 : yOffset
        __animation = animation === undefined ? true : animation
        updatePosition()
        open()
    }

    function updatePosition() {
        const item = __alignItem
        if (!item || !item.Window.window || !parent)
            return
        // The margins first: they are part of the implicit size the placement works with.
        const vertical = __align === Qt.AlignTop || __align === Qt.AlignBottom
        background.topMargin = vertical ? 8 : 0
        background.bottomMargin = vertical ? 8 : 0
        background.leftMargin = vertical ? 0 : 8
        background.rightMargin = vertical ? 0 : 8
        const inParent = item.mapToItem(parent, 0, 0)
        const inWindow = item.mapToItem(null, 0, 0)
        const placed = Geometry.placePopup({ x: inParent.x, y: inParent.y, width: item.width, height: item.height },
                                           { x: inWindow.x, y: inWindow.y },
                                           { width: item.Window.width, height: item.Window.height },
                                           { width: __implicitWidth(), height: __implicitHeight() },
                                           __align, __xOffset, __yOffset, margin)
        __placedAlign = placed.align
        x = placed.x
        y = placed.y
        __arrowX = placed.arrowX
        __arrowY = placed.align === Qt.AlignTop ? background.height - arrow.height + 3 : placed.arrowY
        if (placed.align === Qt.AlignLeft)
            __arrowX = Qt.binding(function() { return background.width - 14 })
        else if (placed.align === Qt.AlignRight)
            __arrowX = 1
    }

    background: Item {
        property real topMargin: 0
        property real bottomMargin: 0
        property real leftMargin: 0
        property real rightMargin: 0

        // The shadows of the arrow and the body, below both (the arrow's is moved down in the
        // popup's frame, not in the arrow's turned one).
        Gui.Shadow {
            x: arrow.x
            y: arrow.y + 4
            width: arrow.width
            height: arrow.height
            rotation: arrow.rotation
            transformOrigin: arrow.transformOrigin
            cornerRadius: arrow.radius
            color: Qt.rgba(0, 0, 0, 0.1)
            radius: 5
        }
        Gui.Shadow {
            anchors.fill: body
            cornerRadius: body.radius
            color: Qt.rgba(0, 0, 0, 0.1)
            verticalOffset: 4
            radius: 5
        }
        Rectangle {
            id: arrow
            objectName: "arrow"
            x: root.__arrowX
            y: root.__arrowY
            width: 10 * Math.SQRT2
            height: width
            radius: 1
            rotation: 45
            transformOrigin: Item.TopLeft
            color: root.__fill
            border.color: Qt.rgba(0, 0, 0, 0.04)
        }
        Rectangle {
            id: body
            anchors.fill: parent
            anchors.topMargin: parent.topMargin
            anchors.bottomMargin: parent.bottomMargin
            anchors.leftMargin: parent.leftMargin
            anchors.rightMargin: parent.rightMargin
            radius: 2
            color: root.__fill
            border.color: Qt.rgba(0, 0, 0, 0.04)
        }
        Rectangle {
            x: root.__arrowX - 10
            y: root.__placedAlign === Qt.AlignTop ? parent.height - parent.bottomMargin - height - 1 : parent.topMargin + 1
            width: 18
            height: 18
            color: root.__fill
            visible: root.__placedAlign === Qt.AlignTop || root.__placedAlign === Qt.AlignBottom
        }
    }
}
