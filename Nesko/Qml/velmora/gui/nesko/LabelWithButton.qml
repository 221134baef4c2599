// A text followed by " · " and a text button.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Row {
    id: root
    property alias text: label.text
    property alias color: label.color
    property alias buttonText: textButton.text
    property bool buttonVisible: true
    property alias buttonRightIconSource: textButton.rightIconSource
    readonly property alias button: textButton
    signal clicked()
    signal forceFocusOnNextItem()

    NeskoGui.Label {
        id: label
        visible: text !== ""
        elide: Text.ElideRight
        color: Gui.Theme.palette.textSecondaryColor
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    }
    NeskoGui.Label {
        visible: root.buttonVisible && textButton.visible
        leftPadding: 4
        rightPadding: 4
        text: " \u00b7 "
        color: label.color
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    }
    NeskoGui.TextButton {
        id: textButton
        visible: root.buttonVisible && text !== ""
        color: Gui.Theme.palette.primaryColor
        hoveredColor: Gui.Theme.palette.primaryColor
        pressedColor: Gui.Theme.palette.primaryColor
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        font.underline: hovered
        onClicked: root.clicked()
        Keys.onTabPressed: root.forceFocusOnNextItem()
    }
}
