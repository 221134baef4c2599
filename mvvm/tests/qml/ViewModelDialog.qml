import QtQuick 2.15

// Answers from its view model, then asks its window to close.
Item {
    width: 240
    height: 120
    property string dialogTitle: "View model " + (dataContext ? dataContext.objectName : "")
    property int dialogResult: 5
    signal dialogCloseRequested()

    Timer {
        interval: 0
        running: true
        onTriggered: {
            dialogResult = dataContext && dataContext.objectName === "viewModel" ? 42 : 1
            dialogCloseRequested()
        }
    }
}
