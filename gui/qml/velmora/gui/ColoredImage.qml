// An image, optionally painted in one colour (the image's shape in the colour's red, green and blue,
// at the colour's alpha). A fully transparent colour shows the image's own pixels. The coloured
// picture is made by the processor (RecoloredImages), once the image itself is ready, so it draws
// the same with either renderer.
import QtQuick
import QtQuick.Window
import velmora.gui 1.0 as Gui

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
        asynchronous: false
        smooth: true
        visible: !root.__recoloured
    }

    Image {
        objectName: "recolored"
        anchors.fill: parent
        visible: root.__recoloured && image.status === Image.Ready && status === Image.Ready
        // Made from the ready image, at its size on this screen: a change of colour shows at once.
        asynchronous: false
        source: root.__recoloured && image.status === Image.Ready
                ? Gui.RecoloredImages.url(root.color, image.source, Screen.devicePixelRatio) : ""
        sourceSize: Qt.size(image.implicitWidth, image.implicitHeight)
        fillMode: image.fillMode
        smooth: image.smooth
        mipmap: image.mipmap
        cache: image.cache
        opacity: root.color.a
    }
}
