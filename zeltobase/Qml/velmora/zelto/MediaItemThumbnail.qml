// A media item's picture: loaded asynchronously, cropped and cached, with a rounded mask, a
// placeholder until it is ready and, in the error state, a fade in the error colour with an
// exclamation mark and the error as tooltip.
import QtQuick
import QtQuick.Controls as C
import velmora.gui 1.0 as Gui

Item {
    id: root
    property url source
    property bool circular: false
    property real radius: circular ? width / 2 : 4
    property bool error: false
    property string errorText: ""
    property color placeholderColor: Gui.Theme.palette.listHoveredColor
    property color errorColor: Gui.Theme.palette.errorColor
    width: 40
    height: 40

    Rectangle {
        id: placeholder
        anchors.fill: parent
        radius: root.radius
        color: root.placeholderColor
        visible: image.status !== Image.Ready
    }

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: root.radius
        clip: true
        color: "transparent"
        Image {
            id: image
            anchors.fill: parent
            source: root.source
            asynchronous: true
            cache: true
            fillMode: Image.PreserveAspectCrop
            sourceSize: Qt.size(root.width * 2, root.height * 2)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.errorColor
        opacity: 0.4
        visible: root.error
    }

    Text {
        anchors.centerIn: parent
        text: "!"
        font.bold: true
        color: "white"
        visible: root.error
        HoverHandler { id: errorHover }
        C.ToolTip.visible: errorHover.hovered && root.errorText !== ""
        C.ToolTip.text: root.errorText
    }
}
