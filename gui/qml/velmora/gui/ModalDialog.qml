// An in-window layer that shows one dialog at a time over the dimmed window. Before a close the
// layer asks dialogCanClose(reason), when given.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.0 as Gui

Item {
    id: root
    enum CloseReason { BackgroundReason, ButtonReason, EscapeReason, NoneReason }

    property var dialogCanClose: null
    property bool dialogIsModal: false
    readonly property bool active: popup.opened
    // A dialog covers the window, from the first frame of its entry to the last of its exit.
    readonly property bool shown: popup.visible
    readonly property alias item: loader.item
    readonly property alias sourceComponent: loader.sourceComponent
    property bool __animateSize: false
    property var __connections: ({})
    signal aboutToShow()
    signal aboutToHide()

    anchors.fill: parent
    z: 1000

    function __show(setSource) {
        loader.active = false
        if (!popup.opened)
            popup.open()
        else
            __animateSize = true
        setSource()
        loader.active = true
        __animateSize = false
    }

    function showDialog(component, canClose, isModal) {
        __connections = ({})
        __show(function() { loader.source = ""; loader.sourceComponent = component })
        dialogCanClose = canClose === undefined ? null : canClose
        dialogIsModal = !!isModal
    }

    function showDialogByContentUrl(url, properties, connections, canClose, isModal) {
        __connections = connections || ({})
        __show(function() { loader.sourceComponent = undefined; loader.setSource(url, properties || ({})) })
        dialogCanClose = canClose === undefined ? null : canClose
        dialogIsModal = !!isModal
    }

    function closeDialog() {
        dialogCanClose = null
        popup.close()
    }

    function requestClose(reason) {
        if (dialogCanClose === null || dialogCanClose(reason))
            closeDialog()
    }

    Rectangle {
        id: fade
        anchors.fill: parent
        color: Gui.Theme.palette.blackBaseColor
        visible: false
        opacity: 0
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: root.requestClose(ModalDialog.BackgroundReason)
        }
    }

    T.Popup {
        id: popup
        property real slide: 0
        parent: root
        padding: 0
        background: null
        modal: false
        dim: false
        closePolicy: T.Popup.NoAutoClose
        x: Math.round((root.width - width) / 2)
        y: Math.round((root.height - height) / 2) + slide
        // Never larger than the layer: a dialog as large as the window (a full-screen view) fills
        // the layer and keeps its bottom on screen.
        width: loader.item ? Math.min(loader.item.implicitWidth, root.width) : 0
        height: loader.item ? Math.min(loader.item.maxHeight ? loader.item.maxHeight : loader.item.implicitHeight, root.height) : 0
        Behavior on width { enabled: root.__animateSize; NumberAnimation { duration: 150 } }
        Behavior on height { enabled: root.__animateSize; NumberAnimation { duration: 150 } }

        onAboutToShow: { fade.visible = true; root.aboutToShow() }
        onAboutToHide: root.aboutToHide()
        onClosed: {
            fade.visible = false
            loader.active = false
            loader.sourceComponent = undefined
            loader.source = ""
        }

        enter: Transition {
            ParallelAnimation {
                NumberAnimation { target: fade; property: "opacity"; from: 0; to: 0.6; duration: 200 }
                NumberAnimation { property: "slide"; from: -20; to: 0; duration: 200; easing.type: Easing.OutCubic }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
            }
        }
        exit: Transition {
            ParallelAnimation {
                NumberAnimation { target: fade; property: "opacity"; from: 0.6; to: 0; duration: 200 }
                NumberAnimation { property: "slide"; to: -20; duration: 200; easing.type: Easing.InCubic }
                NumberAnimation { property: "opacity"; to: 0; duration: 250; easing.type: Easing.InCubic }
            }
        }

        contentItem: FocusScope {
            focus: true
            Keys.onEscapePressed: root.requestClose(ModalDialog.EscapeReason)
            Loader {
                id: loader
                anchors.fill: parent
                active: false
                focus: true
                onLoaded: {
                    const shown = item
                    if (shown.closeRequested)
                        shown.closeRequested.connect(function(reason) { root.requestClose(reason) })
                    for (const name in root.__connections) {
                        if (shown[name] && shown[name].connect)
                            shown[name].connect(root.__connections[name])
                    }
                    const next = shown.nextItemInFocusChain ? shown.nextItemInFocusChain(true) : null
                    if (next)
                        next.forceActiveFocus()
                    else
                        shown.forceActiveFocus()
                }
            }
        }
    }
}
