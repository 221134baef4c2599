// The month calendar in Nesko's look.
import QtQuick
import velmora.gui 1.1 as Gui

Gui.DatePicker {
    delegateTextPizelSize: Gui.Theme.textMetrics.h2PixelSize
    titleTextPixelSize: Gui.Theme.textMetrics.h1PixelSize
    titleRowHeight: 20
    titleRowVerticalMargins: 16
    titleRowHorizontalMargins: 16
    arrowSource: "qrc:/image/normal-right-arrow.png"
    arrowWidth: 20
    arrowNormalColor: Gui.Theme.palette.textColor
    dayOfWeekHeight: 37
    dayOfWeekMargins: 12
    dayOfWeekTextPixelSize: Gui.Theme.textMetrics.h2PixelSize
    monthGridPaddings: 8
    color: Gui.Theme.palette.lightBaseColor
    radius: 2
    Gui.Shadow { z: -1; anchors.fill: parent; cornerRadius: parent.radius; color: Qt.rgba(0, 0, 0, 0.1); verticalOffset: 4; radius: 5 }
}
