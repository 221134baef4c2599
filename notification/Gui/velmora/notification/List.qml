// The toast stack in the corner of the main window: the two newest notifications, the newest at
// the bottom; a closing toast fades out before the centre takes it away.
import QtQuick

Item {
    id: root
    property var viewModel: null
    readonly property int count: repeater.count
    property int defaultNotificationWidth: 345
    // The card's border acts as its shadow, hence two pixels less than the spacing drawn.
    property int defaultNotificationSpacing: 13
    property int maxCount: 2
    // The most the stack may take, from its bottom up: the newest toast fits into it, older ones
    // show while they fit above it.
    property real maximumHeight: Infinity
    property Component delegate: null

    // Whether the toasts of rows 0 to `index`, stacked, fit into the room.
    function __fits(index) {
        let stacked = column.anchors.bottomMargin
        if (index >= repeater.count)
            return false
        for (let i = 0; i <= index; ++i) {
            const toast = repeater.itemAt(i)
            if (!toast)
                return false
            stacked += toast.height + (i > 0 ? defaultNotificationSpacing : 0)
        }
        return stacked <= maximumHeight
    }

    implicitWidth: defaultNotificationWidth
    implicitHeight: column.implicitHeight + column.anchors.bottomMargin

    // A column, not a list view: a list view does not lay out delegates of varying height
    // correctly. Rotated, so that row 0 (the newest) sits at the bottom.
    Column {
        id: column
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        spacing: root.defaultNotificationSpacing
        rotation: 180

        add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
        move: Transition {
            PropertyAction { property: "opacity"; value: 1 }
            NumberAnimation { properties: "x,y"; duration: 150 }
        }

        Repeater {
            id: repeater
            model: root.viewModel ? root.viewModel.newNotifications : null
            delegate: Loader {
                id: toast
                objectName: "notificationDelegate"
                required property int index
                required property var model
                readonly property var notification: model.object
                width: root.defaultNotificationWidth
                height: item ? item.implicitHeight : 0
                rotation: 180
                // Loaded to know its height; an older toast shows once it fits beside the newer ones.
                active: index < root.maxCount
                visible: active && (index === 0 || root.__fits(index))
                sourceComponent: root.delegate
                onLoaded: {
                    item.viewModel = Qt.binding(function() { return toast.notification })
                    if (item.maximumHeight !== undefined)
                        item.maximumHeight = Qt.binding(function() { return root.maximumHeight - column.anchors.bottomMargin })
                }

                Connections {
                    target: toast.notification
                    ignoreUnknownSignals: true
                    function onAboutToClose() { fade.start() }
                }
                SequentialAnimation {
                    id: fade
                    NumberAnimation { target: toast; property: "opacity"; to: 0; duration: 150 }
                    ScriptAction {
                        script: {
                            if (toast.notification)
                                toast.notification.closeTriggered()
                        }
                    }
                }
            }
        }
    }
}
