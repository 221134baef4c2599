// An image, optionally painted in one colour (the image's shape in the colour's red, green and blue,
// at the colour's alpha). A fully transparent colour shows the image's own pixels.
import QtQuick
import Qt5Compat.GraphicalEffects

Item {
    id: root
    property alias asynchronous: image.asynchronous
    property alias fillMode: image.fillMode
    property alias imageSmooth: image.smooth
    property alias source: image.source
    readonly property alias status: image.status
    property color color: "#00000000"
    property alias sourceSize: image.sourceSize
    property alias cache: image.cache
    property alias mipmap: image.mipmap
    readonly property bool __recoloured: !Qt.colorEqual(color, "#00000000")

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight

    Image {
        id: image
        anchors.fill: parent
        asynchronous: true
        smooth: true
        visible: !root.__recoloured
    }

    ColorOverlay {
        anchors.fill: parent
        source: image
        visible: root.__recoloured && image.status === Image.Ready
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 1)
        opacity: root.color.a
        cached: image.cache
    }
}
