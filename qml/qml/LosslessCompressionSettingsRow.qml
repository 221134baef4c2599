// One format's quality: a header, a slider with a number field and, for formats that can be
// lossless, the switch to lossy compression.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

ColumnLayout {
    id: root
    property string title: ""
    property string tooltipText: qsTr("Lossy compression can reduce the size more than lossless compression, but it may degrade image quality.")
    property bool switchEnabled: true
    property string descriptionText: ""
    property alias quality: slider.value
    property bool lossy: true
    property bool supportLossless: false
    readonly property bool __enabled: lossy || !supportLossless
    signal switchClicked()

    spacing: 0

    NeskoGui.Label {
        text: qsTr("%1 Quality").arg(root.title)
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        NeskoGui.Slider {
            id: slider
            objectName: "qualitySlider"
            Layout.leftMargin: 5
            Layout.fillWidth: true
            from: 1
            to: 100
            stepSize: 1
            enabled: root.__enabled
            sliderColor: enabled ? Gui.Theme.palette.primaryColor : Gui.Theme.palette.textSecondaryColor
        }
        NeskoGui.TextField {
            id: field
            objectName: "qualityField"
            // Wide enough for the widest value, "100", in the field's font.
            Layout.preferredWidth: Math.max(46, Math.ceil(widestValue.advanceWidth) + leftPadding + rightPadding + 2)
            leftPadding: 6
            rightPadding: 6
            horizontalAlignment: Text.AlignHCenter
            enabled: root.__enabled
            maximumLength: 3
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            text: Math.round(root.quality)
            TextMetrics { id: widestValue; font: field.font; text: "100" }
            onEditingFinished: {
                const value = parseInt(text)
                if (!isNaN(value))
                    root.quality = Math.min(value, 100)
                text = Qt.binding(function() { return Math.round(root.quality) })
            }
        }
    }
    RowLayout {
        visible: root.supportLossless
        spacing: 8
        NeskoGui.Checkbox {
            id: checkbox
            objectName: "lossyCheckbox"
            checked: root.lossy
            enabled: root.switchEnabled
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    if (typeof windowTooltip !== "undefined" && windowTooltip)
                        windowTooltip.hideTooltip()
                    root.switchClicked()
                }
                onContainsMouseChanged: {
                    if (typeof windowTooltip === "undefined" || !windowTooltip)
                        return
                    if (containsMouse)
                        windowTooltip.showTooltip(root.tooltipText, checkbox, Qt.AlignLeft, Qt.AlignBottom)
                    else
                        windowTooltip.hideTooltip()
                }
            }
        }
        NeskoGui.Label {
            text: qsTr("Enable lossy compression")
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        }
    }
    RowLayout {
        visible: root.descriptionText !== ""
        spacing: 8
        NeskoGui.Label {
            text: root.descriptionText
            color: Gui.Theme.palette.textSecondaryColor
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        }
        NeskoGui.TooltipIcon {
            tooltipText: root.tooltipText
        }
    }
}
