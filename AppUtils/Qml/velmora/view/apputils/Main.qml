// The base of every main window: the main view model ("dataContext") and the window
// ("windowContext"), the window properties the dialog service reads, the menus placed in the menu
// bar, the shared actions, the dialog layer, an optional extra component and the debug tool bar.
import QtQuick
import QtQuick.Controls as C
import QtQuick.Templates as T
import velmora.base 1.0 as Base
import velmora.gui 1.0 as Gui
import velmora.mvvm 1.0 as Mvvm
import velmora.feedback 1.0 as Feedback

Gui.ApplicationWindow {
    id: root
    property alias mainView: root

    readonly property var viewModel: typeof dataContext !== "undefined" ? dataContext : null
    readonly property var window: typeof windowContext !== "undefined" ? windowContext : null
    required property Item windowTooltip
    property Component settingsView: null

    property string dialogTitle: Qt.application.name
    property bool dialogMinimizeButton: true
    property bool dialogMaximizeButton: true
    property int dialogMinWidth: 640
    property int dialogMinHeight: 480
    property var dialogCanClose: function() { return true }

    property T.Menu fileMenu: null
    property T.Menu editMenu: null
    property T.Menu toolsMenu: null
    property T.Menu downloadMenu: null
    property T.Menu viewMenu: null
    property T.Menu viewDetailsMenu: null
    property T.Menu helpMenu: null
    property var menusList: []

    property string extrasUrl: ""
    property var extrasViewModel: null
    readonly property alias dialogLoader: dialogLayer

    readonly property alias softwareUpdateAction: softwareUpdate
    readonly property alias preferencesAction: preferences
    readonly property alias feedbackAction: feedback
    readonly property alias supportAction: support
    readonly property alias aboutAction: about
    readonly property alias showLogDirAction: showLogDir

    enablePlatformMenuBar: true
    width: dialogMinWidth
    height: dialogMinHeight

    // Draws the user's attention when a second start handed its command line over.
    function showAlert() {
        if (window && window.alert)
            window.alert(5000)
    }

    function fillMenuBar() {
        // The window menu belongs to the macOS menu bar only.
        root.windowMenuShown = Base.Platform.isMac()
        var windowMenuEntry = root.windowMenuShown ? root.windowMenu : null
        menusList = [fileMenu, editMenu, downloadMenu, viewMenu, toolsMenu, windowMenuEntry, helpMenu]
        for (var i = 0; i < menusList.length; ++i) {
            if (menusList[i])
                menuBar.addMenu(menusList[i])
        }
    }

    function clearMenuBar() {
        while (menuBar.count > 0)
            menuBar.takeMenu(0)
    }

    Component.onCompleted: fillMenuBar()

    Connections {
        target: root.viewModel
        ignoreUnknownSignals: true
        function onAlertTriggered() { root.showAlert() }
    }

    C.Action {
        id: softwareUpdate
        enabled: !!root.viewModel && root.viewModel.checkUpdatesAvailable === true
        onTriggered: root.viewModel.checkUpdates()
    }
    C.Action {
        id: preferences
        onTriggered: if (root.settingsView) dialogLayer.showDialog(root.settingsView)
    }
    C.Action {
        id: feedback
        onTriggered: Feedback.Communication.leaveFeedback()
    }
    C.Action {
        id: support
        onTriggered: Feedback.Communication.showSupport()
    }
    C.Action {
        id: about
        onTriggered: Mvvm.Dialog.showDialog("qrc:/gui/qml/velmora/gui/About.qml", root.viewModel.about,
                                            Mvvm.Dialog.ApplicationModalDialog, root.window)
    }
    C.Action {
        id: showLogDir
        // 9: the application's local data folder; the log files are in its writable form, the one
        // with the application name appended, where the log is opened.
        onTriggered: Base.FileSystem.show(Base.FileSystem.location(9, true))
    }

    // A click on empty space takes the focus out of any field.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        propagateComposedEvents: true
        onPressed: function(mouse) { root.forceActiveFocus(); mouse.accepted = false }
    }

    Gui.ModalDialog {
        id: dialogLayer
    }

    Loader {
        id: extras
        anchors.fill: parent
        active: root.extrasUrl !== ""
        source: root.extrasUrl
        onLoaded: {
            if (item && item.viewModel !== undefined)
                item.viewModel = Qt.binding(function() {
                    return root.extrasViewModel !== null ? root.extrasViewModel : root.viewModel })
        }
    }

    Loader {
        id: debugToolBar
        enabled: Base.Platform.isDebug()
        active: false
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        anchors.horizontalCenter: parent.horizontalCenter
        z: 1000000
        sourceComponent: DebugToolBar { mainView: root }
    }

    Shortcut {
        sequence: "Ctrl+Shift+D"
        enabled: debugToolBar.enabled
        onActivated: debugToolBar.active = !debugToolBar.active
    }
}
