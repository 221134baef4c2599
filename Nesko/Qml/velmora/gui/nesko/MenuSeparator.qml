// A line between groups of menu items.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.MenuSeparator {
    id: root
    property bool hidden: false
    visible: !hidden
    implicitWidth: 200
    implicitHeight: hidden ? 0 : 1
    padding: 0
    focusPolicy: visible ? Qt.StrongFocus : Qt.NoFocus
    contentItem: Rectangle {
        implicitWidth: 200
        implicitHeight: 1
        width: root.ListView.view ? root.ListView.view.width : root.width
        color: Gui.Theme.palette.delimiterColor
    }
}
