// Scrolls a flickable by exactly the wheel's delta, without kinetic scrolling.
import QtQuick

WheelHandler {
    id: root
    property Flickable flickable: null
    property real inlineHeaderHeight: 0
    property int velocity: 0

    acceptedButtons: Qt.NoButton
    enabled: flickable !== null && flickable.interactive

    onWheel: function(event) {
        if (!flickable)
            return
        const delta = event.angleDelta.y
        velocity = delta
        if ((delta > 0 && flickable.atYBeginning) || (delta < 0 && flickable.atYEnd))
            return
        const position = flickable.contentY - delta
        // A list's header lies above the origin (originY is negative): the end is counted from it.
        const end = flickable.originY + flickable.contentHeight - flickable.height - inlineHeaderHeight
        if (position < flickable.originY)
            flickable.contentY = flickable.originY
        else if (position > end)
            flickable.contentY = Math.max(flickable.originY, end)
        else
            flickable.contentY = position
    }
}
