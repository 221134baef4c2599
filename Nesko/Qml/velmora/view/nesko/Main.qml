// The family's main window frame: stacked screens, the advertisement banner, the toast list, the
// control-panel popup and the menu bar's look, on the shell's main window base.
import QtQuick
import QtQuick.Controls as C
import velmora.base 1.0 as Base
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletones
import velmora.feedback 1.0 as Feedback
import velmora.notification 1.0 as Notification
import velmora.view.apputils 1.0 as AppUtilsView
import velmora.view.nesko 1.0 as Views

AppUtilsView.Main {
    id: root
    windowTooltip: tooltip
    readonly property alias screens: screenStack
    readonly property alias advertisement: banner
    readonly property Component notification: notificationComponent
    property alias notificationList: toasts
    readonly property alias controlPanelPopup: panelPopup
    property alias controlPanelItem: panelPopup.contentItem

    function showAdvertisement(url, text, bannerId) {
        banner.show(url, text, bannerId ? "image://bannerProvider/" + bannerId : "")
    }
    function showAttachmentsAgreementDialog() {
        const dialog = NeskoSingletones.MessageDialog
        dialog.title = qsTr("Submitting log files")
        dialog.text = qsTr("The application log has information about the occurred errors, crashes and other events. Log files help us fix issues faster.")
                      + "<br><br>" + qsTr("Do you allow automatic log files submission upon application crashes?")
        dialog.iconType = NeskoSingletones.MessageDialog.WarningIcon
        dialog.buttons = [
            { text: qsTr("Allow"), type: Gui.MessageDialog.AcceptButton,
              callback: function() { Base.CrashDump.sendCrashAttachments = Base.CrashDump.Send } },
            { text: qsTr("Deny"), type: Gui.MessageDialog.RejectButton,
              callback: function() { Base.CrashDump.sendCrashAttachments = Base.CrashDump.DoNotSend } }
        ]
        dialog.openDialog()
    }

    dialogMinimizeButton: true
    dialogMaximizeButton: true
    dialogMinWidth: 950
    dialogMinHeight: 640
    color: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.baseDarkThemeColor : Gui.Theme.palette.lightGrayBaseColor

    Component.onCompleted: {
        NeskoSingletones.MessageDialog.parent = root
        NeskoSingletones.InfoPopup.parent = root
    }

    menuBar.delegate: C.MenuBarItem {
        id: menuBarEntry
        visible: !(menu && menu.visibleButton === false)
        width: visible ? implicitWidth : 0
        height: 30
        hoverEnabled: true
        activeFocusOnTab: true
        contentItem: NeskoGui.Label {
            text: menuBarEntry.text
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
            color: Gui.Theme.palette.textColor
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 2
            color: menuBarEntry.pressed ? Gui.Theme.palette.listPressedColor
                 : menuBarEntry.hovered || menuBarEntry.activeFocus ? Gui.Theme.palette.listHoveredColor
                 : "transparent"
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            cursorShape: Qt.PointingHandCursor
        }
        Connections {
            target: menuBarEntry.menu
            function onAboutToShow() { Qt.callLater(function() { menuBarEntry.forceActiveFocus() }) }
            function onAboutToHide() { menuBarEntry.forceActiveFocus() }
        }
    }

    C.StackView {
        id: screenStack
        anchors.fill: parent
        clip: true
        focus: true
        Keys.forwardTo: currentItem ? [currentItem] : []
    }

    NeskoGui.Advertisement {
        id: banner
        objectName: "advertisement"
        z: 100
        readonly property var screen: screenStack.currentItem
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: screenStack.horizontalCenter
        anchors.horizontalCenterOffset: screen && screen.contentHorizontalCenterOffset !== undefined
                                        ? screen.contentHorizontalCenterOffset : 0
        width: screen && screen.minContentWidth !== undefined ? screen.minContentWidth : 902
        onAdvertisementClosed: if (root.viewModel && root.viewModel.adReceiver) root.viewModel.adReceiver.advertisementEnabled = false
        onAdvertisementClicked: if (root.viewModel && root.viewModel.adReceiver) root.viewModel.adReceiver.showAdvertisement()
    }

    Connections {
        target: root.viewModel ? root.viewModel.adReceiver : null
        ignoreUnknownSignals: true
        function onAdvertisementReceived(url, text, bannerId) { root.showAdvertisement(url, text, bannerId) }
    }

    Component {
        id: notificationComponent
        Views.Notification {}
    }

    Notification.List {
        id: toasts
        objectName: "notificationList"
        z: 101
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: defaultNotificationWidth
        defaultNotificationWidth: 348
        // The toasts stay inside the window: their close buttons with them.
        maximumHeight: parent.height - anchors.bottomMargin
        viewModel: Notification.Center
        delegate: notificationComponent
    }

    NeskoGui.ControlPanelPopup {
        id: panelPopup
        parent: C.Overlay.overlay
        // The window's view under the panel, toasts and all (the panel itself lies in the
        // window's overlay, above the view).
        blurSourceItem: root
        blurSourceRect: root.mapFromItem(parent, x, y, width, height)
        notificationDelegate: notificationComponent
        onPreferencesRequested: root.preferencesAction.trigger()
        onAboutToShow: {
            if (Feedback.NewsCenter)
                Feedback.NewsCenter.seeAll()
            if (Feedback.Analytics)
                Feedback.Analytics.addEvent("ControlPanel", "Show")
            Qt.callLater(function() {
                if (panelPopup.contentItem)
                    panelPopup.contentItem.nextItemInFocusChain(true).forceActiveFocus()
            })
        }
    }

    NeskoGui.Tooltip {
        id: tooltip
        z: 1000
    }
}
