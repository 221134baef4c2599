import QtQuick 2.15
import velmora.mvvm 1.0 as Mvvm

// Opens a file that does not load and keeps what the manager answered.
Item {
    objectName: "caller"
    width: 100
    height: 50
    property int answer: 99
    Component.onCompleted: answer = Mvvm.Dialog.showDialog(brokenUrl, Mvvm.Dialog.FloatingDialog)
}
