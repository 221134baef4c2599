// The strip above the file list: the add button, the compression options and the control-panel
// button.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import "." as Views

FocusScope {
    id: root
    property var viewModel: null
    readonly property bool muted: !viewModel || viewModel.itemsCount === 0
    readonly property bool minimized: width < 800
    signal addItemsRequested()
    signal controlPanelRequested()
    signal parametersRequested()

    implicitHeight: 64

    Gui.Shadow {
        anchors.fill: background
        visible: background.visible
        cornerRadius: background.radius
        color: Qt.rgba(0, 0, 0, 0.1)
        verticalOffset: 4
        radius: 6
    }
    Rectangle {
        id: background
        anchors.fill: parent
        visible: !root.muted
        color: Gui.Theme.palette.baseColor
        radius: 2
    }
    // A click on empty toolbar space takes the keyboard focus out of the size fields. The space
    // itself takes it: the toolbar, a focus scope, would hand it back to the field that had it.
    MouseArea {
        id: emptySpace
        anchors.fill: parent
        onClicked: emptySpace.forceActiveFocus()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 24
        spacing: 0

        NeskoGui.PrimaryButton {
            objectName: "compressButton"
            visible: !root.muted
            Layout.preferredHeight: 40
            iconSource: "qrc:/image/plus.png"
            text: root.minimized ? "" : qsTr("Compress", "add image to compression list")
            tooltipText: root.minimized ? qsTr("Compress", "add image to compression list") : ""
            tooltipAlign: Qt.AlignLeft
            leftPadding: root.minimized ? 10 : 24
            rightPadding: root.minimized ? 10 : 24
            onClicked: Qt.callLater(root.addItemsRequested)
        }
        NeskoGui.ShadowButton {
            objectName: "addIconButton"
            visible: root.muted
            Layout.preferredHeight: 40
            iconSource: "qrc:/image/plus.png"
            leftPadding: 10
            rightPadding: 10
            tooltipText: qsTr("Compress", "add image to compression list")
            textColor: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.textColor : Gui.Theme.palette.primaryColor
            onClicked: Qt.callLater(root.addItemsRequested)
        }
        Views.ToolBarOptimizationSettings {
            viewModel: root.viewModel
            onParametersRequested: root.parametersRequested()
        }
        Item { Layout.fillWidth: true }
        NeskoGui.IconButton {
            // Sorting is not offered in this list.
            visible: false
            iconSource: "qrc:/image/sort.png"
            tooltipText: qsTr("Sort")
            tooltipAlign: Qt.AlignRight
        }
        NeskoGui.ControlPanelOpenerButton {
            objectName: "controlPanelButton"
            onClicked: Qt.callLater(root.controlPanelRequested)
        }
    }
}
