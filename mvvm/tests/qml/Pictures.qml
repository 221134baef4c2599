import QtQuick 2.15

Item {
    objectName: "pictures"
    width: 100
    height: 50
    property int dialogResult: picture.status === Image.Ready ? picture.implicitWidth : -1
    Image {
        id: picture
        asynchronous: false
        source: "image://thumbnailProvider/red"
    }
}
