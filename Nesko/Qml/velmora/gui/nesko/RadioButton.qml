// A radio button with a text and an optional description after it.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.RadioButton {
    id: root
    property color textColor: Gui.Theme.palette.textColor
    property string description: ""
    readonly property color __ringColor: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.whiteBaseColor
                                                                      : Gui.Theme.palette.blackBaseColor

    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    implicitHeight: Math.max(indicator.height, row.implicitHeight) + topPadding + bottomPadding
    implicitWidth: Math.ceil(indicator.width + row.implicitWidth)

    indicator: Rectangle {
        width: 20
        height: 20
        radius: 10
        y: (root.height - height) / 2
        color: "transparent"
        border.width: 1
        border.color: root.__ringColor
        Rectangle {
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            color: root.__ringColor
            visible: root.checked
        }
    }

    contentItem: Row {
        id: row
        leftPadding: root.indicator.width + 8
        spacing: 4
        Text {
            text: root.text
            font: root.font
            color: root.textColor
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.description
            visible: text !== ""
            font: root.font
            color: Gui.Theme.palette.textSecondaryColor
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
