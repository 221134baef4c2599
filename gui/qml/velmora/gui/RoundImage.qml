// A picture cut to a circle, with a placeholder disc that fades out once the picture is loaded.
import QtQuick
import velmora.gui 1.0 as Gui

Item {
    id: root
    property bool animationEnabled: true
    property string errorPlaceholderSource: ""
    property alias source: picture.source
    readonly property alias status: picture.status
    property alias color: picture.color
    property alias asynchronous: picture.asynchronous
    property alias fillMode: picture.fillMode
    property alias imageSmooth: picture.imageSmooth
    property alias sourceSize: picture.sourceSize
    property alias cache: picture.cache
    property alias mipmap: picture.mipmap

    implicitWidth: picture.implicitWidth
    implicitHeight: picture.implicitHeight

    Rectangle {
        id: placeholder
        anchors.fill: parent
        radius: width / 2
        color: Gui.Theme.palette.placeholderColor
        opacity: root.animationEnabled ? 1 : 0
        NumberAnimation on opacity { id: fade; running: false; from: 1; to: 0; duration: 250 }
    }

    Gui.RoundedClip {
        anchors.fill: parent
        radius: width / 2

        Gui.ColoredImage {
            id: picture
            anchors.fill: parent
            imageSmooth: false
            asynchronous: true
            sourceSize: Qt.size(root.width * Screen.devicePixelRatio, root.height * Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectFit
            color: source.toString() === root.errorPlaceholderSource && root.errorPlaceholderSource !== ""
                   ? Gui.Theme.palette.textColor : "transparent"

            onStatusChanged: {
                if (status === Image.Ready) {
                    fade.restart()
                    return
                }
                fade.stop()
                placeholder.opacity = root.animationEnabled ? 1 : 0
                if (status === Image.Error && root.errorPlaceholderSource !== "")
                    source = root.errorPlaceholderSource
            }
        }
    }
}
