// An icon that shows its tooltip while hovered and keeps it visible.
import QtQuick
import velmora.gui 1.1 as Gui

Item {
    id: root
    property url iconSource: "qrc:/image/info.png"
    property string tooltipText: ""
    property int tooltipAlign: Qt.AlignHCenter
    property int tooltipVAlign: Qt.AlignBottom
    property color normalColor: Gui.Theme.palette.textSecondaryColor
    property color hoveredColor: Gui.Theme.palette.textColor
    property color backgroundHoveredColor: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.mediumGrayBaseColorWithAlpha
                                                                        : Gui.Theme.palette.listHoveredColor
    signal clicked()

    implicitWidth: 20
    implicitHeight: 20
    opacity: enabled ? 1 : Gui.Theme.palette.disabledOpacity

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: area.containsMouse ? root.backgroundHoveredColor : "transparent"
    }
    Gui.ColoredImage {
        id: icon
        anchors.centerIn: parent
        source: root.iconSource
        color: area.containsMouse ? root.hoveredColor : root.normalColor
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
        onContainsMouseChanged: {
            if (typeof windowTooltip === "undefined" || !windowTooltip)
                return
            if (containsMouse && root.tooltipText !== "")
                windowTooltip.showTooltip(root.tooltipText, icon, root.tooltipAlign, root.tooltipVAlign, true)
            else if (!containsMouse)
                windowTooltip.hideTooltip()
        }
    }
}
