import QtQuick 2.15

Item {
    objectName: "closing"
    width: 100
    height: 50
    property bool allow: false
    property int closedCalls: 0
    property var dialogCanClose: () => allow
    function dialogClosed() { closedCalls++ }
}
