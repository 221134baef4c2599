// A thin slider with a round handle; the global cursor is a closed hand while the handle is held.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.Slider {
    id: root
    property var sliderColor: Gui.Theme.palette.primaryColor

    implicitHeight: 12
    implicitWidth: 200
    value: from

    function __setGrabbing(grabbing) {
        if (typeof Gui.GlobalMouse === "undefined" || !Gui.GlobalMouse)
            return
        if (grabbing)
            Gui.GlobalMouse.setGlobalCursorShape(Qt.ClosedHandCursor)
        else
            Gui.GlobalMouse.restoreCursorShape()
    }
    onPressedChanged: if (!pressed) __setGrabbing(false)
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: function(mouse) {
            const point = root.handle.mapFromItem(this, mouse.x, mouse.y)
            root.__setGrabbing(root.handle.contains(point))
            mouse.accepted = false
        }
    }

    background: Item {
        x: root.leftPadding
        y: (root.height - height) / 2
        width: root.availableWidth
        height: 2
        Rectangle { anchors.fill: parent; color: Gui.Theme.palette.grayBaseColor }
        Rectangle { width: root.visualPosition * parent.width; height: parent.height; color: root.sliderColor }
    }

    handle: Rectangle {
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: (root.height - height) / 2
        width: 12
        height: 12
        radius: 6
        color: root.sliderColor
    }
}
