// The About view, opened as an application-modal dialog with the application's About record.
import QtQuick
import velmora.gui 1.0 as Gui

Gui.Window {
    id: root
    readonly property string dialogTitle: qsTr("About %1").arg(dataContext ? dataContext.name : "")
    readonly property bool dialogResizable: false
    signal dialogCloseRequested()

    readonly property string architectureSuffix: ""

    color: Gui.Theme.palette.mutedBaseColor
    focus: true
    width: rightsLine.implicitWidth + 120
    height: allRights.y + allRights.height + 25

    Shortcut { sequences: [StandardKey.Close, "Escape"]; onActivated: root.dialogCloseRequested() }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        Item { width: 1; height: 25 }
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 128
            height: 128
            source: "qrc:/image/application-logo.png"
        }
        Item { width: 1; height: 20 }
        Gui.Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: dataContext ? dataContext.name : ""
            font.bold: true
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        }
        Item { width: 1; height: 5 }
        Gui.Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("version %1").arg(dataContext ? dataContext.version : "") + root.architectureSuffix
            font.pixelSize: Gui.Theme.textMetrics.h4PixelSize
        }
        Item { width: 1; height: 20 }
        Gui.Label {
            id: rightsLine
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Copyright © %1 %2.").arg(dataContext ? dataContext.years : "").arg(dataContext ? dataContext.company : "")
            font.pixelSize: Gui.Theme.textMetrics.h4PixelSize
        }
        Item { width: 1; height: 5 }
        Gui.Label {
            id: allRights
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("All Rights Reserved.")
            font.pixelSize: Gui.Theme.textMetrics.h4PixelSize
        }
    }
}
