// Nesko combo box: arrow indicator, hover and press colours, a drop-down list with a scroll bar.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Gui.ComboBox {
    id: root
    property color hoveredColor: Gui.Theme.palette.hoveredColor
    property color pressedColor: Gui.Theme.palette.grayBaseColor
    property var hintIndexFunction: null
    property string hintText: ""

    implicitWidth: 200
    implicitHeight: 40
    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    indicatorSource: popup.visible ? "qrc:/image/arrow-up.png" : "qrc:/image/arrow-down.png"
    contentHorizontalPadding: 8

    background: Rectangle {
        radius: 2
        color: root.pressed ? root.pressedColor
             : root.hovered || root.visualFocus || root.popup.visible ? root.hoveredColor
             : Gui.Theme.palette.lightBaseColor
        border.width: root.hovered || root.popup.visible ? 0 : 1
        border.color: Gui.Theme.palette.borderColor
    }

    // `index` is the delegate model's own: the delegate declares no required property.
    delegate: Gui.ComboBoxItemDelegate {
        width: root.width
        entryIndex: index
        entryText: root.textAt(index)
        height: isSeparator ? 1 : root.height
        highlighted: ListView.isCurrentItem
        font: root.font
        contentHorizontalPadding: root.contentHorizontalPadding
        delegateTextColor: root.delegateTextColor
        variantList: root.variantList
        hintIndexFunction: root.hintIndexFunction
        hintText: root.hintText
        Accessible.name: text
    }

    popup: T.Popup {
        y: root.height + 4
        width: root.width
        implicitHeight: Math.min(list.contentHeight, 240)
        height: Math.min(implicitHeight, root.Window.height > 0 ? root.Window.height : implicitHeight)
        padding: 0
        contentItem: ListView {
            id: list
            clip: true
            highlightMoveDuration: 0
            model: root.delegateModel
            currentIndex: root.highlightedIndex
            Keys.onTabPressed: { root.incrementCurrentIndex(); event.accepted = true }
            Keys.onBacktabPressed: { root.decrementCurrentIndex(); event.accepted = true }
            ScrollBar.vertical: NeskoGui.ScrollBar {
                background: Rectangle { anchors.fill: parent; anchors.margins: 1; color: Gui.Theme.palette.lightBaseColor }
            }
        }
        background: Rectangle {
            color: Gui.Theme.palette.lightBaseColor
            radius: 2
            border.width: 0.5
            border.color: Gui.Theme.palette.borderColor
            Gui.Shadow { z: -1; anchors.fill: parent; cornerRadius: parent.radius; color: Qt.rgba(0, 0, 0, 0.1); verticalOffset: 4; radius: 5 }
        }
    }
}
