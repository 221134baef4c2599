// Placed inside a main window, it sets the window's title.
import QtQuick

Item {
    id: root
    property string dialogTitle
    property Item __window: null

    function __findWindow() {
        for (var item = root.parent; item; item = item.parent) {
            if (item.dialogTitle !== undefined)
                return item
        }
        return null
    }

    onParentChanged: __window = __findWindow()
    Component.onCompleted: __window = __findWindow()

    Binding {
        target: root.__window
        property: "dialogTitle"
        value: root.dialogTitle
        when: root.__window !== null
    }
}
