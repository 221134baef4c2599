// A picture cut to a circle, with a placeholder disc that fades out once the picture is loaded.
import QtQuick
import Qt5Compat.GraphicalEffects
import velmora.gui 1.0 as Gui

Gui.ColoredImage {
    id: root
    property bool animationEnabled: true
    property string errorPlaceholderSource: ""

    imageSmooth: false
    asynchronous: true
    sourceSize: Qt.size(width * Screen.devicePixelRatio, height * Screen.devicePixelRatio)
    fillMode: Image.PreserveAspectFit
    color: source.toString() === errorPlaceholderSource && errorPlaceholderSource !== ""
           ? Gui.Theme.palette.textColor : "transparent"

    // A shader effect, which the software renderer does not run (and in Qt 6.4 it does not
    // draw a layer anew when the item changes): there the picture keeps square corners.
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: OpacityMask {
        maskSource: Rectangle { width: root.width; height: root.height; radius: root.width / 2 }
    }

    Rectangle {
        id: placeholder
        z: -1
        anchors.fill: parent
        radius: width / 2
        color: Gui.Theme.palette.placeholderColor
        opacity: root.animationEnabled ? 1 : 0
        NumberAnimation on opacity { id: fade; running: false; from: 1; to: 0; duration: 250 }
    }

    onStatusChanged: {
        if (status === Image.Ready) {
            fade.restart()
            return
        }
        fade.stop()
        placeholder.opacity = animationEnabled ? 1 : 0
        if (status === Image.Error && errorPlaceholderSource !== "")
            source = errorPlaceholderSource
    }
}
