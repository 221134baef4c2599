// A combo box over a model; its popup closes when the surrounding flickable scrolls.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.0 as Gui

T.ComboBox {
    id: root
    property var variantList: null
    property var flickable: null
    property int contentHorizontalPadding: 0
    property int contentState: Gui.TextFieldStates.DefaultState
    property color delegateTextColor: Gui.Theme.palette.textColor
    property color contentItemTextColor: Gui.Theme.palette.textColor
    property alias indicatorSource: indicatorImage.source
    property color indicatorColor: delegateTextColor

    function close() { popup.close() }

    implicitWidth: 200
    implicitHeight: 40
    baselineOffset: contentItem.y + contentItem.baselineOffset
    font.pixelSize: Gui.Theme.textMetrics.pixelSize
    padding: 0
    rightPadding: 10
    hoverEnabled: true

    Connections {
        target: root.flickable
        ignoreUnknownSignals: true
        function onContentXChanged() { root.popup.close() }
        function onContentYChanged() { root.popup.close() }
    }

    // `index` is the delegate model's own: the delegate declares no required property.
    delegate: Gui.ComboBoxItemDelegate {
        width: root.width
        entryIndex: index
        entryText: root.textAt(index)
        height: isSeparator ? 1 : root.height
        highlighted: root.highlightedIndex === index
        font: root.font
        contentHorizontalPadding: root.contentHorizontalPadding
        delegateTextColor: root.delegateTextColor
        variantList: root.variantList
    }

    indicator: Gui.ColoredImage {
        id: indicatorImage
        x: root.mirrored ? root.leftPadding : root.width - width - root.rightPadding
        y: (root.height - height) / 2
        color: root.indicatorColor
        opacity: root.enabled ? 1 : Gui.Theme.palette.disabledOpacity
    }

    contentItem: T.TextField {
        leftPadding: root.contentHorizontalPadding
        rightPadding: root.contentHorizontalPadding
        topPadding: 0
        bottomPadding: 0
        text: root.editable ? root.editText : root.displayText
        enabled: root.editable
        autoScroll: root.editable
        readOnly: root.down
        inputMethodHints: root.inputMethodHints
        validator: root.validator
        font: root.font
        color: root.contentItemTextColor
        opacity: root.enabled ? 1 : Gui.Theme.palette.disabledOpacity
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        width: root.width - indicatorImage.width - root.rightPadding
    }

    popup: T.Popup {
        y: root.height
        width: root.width
        implicitHeight: Math.min(contentItem.implicitHeight, 240)
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: root.delegateModel
            currentIndex: root.highlightedIndex
        }
    }
}
