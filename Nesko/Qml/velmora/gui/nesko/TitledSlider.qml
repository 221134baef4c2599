// A titled slider with a number field; an edited number is clamped to the slider's range.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    required property real targetValue
    property int fieldWidth: 78
    property int fieldHeight: 40
    property alias title: titleLabel.text
    property alias font: titleLabel.font
    property alias from: slider.from
    property alias to: slider.to
    property alias stepSize: slider.stepSize
    property alias value: slider.value
    property int precision: 0

    function textToDouble(value) { return Number(value).toLocaleString(Qt.locale(), "f", precision) }

    onTargetValueChanged: slider.value = targetValue
    Component.onCompleted: slider.value = targetValue

    implicitHeight: Math.max(slider.implicitHeight + titleLabel.implicitHeight + 13, fieldHeight)
    implicitWidth: slider.implicitWidth + 15 + fieldWidth

    Row {
        anchors.fill: parent
        spacing: 15
        Column {
            width: parent.width - root.fieldWidth - parent.spacing
            spacing: 13
            NeskoGui.Label { id: titleLabel; font.pixelSize: Gui.Theme.textMetrics.h2PixelSize }
            NeskoGui.Slider { id: slider; width: parent.width }
        }
        NeskoGui.TextField {
            id: field
            objectName: "valueField"
            width: root.fieldWidth
            height: root.fieldHeight
            text: root.textToDouble(Math.round(slider.value * 100) / 100)
            // A text that is no number leaves the value as it was.
            onEditingFinished: {
                let typed = NaN
                try {
                    typed = Number.fromLocaleString(Qt.locale(), text)
                } catch (error) {
                    typed = NaN
                }
                if (!isNaN(typed))
                    slider.value = Math.min(slider.to, Math.max(slider.from, typed))
                text = Qt.binding(function() { return root.textToDouble(Math.round(slider.value * 100) / 100) })
            }
        }
    }
}
