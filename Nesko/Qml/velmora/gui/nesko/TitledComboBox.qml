// A title over a combo box bound to a list model with index.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    required property var listModel
    property bool imageVisible: false
    property alias title: titleLabel.text
    property alias font: titleLabel.font
    property alias elide: titleLabel.elide
    property color imageColor: Gui.Theme.palette.textColor
    property alias imageSource: image.source
    property alias lineHeight: titleLabel.lineHeight
    property alias hoveredColor: comboBox.hoveredColor
    property alias flickable: comboBox.flickable
    property alias comboBoxObjectName: comboBox.objectName
    property alias hintIndexFunction: comboBox.hintIndexFunction
    property alias hintText: comboBox.hintText
    property Component tooltipIconComponent: null
    property bool tooltipIconActive: true
    readonly property alias tooltipIconLoader: tooltipLoader
    property Item descriptionItem: null
    signal comboBoxActivated()
    signal keyboardKeyPressed(var event)

    function close() { comboBox.close() }

    onDescriptionItemChanged: if (descriptionItem) descriptionItem.parent = column

    implicitWidth: Math.max(titleRow.implicitWidth, comboBox.implicitWidth)
    implicitHeight: titleRow.implicitHeight + comboBox.implicitHeight + column.spacing
                    + (descriptionItem ? column.spacing + descriptionItem.implicitHeight : 0)

    Column {
        id: column
        width: parent.width
        spacing: 8
        Row {
            id: titleRow
            Gui.ColoredImage {
                id: image
                visible: root.imageVisible && status === Image.Ready
                color: root.imageColor
                anchors.verticalCenter: parent.verticalCenter
            }
            NeskoGui.Label {
                id: titleLabel
                elide: Text.ElideRight
                font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
            }
            Item { width: tooltipLoader.active ? 4 : 0; height: 1 }
            Loader {
                id: tooltipLoader
                anchors.verticalCenter: parent.verticalCenter
                active: root.tooltipIconActive && root.tooltipIconComponent !== null
                sourceComponent: root.tooltipIconComponent
            }
        }
        NeskoGui.ComboBox {
            id: comboBox
            width: parent.width
            enabled: root.enabled
            model: root.listModel ? root.listModel.list : null
            variantList: root.listModel ? root.listModel.variantList : null
            currentIndex: root.listModel ? root.listModel.index : -1
            Accessible.name: root.title + ": " + displayText
            onCurrentIndexChanged: if (root.listModel && root.listModel.index !== currentIndex) root.listModel.index = currentIndex
            onActivated: root.comboBoxActivated()
            Keys.onPressed: function(event) {
                if (event.key === Qt.Key_Down) {
                    popup.open()
                    event.accepted = true
                } else {
                    root.keyboardKeyPressed(event)
                }
            }
        }
    }
}
