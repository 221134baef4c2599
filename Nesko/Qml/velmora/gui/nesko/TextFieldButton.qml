// A titled text field with a button beside it (for example a folder field with "Browse").
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    property alias title: titleLabel.text
    property alias font: titleLabel.font
    property alias lineHeight: titleLabel.lineHeight
    property alias elide: titleLabel.elide
    property alias text: field.text
    property alias readOnly: field.readOnly
    property alias buttonText: button.text
    property int verticalSpacing: 8
    property int horizontalSpacing: 8
    signal editingFinished()
    signal buttonClicked()

    implicitWidth: field.implicitWidth + button.implicitWidth
    implicitHeight: titleLabel.implicitHeight + verticalSpacing + 40

    NeskoGui.Label {
        id: titleLabel
        width: parent.width
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        elide: Text.ElideRight
    }
    Row {
        y: titleLabel.height + root.verticalSpacing
        width: parent.width
        height: 40
        spacing: root.horizontalSpacing
        NeskoGui.TextField {
            id: field
            width: parent.width - button.width - parent.spacing
            height: 40
            Accessible.name: root.title
            onEditingFinished: root.editingFinished()
        }
        NeskoGui.PrimaryButton {
            id: button
            objectName: "browseButton"
            width: Math.max(144, implicitWidth)
            onClicked: root.buttonClicked()
        }
    }
}
