// Nesko scroll bar: shown only while the parent's content is taller than the parent.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.ScrollBar {
    id: root
    readonly property bool __isMac: Qt.platform.os === "osx"
    readonly property int visibleWidth: width
    readonly property int neededOffset: visibleWidth / 2
    property color color: Gui.Theme.palette.grayBaseColor

    padding: 4
    minimumSize: 0.05
    width: 16
    visible: !!parent && parent.contentHeight !== undefined && parent.contentHeight > parent.height
    active: visible
    opacity: __isMac ? (active ? 1 : 0) : 1
    Behavior on opacity {
        SequentialAnimation {
            PauseAnimation { duration: root.opacity > 0 ? 500 : 0 }
            NumberAnimation { duration: 100 }
        }
    }

    contentItem: Rectangle {
        implicitWidth: 8
        radius: 2
        color: root.color
    }
}
