// An image preview in an arrow popup to the right of an item; inactive until the caller activates it.
import QtQuick
import velmora.gui.nesko 1.0 as NeskoGui

Loader {
    id: root
    property string sourceImage: ""
    property int maxWidth: 320
    property int maxHeight: 320
    active: false

    function showPopup(item, alignment) {
        active = true
        if (root.item)
            root.item.showPopup(item, alignment === undefined ? Qt.AlignRight : alignment)
    }

    sourceComponent: NeskoGui.Popup {
        parent: root.parent
        onClosed: root.active = false
        contentItem: Item {
            implicitWidth: image.width + 32
            implicitHeight: image.height + 16
            Image {
                id: image
                x: 16
                y: 8
                source: root.sourceImage
                width: Math.min(sourceSize.width, root.maxWidth)
                height: Math.min(sourceSize.height, root.maxHeight)
                fillMode: Image.PreserveAspectFit
            }
        }
    }
}
