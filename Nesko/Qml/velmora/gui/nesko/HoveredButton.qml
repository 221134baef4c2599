// A compact button whose background shows only while hovered.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.Button {
    id: root
    property url iconSource
    property int iconAlignment: Qt.AlignLeft
    property alias radius: background.radius
    property var labelLayerEffect: null

    leftPadding: 8
    rightPadding: 12
    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    implicitHeight: 28
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    hoverEnabled: true

    contentItem: Item {
        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            layoutDirection: root.iconAlignment === Qt.AlignRight ? Qt.RightToLeft : Qt.LeftToRight
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: root.iconSource
                visible: status === Image.Ready
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: root.font
                color: Gui.Theme.palette.primaryTextColor
                layer.enabled: root.labelLayerEffect !== null
                layer.effect: root.labelLayerEffect
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    background: Rectangle {
        id: background
        radius: 2
        color: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.mediumGrayBaseColorWithAlpha : Gui.Theme.palette.darkGrayBaseColorWithAlpha
        visible: root.hovered || root.pressed
    }
}
