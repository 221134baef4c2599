// A title with a switch at its right end and an optional description below. Its own `enabled`
// greys title and switch while the item stays enabled, so a tooltip icon inside keeps working.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    property alias title: titleLabel.text
    property alias font: titleLabel.font
    property alias lineHeight: titleLabel.lineHeight
    property alias elide: titleLabel.elide
    property alias color: titleLabel.color
    property bool labelEnabled: true
    property alias checked: switchControl.checked
    property bool enabled: true
    property int horizontalSpacing: 8
    property int verticalSpacing: 8
    property Component descriptionItem: null
    property Component tooltipIconComponent: null
    readonly property alias switchItem: switchControl

    implicitWidth: titleLabel.implicitWidth + horizontalSpacing + switchControl.implicitWidth
    implicitHeight: Math.max(titleLabel.implicitHeight, switchControl.implicitHeight)
                    + (descriptionLoader.item ? verticalSpacing + descriptionLoader.item.implicitHeight : 0)

    NeskoGui.Label {
        id: titleLabel
        width: parent.width - root.horizontalSpacing - switchControl.width
               - (tooltipLoader.item ? tooltipLoader.item.width + 8 : 0)
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        wrapMode: Text.Wrap
        enabled: root.enabled && root.labelEnabled
    }
    Loader {
        id: tooltipLoader
        anchors.right: switchControl.left
        anchors.rightMargin: 8
        anchors.verticalCenter: switchControl.verticalCenter
        sourceComponent: root.tooltipIconComponent
    }
    NeskoGui.Switch {
        id: switchControl
        anchors.right: parent.right
        y: Math.max(0, (titleLabel.height - height) / 2)
        enabled: root.enabled
        Accessible.name: root.title
    }
    Loader {
        id: descriptionLoader
        y: Math.max(titleLabel.height, switchControl.height) + root.verticalSpacing
        width: parent.width
        sourceComponent: root.descriptionItem
    }
}
