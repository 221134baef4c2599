import QtQuick 2.15

Item {
    objectName: "fixed"
    width: 200
    height: 100
    property bool dialogResizable: false
    property string dialogTitle: "Fixed"
}
