// A check box drawn from the three check-box pictures.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.CheckBox {
    id: root
    implicitWidth: 20
    implicitHeight: 20
    padding: 0
    opacity: enabled ? 1 : Gui.Theme.palette.disabledOpacity

    indicator: Image {
        objectName: "indicator"
        width: 20
        height: 20
        source: root.checkState === Qt.PartiallyChecked ? "qrc:/image/checkbox-partially-checked.png"
              : root.checked ? "qrc:/image/checkbox-checked.png" : "qrc:/image/checkbox.png"
        HoverHandler { cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }
    contentItem: Item {}
}
