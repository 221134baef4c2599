import QtQuick 2.15

Item {
    width: 300
    height: 200
    property int dialogMinWidth: 200
    property int dialogMinHeight: 100
    property string dialogTitle: "Main"
    property bool hasViewModel: dataContext !== null && dataContext !== undefined
    property string states: ""
    function dialogMaximized() { states += "max;" }
    function dialogRestored() { states += "restored;" }
}
