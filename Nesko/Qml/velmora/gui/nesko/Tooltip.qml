// The window's tooltip: appears half a second after the pointer enters a control, vanishes at once
// when it leaves; long texts are laid out in two or four lines, very long ones wrap at 320 pixels.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import "geometry.js" as Geometry

Gui.Tooltip {
    id: root
    property bool mapToApplicationWindow: true
    property bool __above: false
    property bool __touchesEdge: false
    property real __arrowX: width / 2

    implicitWidth: label.width + 32
    implicitHeight: label.height + 16
    z: 10000

    keepVisibleAnimationShow: SequentialAnimation {
        PropertyAction { target: root; property: "opacity"; value: 0 }
        PauseAnimation { duration: 500 }
        NumberAnimation { target: root; property: "opacity"; to: 1; duration: 50 }
    }
    animationShow: SequentialAnimation {
        PropertyAction { target: root; property: "opacity"; value: 0 }
        PauseAnimation { duration: 500 }
        NumberAnimation { target: root; property: "opacity"; to: 1; duration: 50 }
    }
    animationHide: NumberAnimation { target: root; property: "opacity"; to: 0; duration: 50 }

    function updateText(newText) {
        text = newText
        __measure()
    }

    function __measure() {
        const lines = text.split("\n")
        const widths = []
        for (let i = 0; i < lines.length; ++i) {
            metrics.text = lines[i]
            widths.push(metrics.advanceWidth)
        }
        label.width = Geometry.tooltipLabelWidth(widths, Qt.platform.os === "osx")
        label.text = text
    }

    function updatePosition(item, handleWindowBounds) {
        if (!item || !parent)
            return
        const topItem = mapToApplicationWindow && item.Window.window ? item.Window.window.contentItem : parent
        const itemTopLeft = item.mapToItem(parent, 0, 0)
        const itemInTop = item.mapToItem(topItem, 0, 0)
        if (__alignment === Qt.AlignLeft)
            x = itemTopLeft.x - 16
        else if (__alignment === Qt.AlignRight)
            x = itemTopLeft.x + item.width + 16 - width
        else
            x = itemTopLeft.x + (item.width - width) / 2
        __above = Geometry.tooltipAbove(__valignment, itemInTop.y, itemInTop.y + item.height, height, 0, topItem.height)
        y = __above ? itemTopLeft.y - 9 - height : itemTopLeft.y + item.height + 9
        __offset = item.width / 2 + 16
        __touchesEdge = false
        if (handleWindowBounds && x < 0) {
            x = 0
            __touchesEdge = true
            __arrowX = itemTopLeft.x + item.width / 2
        } else if (handleWindowBounds && x + width > parent.width) {
            x = parent.width - width
            __touchesEdge = true
            __arrowX = width - (parent.width - itemTopLeft.x) + item.width / 2
        } else {
            __arrowX = __alignment === Qt.AlignLeft ? __offset
                     : __alignment === Qt.AlignRight ? width - __offset : width / 2
        }
    }

    function show(text, item, alignment, valignment, keepVisible, textAlignment) {
        if (!text)
            return
        updateText(text)
        label.horizontalAlignment = textAlignment ? textAlignment : Text.AlignLeft
        __alignment = alignment ? alignment : Qt.AlignHCenter
        __valignment = valignment ? valignment : Qt.AlignBottom
        if (item && parent)
            updatePosition(item, parent === (item.Window.window ? item.Window.window.contentItem : null))
        animationHide.stop()
        if (keepVisible)
            keepVisibleAnimationShow.restart()
        else
            animationShow.restart()
    }

    onShowTooltipRequested: function(text, item, alignment, valignment, keepVisible, textAlignment) {
        show(text, item, alignment, valignment, keepVisible, textAlignment)
    }
    onTextChanged: __measure()
    Component.onCompleted: __measure()

    TextMetrics { id: metrics; font: label.font }

    Item {
        anchors.fill: parent
        // The shadows of the arrow and the body, below both (the arrow's is moved down in the
        // tooltip's frame, not in the arrow's turned one).
        Gui.Shadow {
            x: arrow.x
            y: arrow.y + 4
            width: arrow.width
            height: arrow.height
            rotation: arrow.rotation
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
            x: root.__arrowX - 6
            y: root.__above ? root.height - 6 - 6 : -8 + 6
            width: 12
            height: 12
            rotation: root.__above ? 225 : 45
            color: Gui.Theme.palette.lightBaseColor
            border.color: Gui.Theme.palette.borderColor
        }
        Rectangle {
            id: body
            anchors.fill: parent
            anchors.topMargin: root.__above ? 0 : 3
            anchors.bottomMargin: root.__above ? 3 : 0
            radius: 2
            color: Gui.Theme.palette.lightBaseColor
            border.color: Gui.Theme.palette.borderColor
        }
        Rectangle {
            x: root.__arrowX - 7
            y: root.__above ? root.height - 3 - 14 - 1 : 4
            width: 14
            height: 14
            color: Gui.Theme.palette.lightBaseColor
        }
    }

    NeskoGui.Label {
        id: label
        objectName: "tooltipLabel"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: root.__above ? -2 : 2
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        color: Gui.Theme.palette.popupTextColor
        wrapMode: Text.Wrap
    }
}
