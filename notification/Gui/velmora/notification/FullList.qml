// The full list of kept notifications inside the control panel; ages refresh every ten seconds
// while the list shows. It makes the cards it shows, and no others: a card lays its text out when
// it is made, and up to 200 are kept.
import QtQuick

Item {
    id: root
    property var viewModel: null
    readonly property alias count: list.count
    property alias interactive: list.interactive
    readonly property alias contentHeight: list.contentHeight
    property alias contentY: list.contentY
    readonly property alias atYBeginning: list.atYBeginning
    property int defaultNotificationWidth: 345
    property int defaultNotificationSpacing: 15
    property Component delegate: null

    implicitWidth: list.implicitWidth
    // No height of its own: as high as its rows, it would make a card for each of them. The one who
    // places it gives it the height it shows.

    ListView {
        id: list
        anchors.fill: parent
        implicitWidth: root.defaultNotificationWidth
        clip: true
        // No cards made ahead of the view: each costs what its text takes to lay out.
        cacheBuffer: 0
        // Nor is a card kept as the current one once it has left the view: the list has none.
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        spacing: root.defaultNotificationSpacing
        model: root.viewModel ? root.viewModel.userNotificationList : null

        add: Transition {
            SequentialAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
                // Makes the list measure rows of differing height again.
                PropertyAction { property: "visible"; value: false }
                PropertyAction { property: "visible"; value: true }
            }
        }
        displaced: Transition { NumberAnimation { properties: "x,y"; duration: 150 } }

        delegate: Loader {
            id: card
            objectName: "notificationDelegate"
            required property var model
            readonly property var notification: model.object
            width: root.defaultNotificationWidth
            height: item ? item.implicitHeight : 0
            active: visible && opacity > 0
            sourceComponent: root.delegate
            onLoaded: {
                item.viewModel = Qt.binding(function() { return card.notification })
                if (item.allNotificationsMode !== undefined)
                    item.allNotificationsMode = true
            }

            Connections {
                target: card.notification
                ignoreUnknownSignals: true
                function onAboutToClose(reason) {
                    if (root.visible && reason === "RemoveClicked")
                        Qt.callLater(function() { fade.start() })
                }
            }
            SequentialAnimation {
                id: fade
                NumberAnimation { target: card; property: "opacity"; to: 0; duration: 150 }
                ScriptAction {
                    script: {
                        if (card.notification)
                            card.notification.removeRequested()
                    }
                }
            }
        }
    }

    Timer {
        interval: 10 * 1000
        repeat: true
        running: root.visible
        onTriggered: {
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const child = list.contentItem.children[i]
                if (child.item && child.item.updateTimestamp)
                    child.item.updateTimestamp()
            }
        }
    }
}
