// A large tile with a picture and a text; a click anywhere emits clicked.
import QtQuick
import velmora.gui 1.1 as Gui

FocusScope {
    id: root
    property Component imageComponent: null
    property url imageSource
    property real imageRotation: 0
    property color imageColor: "transparent"
    property int imageMargins: 16
    property int imageHeight: -1
    property int imageWidth: -1
    property bool roundImage: false
    property bool shadowEnabled: false
    property url serviceIconSource
    property color color: Gui.Theme.palette.lightBaseColor
    property color hoveredColor: Gui.Theme.palette.hoveredLightBaseColor
    property alias text: label.text
    property alias font: label.font
    property alias lineHeight: label.lineHeight
    property alias textFormat: label.textFormat
    property int textMargins: 24
    signal clicked()

    Rectangle {
        id: body
        anchors.fill: parent
        radius: 2
        color: root.color
        Gui.Shadow {
            z: -1
            anchors.fill: parent
            visible: root.shadowEnabled && !Gui.Theme.palette.darkTheme
            cornerRadius: parent.radius
            color: Qt.rgba(0, 0, 0, 0.13)
            verticalOffset: 2
            radius: 4
        }
    }

    Loader {
        id: picture
        x: root.imageMargins
        y: root.imageMargins
        sourceComponent: root.imageComponent ? root.imageComponent : root.roundImage ? roundPicture : plainPicture
    }
    Component {
        id: plainPicture
        Gui.ColoredImage {
            source: root.imageSource
            rotation: root.imageRotation
            color: root.imageColor
            width: root.imageWidth >= 0 ? root.imageWidth : (root.imageHeight >= 0 ? root.imageHeight : implicitHeight)
            height: root.imageHeight >= 0 ? root.imageHeight : implicitHeight
        }
    }
    Component {
        id: roundPicture
        Gui.RoundImage {
            source: root.imageSource
            width: root.imageWidth >= 0 ? root.imageWidth : (root.imageHeight >= 0 ? root.imageHeight : 40)
            height: root.imageHeight >= 0 ? root.imageHeight : 40
        }
    }
    Image {
        source: root.serviceIconSource
        visible: status === Image.Ready
        x: picture.x + picture.width - width / 2
        y: picture.y + picture.height - height
    }

    Text {
        id: label
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: root.textMargins
        wrapMode: Text.Wrap
        color: Gui.Theme.palette.textColor
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    states: [
        State { name: "DisabledState"; when: !root.enabled
            PropertyChanges { target: picture; opacity: Gui.Theme.palette.disabledOpacity } },
        State { name: "PressedState"; when: area.pressed
            PropertyChanges { target: body; color: Gui.Theme.palette.pressedLightBaseColor } },
        State { name: "HoveredState"; when: area.containsMouse
            PropertyChanges { target: body; color: root.hoveredColor } }
    ]
}
