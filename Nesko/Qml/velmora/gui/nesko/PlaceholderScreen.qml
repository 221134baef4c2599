// The empty state of a list: a large title, an optional search field and a row of block buttons.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    property string title: ""
    property alias buttons: buttonRow.data
    property Component searchQuery: null
    property Component controlPanelButton: NeskoGui.ControlPanelOpenerButton {
        onClicked: root.controlPanelRequested()
    }
    signal controlPanelRequested()

    function downloadSearchQuery() {
        if (searchLoader.item && searchLoader.item.downloadAction)
            searchLoader.item.downloadAction.trigger()
    }

    component BlockButton: NeskoGui.BlockButton {
        required property string title
        required property string description
        Layout.fillWidth: true
        Layout.preferredHeight: 220
        imageWidth: 60
        imageHeight: 60
        textFormat: Text.RichText
        text: "<p style='margin-bottom: 4px; font-size: %1px; line-height: %2px'>".arg(Gui.Theme.textMetrics.h1PixelSize)
                  .arg(Gui.Theme.textMetrics.h1LineHeight)
              + title + "</p><font color='%1'>".arg(Gui.Theme.palette.textSecondaryColor) + description + "</font>"
    }

    NeskoGui.BackgroundGradient {
        anchors.fill: parent
        visible: !Gui.Theme.palette.darkTheme
    }

    Loader {
        id: panelButton
        anchors.top: parent.top
        anchors.topMargin: 22
        anchors.right: parent.right
        anchors.rightMargin: 20
        sourceComponent: root.controlPanelButton
    }

    ColumnLayout {
        width: 920
        anchors.horizontalCenter: parent.horizontalCenter
        y: panelButton.y + panelButton.height + 35
        spacing: 8
        NeskoGui.Label {
            Layout.fillWidth: true
            Layout.leftMargin: 140
            Layout.rightMargin: 140
            Layout.preferredHeight: 140
            text: root.title
            textFormat: Text.RichText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            font.pixelSize: Gui.Theme.textMetrics.h0PixelSize
        }
        Item { Layout.preferredHeight: 43 }
        Loader {
            id: searchLoader
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            z: 1
            sourceComponent: root.searchQuery
        }
        RowLayout {
            id: buttonRow
            Layout.fillWidth: true
            spacing: 9
        }
    }
}
