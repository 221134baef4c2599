// Its picture cut to a rounded rectangle of `radius` (half its side: a circle). It holds one item,
// the picture, which fills it. Under OpenGL a mask cuts it; Qt Quick's software renderer runs no
// shader, and there the picture is taken from the item and cut by the processor (RoundedPicture)
// each time the picture changes, while the item itself stays out of sight. The cut picture follows
// the item's opacity.
import QtQuick
import Qt5Compat.GraphicalEffects
import velmora.gui 1.0 as Gui

Item {
    id: root
    property real radius: 0
    default property alias content: holder.data
    readonly property Item picture: holder.children.length > 0 ? holder.children[0] : null
    readonly property bool __software: GraphicsInfo.api === GraphicsInfo.Software

    Item {
        id: holder
        anchors.fill: parent
        opacity: root.__software ? 0 : 1
        layer.enabled: !root.__software
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: holder.width; height: holder.height; radius: root.radius }
        }
    }

    Gui.RoundedPicture {
        objectName: "roundedPicture"
        anchors.fill: parent
        visible: root.__software
        sourceItem: root.__software ? root.picture : null
        cornerRadius: root.radius
        opacity: root.picture ? root.picture.opacity : 1
    }
}
