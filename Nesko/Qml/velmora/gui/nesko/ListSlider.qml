// A slider that steps through the entries of a list model with index, with a dot and a label per
// entry. The slider's value and the model's index follow each other.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    required property var sliderModel
    property int labelsTopMargin: 19
    property string sliderLabel: ""
    property Component descriptionItem: null
    property alias handle: slider.handle
    property alias sliderFocus: slider.focus
    property alias value: slider.value
    property alias sliderObjectName: slider.objectName
    readonly property int currentModelIndex: sliderModel ? sliderModel.index : -1
    readonly property int listSize: sliderModel ? sliderModel.variantList.length : -1
    readonly property var __entries: sliderModel ? sliderModel.variantList : []

    implicitHeight: 20 + labelsTopMargin + labels.height
                    + (descriptionLoader.item ? descriptionLoader.item.implicitHeight + 12 : 0)

    onListSizeChanged: slider.value = currentModelIndex
    onCurrentModelIndexChanged: slider.value = currentModelIndex

    T.Slider {
        id: slider
        objectName: "listSlider"
        width: parent.width
        height: 20
        leftPadding: 0
        rightPadding: 0
        snapMode: T.Slider.SnapAlways
        from: 0
        to: root.sliderModel ? Math.max(0, root.listSize - 1) : 0
        stepSize: 1
        value: root.currentModelIndex
        onValueChanged: {
            if (root.sliderModel && root.sliderModel.index !== Math.round(value) && Math.round(value) >= 0)
                root.sliderModel.index = Math.round(value)
        }
        onPressedChanged: {
            if (typeof Gui.GlobalMouse === "undefined" || !Gui.GlobalMouse)
                return
            if (!pressed)
                Gui.GlobalMouse.restoreCursorShape()
        }
        Accessible.name: root.sliderModel && root.sliderModel.value !== undefined
                         ? root.sliderLabel + ": " + String(root.sliderModel.value).replace("\n", " ")
                         : root.sliderLabel

        background: Item {
            Rectangle {
                y: (slider.height - height) / 2
                width: slider.availableWidth
                height: 2
                radius: 2
                color: Gui.Theme.palette.grayBaseColor
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: Gui.Theme.palette.primaryColor
                }
            }
            Repeater {
                model: root.listSize > 0 ? root.listSize : 0
                Rectangle {
                    required property int index
                    objectName: slider.objectName + "Position_" + index
                    Accessible.role: Accessible.Button
                    x: slider.leftPadding + (root.listSize > 1 ? (slider.availableWidth - 4) / (root.listSize - 1) * index : 0)
                    y: (slider.height - height) / 2
                    width: 4
                    height: 4
                    radius: 2
                    color: index <= slider.value ? Gui.Theme.palette.primaryColor
                                                 : Gui.Theme.palette.mediumGrayBaseColorWithAlpha
                }
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * slider.availableWidth - width / 2
            y: (slider.height - height) / 2
            width: 12
            height: 12
            radius: 6
            color: Gui.Theme.palette.primaryColor
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            propagateComposedEvents: true
            onPressed: function(mouse) {
                const handleLeft = slider.handle.x
                if (mouse.x >= handleLeft - 20 && mouse.x <= handleLeft + slider.handle.width + 20
                        && typeof Gui.GlobalMouse !== "undefined" && Gui.GlobalMouse)
                    Gui.GlobalMouse.setGlobalCursorShape(Qt.ClosedHandCursor)
                mouse.accepted = false
            }
        }
    }

    Item {
        id: labels
        y: slider.height + root.labelsTopMargin
        width: parent.width
        height: {
            let tallest = 0
            for (let i = 0; i < labelRepeater.count; ++i)
                if (labelRepeater.itemAt(i)) tallest = Math.max(tallest, labelRepeater.itemAt(i).height)
            return tallest
        }
        Repeater {
            id: labelRepeater
            model: root.listSize > 0 ? root.listSize : 0
            NeskoGui.Label {
                id: stopLabel
                required property int index
                readonly property var entry: root.__entries[index]
                readonly property real advance: metrics.advanceWidth
                text: entry && entry.label !== undefined ? entry.label : ""
                font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                // One pixel more than the measured advance keeps a one-word label from wrapping.
                width: Math.min(Math.ceil(advance) + 1,
                                (slider.width - slider.leftPadding - (root.listSize - 1) * 20) / root.listSize)
                horizontalAlignment: index === 0 ? Text.AlignLeft
                                   : index === root.listSize - 1 ? Text.AlignRight : Text.AlignHCenter
                x: index === 0 ? slider.leftPadding
                 : index === root.listSize - 1 ? labels.width - width
                 : Math.ceil(slider.leftPadding + slider.width / (root.listSize - 1) * index) - Math.floor(width / 2)
                y: -(lineCount - 1) * lineHeight / 2
                TextMetrics { id: metrics; font: stopLabel.font; text: stopLabel.text }
            }
        }
    }

    Loader {
        id: descriptionLoader
        y: labels.y + labels.height + 12
        width: parent.width
        sourceComponent: root.descriptionItem
    }
}
