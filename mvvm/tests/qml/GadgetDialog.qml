import QtQuick 2.15

Item {
    width: 100
    height: 50
    property string seen: dataContext.name
    property int dialogResult: 3
}
