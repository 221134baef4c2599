import QtQuick 2.15

Item {
    width: 100
    height: 50
    property int x: {
}
