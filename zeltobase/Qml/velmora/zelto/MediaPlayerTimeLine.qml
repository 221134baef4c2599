// A clickable time line: a thin progress bar, and the time under the pointer as "H:mm:ss".
import QtQuick
import QtQuick.Controls as C
import velmora.gui 1.0 as Gui

Item {
    id: root
    property real position: 0    // milliseconds
    property real duration: 0    // milliseconds
    signal seekRequested(real position)
    height: 12

    function formatTime(ms) {
        var seconds = Math.max(0, Math.floor(ms / 1000))
        var h = Math.floor(seconds / 3600)
        var m = Math.floor(seconds % 3600 / 60)
        var s = seconds % 60
        return h + ":" + (m < 10 ? "0" : "") + m + ":" + (s < 10 ? "0" : "") + s
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 2
        color: Gui.Theme.palette.borderColor
        Rectangle {
            width: root.duration > 0 ? parent.width * Math.min(1, root.position / root.duration) : 0
            height: parent.height
            color: Gui.Theme.palette.primaryColor
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: function(mouse) {
            if (root.duration > 0)
                root.seekRequested(root.duration * mouse.x / width)
        }
        C.ToolTip.visible: containsMouse && root.duration > 0
        C.ToolTip.text: root.formatTime(root.duration * mouseX / Math.max(1, width))
    }
}
