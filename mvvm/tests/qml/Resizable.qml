import QtQuick 2.15

Item {
    objectName: "resizable"
    width: 200
    height: 100
}
