// An entry of a tab bar: icon and title with a bar under the selected tab. The title's width is
// reserved for its demi-bold form, so selecting a tab does not change its width.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.Button {
    id: root
    property url iconSource
    property bool selected: false
    readonly property bool __lit: selected || hovered
    signal activated()

    padding: 8
    hoverEnabled: true
    activeFocusOnTab: true
    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    implicitWidth: Math.ceil(row.implicitWidth) + 16
    implicitHeight: row.implicitHeight + 2 + 16
    onClicked: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()

    TextMetrics { id: boldMetrics; font.pixelSize: root.font.pixelSize; font.weight: Font.DemiBold; text: root.text }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: icon.visible ? 4 : 0
            Gui.ColoredImage {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                source: root.iconSource
                visible: status === Image.Ready
                color: root.__lit ? Gui.Theme.palette.textColor : Gui.Theme.palette.darkGrayBaseColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.ceil(boldMetrics.advanceWidth)
                horizontalAlignment: icon.visible ? Text.AlignLeft : Text.AlignHCenter
                text: root.text
                font.pixelSize: root.font.pixelSize
                font.weight: root.selected ? Font.DemiBold : Font.Normal
                color: root.__lit ? Gui.Theme.palette.textColor
                                  : Gui.Theme.palette.darkTheme ? Gui.Theme.palette.textSecondaryColor : Gui.Theme.palette.darkGrayBaseColor
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    background: Rectangle {
        color: root.hovered ? Gui.Theme.palette.grayBaseColor : "transparent"
        border.width: root.visualFocus && !root.selected ? 1 : 0
        border.color: Gui.Theme.palette.primaryColor
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            height: 2
            width: root.hovered ? parent.width : row.width + 4
            visible: root.selected
            color: Gui.Theme.palette.primaryColor
            Behavior on width { NumberAnimation { duration: 75 } }
        }
    }
}
