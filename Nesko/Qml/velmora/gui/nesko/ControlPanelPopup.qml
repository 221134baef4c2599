// The popup that shows the control panel at the window's top-right corner.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.notification 1.0 as Notification

T.Popup {
    id: root
    readonly property int notificationsCount: contentItem && contentItem.notificationsCount !== undefined
                                              ? contentItem.notificationsCount : 0
    property color backgroundColor: Gui.Theme.palette.controlPanelColor
    property Item blurSourceItem: null
    property rect blurSourceRect
    property Component notificationDelegate: null
    property real verticalCenterOffset: 0
    property real horizontalCenterOffset: 0
    property real __slide: 0
    signal preferencesRequested()

    function resetCounter() {
        if (Notification.Center)
            Notification.Center.unseenNotificationsCount = 0
    }

    focus: true
    modal: true
    dim: false
    background: null
    padding: 0
    width: contentItem ? contentItem.implicitWidth : 0
    // As high as the window leaves, whatever the panel holds: the panel scrolls what is taller (a
    // list of long notifications), which past the window's edge could not be reached.
    height: parent ? parent.height - 24 : (contentItem ? contentItem.implicitHeight : 0)
    x: (parent ? parent.width - width - 12 : 0) + horizontalCenterOffset + __slide
    y: 12 + verticalCenterOffset
        onAboutToShow: resetCounter()
    onAboutToHide: resetCounter()

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "__slide"; from: 20; to: 0; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        }
    }
    exit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "__slide"; from: 0; to: 20; duration: 200; easing.type: Easing.InCubic }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250; easing.type: Easing.InCubic }
        }
    }

    // The panel is the product's: any ControlPanel given as the content item.
    contentItem: NeskoGui.ControlPanel { viewModel: null }

    Binding { target: root.contentItem; property: "notificationDelegate"; value: root.notificationDelegate; when: !!root.contentItem }
    Binding { target: root.contentItem; property: "backgroundColor"; value: root.backgroundColor; when: !!root.contentItem }
    Binding { target: root.contentItem; property: "blurSourceItem"; value: root.blurSourceItem; when: !!root.contentItem }
    Binding { target: root.contentItem; property: "blurSourceRect"; value: root.blurSourceRect; when: !!root.contentItem }
    Connections {
        target: root.contentItem
        ignoreUnknownSignals: true
        function onCloseRequested() { root.close() }
        function onPreferencesRequested() { root.preferencesRequested() }
    }
}
