// The base of in-window message boxes: one message shows at a time, later ones wait in a queue.
// Callers set the message fields and call openDialog(); every opening or queueing takes a snapshot
// of the fields and resets them, so that no message inherits another one's values.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.0 as Gui

Item {
    id: root
    enum Priority { Highest, Normal }
    enum ButtonType { AcceptButton, RejectButton, CriticalButton, InfoButton, DangerButton }

    property var viewModel: null
    property string title: defaultTitle
    property string text: defaultText
    property string iconSource: defaultIconSource
    property color iconColor: defaultIconColor
    property var buttons: defaultButtons
    property int iconType: defaultIconType
    property bool closable: defaultClosable
    property int priority: defaultPriority

    property string defaultTitle: ""
    property string defaultText: ""
    property string defaultIconSource: ""
    property color defaultIconColor: "#00000000"
    property var defaultButtons: null
    property int defaultIconType: -1
    property bool defaultClosable: true
    readonly property int defaultPriority: MessageDialog.Normal
    readonly property int defaultPopupMinWidth: 280

    readonly property alias opened: popup.opened
    readonly property alias content: contentLoader.item
    property var queue: []

    property int popupMinWidth: 280
    property int popupMinHeight: 208
    property int buttonMinWidth: 248
    property int iconWidth: 32
    property int iconHeight: 32
    property int closeButtonMargins: 16
    property var popupBackground: Rectangle { color: Gui.Theme.palette.mutedBaseColor; radius: 4 }
    property var closeButtonComponent: Component { Gui.IconButton {} }
    readonly property bool closeButtonVisible: closeButtonLoader.visible
    readonly property int closeButtonWidth: closeButtonLoader.width

    required property string closeButtonSource
    required property Component contentComponent
    required property var iconSourceByType
    required property var buttonComponentByType

    anchors.centerIn: parent

    function __copyButtons(list) {
        if (!list)
            return list
        const copy = []
        for (let i = 0; i < list.length; ++i)
            copy.push(Object.assign({}, list[i]))
        return copy
    }

    function __snapshot() {
        return {
            title: title, text: text, iconSource: iconSource, iconColor: iconColor,
            buttons: __copyButtons(buttons), iconType: iconType, closable: closable,
            popupMinWidth: popupMinWidth, viewModel: viewModel
        }
    }

    function reset() {
        title = defaultTitle
        text = defaultText
        iconSource = defaultIconSource
        iconColor = defaultIconColor
        buttons = defaultButtons
        iconType = defaultIconType
        closable = defaultClosable
        priority = defaultPriority
        popupMinWidth = defaultPopupMinWidth
        viewModel = null
    }

    function openDialog() {
        const message = __snapshot()
        if (popup.opened && priority !== MessageDialog.Highest) {
            queue = queue.concat([message])
            reset()
            return
        }
        reset()
        popup.closePolicy = message.closable ? (T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside)
                                             : T.Popup.NoAutoClose
        __closableShown = message.closable
        const item = contentLoader.item
        item.title = message.title
        item.description = message.text
        item.iconSource = message.iconSource !== "" ? message.iconSource : iconSourceByType(message.iconType)
        if (item.iconColor !== undefined)
            item.iconColor = message.iconColor
        item.popupMinWidth = message.popupMinWidth
        item.buttonsRowModel = message.buttons
        item.viewModel = message.viewModel
        if (!popup.opened)
            popup.open()
        Qt.callLater(function() { if (contentLoader.item) contentLoader.item.forceActiveFocus() })
    }

    function closeDialog() {
        popup.close()
    }

    function openNextInQueue() {
        if (queue.length === 0)
            return
        const next = queue[0]
        queue = queue.slice(1)
        title = next.title
        text = next.text
        iconSource = next.iconSource
        iconColor = next.iconColor
        buttons = next.buttons
        iconType = next.iconType
        closable = next.closable
        popupMinWidth = next.popupMinWidth
        viewModel = next.viewModel
        priority = MessageDialog.Normal
        openDialog()
    }

    property bool __closableShown: true

    T.Popup {
        id: popup
        parent: root.parent
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 0
        background: root.popupBackground
        T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
        width: contentLoader.item ? Math.max(contentLoader.item.popupMinWidth, contentLoader.item.implicitWidth) : root.popupMinWidth
        height: contentLoader.item ? Math.max(root.popupMinHeight, contentLoader.item.implicitHeight) : root.popupMinHeight
        onClosed: root.openNextInQueue()

        contentItem: Item {
            Loader {
                id: contentLoader
                anchors.fill: parent
                sourceComponent: root.contentComponent
                focus: true
            }
            Loader {
                id: closeButtonLoader
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: root.closeButtonMargins
                visible: root.__closableShown && root.closeButtonSource !== ""
                active: visible
                sourceComponent: root.closeButtonComponent
                onLoaded: {
                    item.iconSource = Qt.binding(function() { return root.closeButtonSource })
                    item.clicked.connect(function() { popup.close() })
                }
            }
        }
    }
}
