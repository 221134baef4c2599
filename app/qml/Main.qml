// A plain main window that stands until the application's views arrive: add files (dialog, drop,
// paste), see each item's state and sizes, clear the list.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import velmora.view.apputils 1.0 as AppUtils

AppUtils.Main {
    id: main
    windowTooltip: Item {}
    dialogMinWidth: 760
    dialogMinHeight: 480

    readonly property var stateNames: [qsTr("Waiting"), qsTr("Compressing"), qsTr("Done"), qsTr("Not smaller"), qsTr("Error")]

    AppUtils.MainCommon { dialogTitle: "Zelto Image Compressor" }

    FileDialog {
        id: fileDialog
        fileMode: FileDialog.OpenFiles
        onAccepted: dataContext.addItemsFromUrls(selectedFiles, "ctrlo")
    }

    DropArea {
        anchors.fill: parent
        onDropped: (drop) => dataContext.addItemsFromUrls(drop.urls, "drag-and-drop")
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12

        RowLayout {
            Button { text: qsTr("Add Files"); onClicked: fileDialog.open() }
            Button { text: qsTr("Paste"); onClicked: dataContext.pasteFromClipboard() }
            Button {
                text: qsTr("Clear")
                enabled: dataContext.clearItemsAction.enabled
                onClicked: dataContext.clearItems(false)
            }
            Label { text: qsTr("%1 files, %2 in progress").arg(dataContext.itemsCount).arg(dataContext.compressCount) }
        }

        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: dataContext.mediaItems
            delegate: Label {
                required property var object
                width: ListView.view.width
                text: object.title + "." + object.outputExtension + "   " + main.stateNames[object.state]
                      + "   " + object.inputSize + " \u2192 " + object.outputSize + "   " + object.savings + "%"
            }
        }

        Label {
            text: qsTr("Drop images or folders here. Output folder: %1").arg(dataContext.settingsViewModel.path)
        }
    }
}
