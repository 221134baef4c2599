// The tool-bar button that opens the control panel, with a badge counting unseen notifications and
// received news.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.notification 1.0 as Notification
import velmora.feedback 1.0 as Feedback

NeskoGui.IconButton {
    id: root
    readonly property int notificationsCount: Notification.Center ? Notification.Center.unseenNotificationsCount : 0
    readonly property int receivedNewsCount: Feedback.NewsCenter ? Feedback.NewsCenter.receivedCount : 0
    property color badgeColor: Gui.Theme.palette.primaryColor

    iconSource: "qrc:/image/control-panel.png"
    tooltipText: qsTr("Control Panel")
    tooltipAlign: Qt.AlignRight
    Accessible.name: tooltipText

    NeskoGui.NumberBadge {
        objectName: "controlPanelBadge"
        y: -6
        x: parent.width + 7 - width
        number: root.notificationsCount + root.receivedNewsCount
        visible: number > 0
        type: root.receivedNewsCount > 0 ? NeskoGui.NumberBadge.Primary : NeskoGui.NumberBadge.Secondary
        backgroundColor: type === NeskoGui.NumberBadge.Primary ? root.badgeColor : Gui.Theme.palette.secondaryNumberBadgeColor
    }
}
