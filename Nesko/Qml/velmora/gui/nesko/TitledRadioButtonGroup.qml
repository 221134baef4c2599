// A title over one radio button per entry of a list model with index; the checked button and the
// model's index follow each other.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Column {
    id: root
    property string title: ""
    required property var listModel
    property string tooltipText: ""

    Row {
        spacing: 4
        NeskoGui.Label {
            id: titleLabel
            text: root.title
            elide: Text.ElideRight
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
            activeFocusOnTab: true
            Accessible.role: Accessible.ColumnHeader
            Accessible.name: root.title + ". " + root.tooltipText
        }
        NeskoGui.TooltipIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.tooltipText !== ""
            tooltipText: root.tooltipText
            tooltipAlign: Qt.AlignLeft
        }
    }
    Item { width: 1; height: 14 }

    Repeater {
        model: root.listModel ? root.listModel.variantList : []
        NeskoGui.RadioButton {
            required property var modelData
            required property int index
            x: 8
            topPadding: 11
            bottomPadding: 11
            text: modelData.label !== undefined ? modelData.label : ""
            description: modelData.description !== undefined ? modelData.description : ""
            Accessible.name: text + ": " + description
            checked: root.listModel.index === index
            onCheckedChanged: if (checked && root.listModel.index !== index) root.listModel.index = index
        }
    }
}
