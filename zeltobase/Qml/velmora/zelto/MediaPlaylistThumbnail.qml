// Three pictures of a list from the image provider "thumbnailProvider", one behind the other.
import QtQuick

Item {
    id: root
    property var keys: []
    width: 70
    height: 40

    Repeater {
        model: 3
        Image {
            readonly property int back: 2 - index
            x: back * 6
            y: 0
            width: root.width - 12
            height: root.height
            opacity: [1, 0.6, 0.3][back]
            z: -back
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            source: root.keys.length > back ? "image://thumbnailProvider/" + root.keys[back] : ""
        }
    }
}
