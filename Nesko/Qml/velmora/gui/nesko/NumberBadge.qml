// A badge with a count; large counts are shortened.
import QtQuick
import velmora.base 1.0 as Base
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.Badge {
    id: root
    enum Type { Primary, Secondary }
    property int number: 0
    property int type: NumberBadge.Primary
    readonly property bool __primary: type === NumberBadge.Primary

    backgroundColor: __primary ? Gui.Theme.palette.primaryColor : Gui.Theme.palette.secondaryNumberBadgeColor
    implicitWidth: Math.max(label.implicitWidth + 4, 25)

    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: Gui.Theme.textMetrics.h5PixelSize
        color: root.__primary ? Gui.Theme.palette.whiteBaseColor : Gui.Theme.palette.textSecondaryColor
        text: Base.String.countToString(root.number)
    }
}
