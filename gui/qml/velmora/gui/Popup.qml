// The base of arrow popups: it records the item it points at and asks the derived type to place
// itself when complete and whenever a move is reported.
import QtQuick
import QtQuick.Templates as T

T.Popup {
    id: root
    property var flickable: null
    property bool closeOnScroll: true
    property int margin: 0
    property Item __alignItem: null
    property int __align: 0
    property int __xOffset: 0
    property int __yOffset: 0
    signal updatePositionRequested()

    visible: false
    closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape

    Connections {
        target: root.flickable
        ignoreUnknownSignals: true
        function onContentYChanged() {
            if (root.closeOnScroll)
                root.close()
            else
                root.updatePositionRequested()
        }
        function onContentXChanged() {
            if (root.closeOnScroll)
                root.close()
            else
                root.updatePositionRequested()
        }
    }

    Component.onCompleted: if (typeof updatePosition === "function") updatePosition()
    onUpdatePositionRequested: if (typeof updatePosition === "function") updatePosition()
}
