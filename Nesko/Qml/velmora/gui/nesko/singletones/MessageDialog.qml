// The in-window message box of the views: fill the fields, call openDialog(). Messages opened while
// another shows wait in a queue and show in the order of the calls.
pragma Singleton
import QtQuick
import QtQuick.Controls as C
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Gui.MessageDialog {
    id: root
    enum IconType { NoIcon, AppIcon, InfoIcon, SuccessIcon, QuestionIcon, WarningIcon, ErrorIcon }

    property bool useCustomIcon: false
    property C.Action linkActivatedAction: C.Action {}
    readonly property var viewModelCheckboxes: content && content.viewModel && content.viewModel.checkboxes
                                               ? content.viewModel.checkboxes : null
    signal linkActivated(string link)

    // The icon types by number, in the order of IconType: NoIcon 0, AppIcon 1, InfoIcon 2,
    // SuccessIcon 3, QuestionIcon 4, WarningIcon 5, ErrorIcon 6.
    defaultIconType: 2

    closeButtonSource: "qrc:/image/cross.png"
    closeButtonComponent: Component {
        NeskoGui.IconButton { tooltipText: qsTr("Close") }
    }
    popupBackground: Rectangle { color: Gui.Theme.palette.popupBackgroundColor; radius: 2 }

    iconSourceByType: function(type) {
        switch (type) {
        case 1: return "qrc:/image/logo.png"
        case 2: return "qrc:/image/dialog_info_icon.png"
        case 5: return "qrc:/image/dialog_warning_icon.png"
        case 6: return "qrc:/image/dialog_error_icon.png"
        case 4: return "qrc:/image/dialog_question_icon.png"
        case 3: return "qrc:/image/dialog_success_icon.png"
        default: return ""
        }
    }

    buttonComponentByType: function(type) {
        switch (type) {
        case Gui.MessageDialog.AcceptButton: return acceptButton
        case Gui.MessageDialog.CriticalButton: return criticalButton
        case Gui.MessageDialog.InfoButton: return infoButton
        case Gui.MessageDialog.DangerButton: return dangerButton
        default: return rejectButton
        }
    }

    Component { id: acceptButton; NeskoGui.PrimaryButton { objectName: "acceptButton" } }
    Component { id: rejectButton; NeskoGui.SecondaryButton { objectName: "rejectButton"; textColor: Gui.Theme.palette.textColor } }
    Component { id: criticalButton; NeskoGui.TransparentButton { objectName: "criticalButton"; textColor: Gui.Theme.palette.errorColor } }
    Component { id: infoButton; NeskoGui.TransparentButton { objectName: "infoButton"; textColor: Gui.Theme.palette.primaryColor } }
    Component { id: dangerButton; NeskoGui.SecondaryButton { objectName: "dangerButton"; textColor: Gui.Theme.palette.errorColor } }

    contentComponent: FocusScope {
        id: messageContent
        property string title: ""
        property string description: ""
        property string iconSource: ""
        property color iconColor: "#00000000"
        property int popupMinWidth: 280
        property var buttonsRowModel: null
        property var viewModel: null
        readonly property var __checkboxes: viewModel && viewModel.checkboxes ? viewModel.checkboxes : []
        // Writes a tick back into the view model's list. An entry that is an object with properties
        // is written in place; a plain value (a JavaScript object, or a map from a C++ list) is only
        // a copy here, so the list is written back whole with the entry changed.
        function __setChecked(i, value) {
            const list = viewModel ? viewModel.checkboxes : null
            if (!list || i < 0 || i >= list.length)
                return
            const entry = list[i]
            if (entry && entry.checkedChanged !== undefined) {
                entry.checked = value
                return
            }
            const copy = []
            for (let k = 0; k < list.length; ++k)
                copy.push(k === i ? Object.assign({}, list[k], { checked: value }) : list[k])
            viewModel.checkboxes = copy
        }
        readonly property bool __hasVisibleCheckbox: {
            for (let i = 0; i < __checkboxes.length; ++i)
                if (__checkboxes[i].visible !== false)
                    return true
            return false
        }

        implicitWidth: buttonColumn.implicitWidth + 32
        implicitHeight: column.implicitHeight + 32
        Accessible.role: Qt.platform.os === "osx" ? Accessible.StaticText : Accessible.HelpBalloon
        Accessible.name: title

        Column {
            id: column
            y: 16
            width: parent.width
            spacing: 14

            Item {
                x: 24
                width: parent.width - 48
                height: mainColumn.implicitHeight
                Column {
                    id: mainColumn
                    width: parent.width
                    Item { width: 1; height: iconCircle.visible ? 16 : 0 }
                    Rectangle {
                        id: iconCircle
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: messageContent.iconSource !== ""
                        width: root.iconWidth
                        height: root.iconHeight
                        radius: width / 2
                        color: root.useCustomIcon ? "transparent"
                             : messageContent.iconSource === root.iconSourceByType(6) ? Gui.Theme.palette.errorColor
                             : Gui.Theme.palette.primaryColor
                        Gui.ColoredImage {
                            anchors.centerIn: parent
                            source: messageContent.iconSource
                            color: messageContent.iconColor
                        }
                    }
                    Item { width: 1; height: 16 }
                    NeskoGui.Label {
                        objectName: "messageTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: messageContent.title
                        font.pixelSize: Gui.Theme.textMetrics.h1PixelSize
                        color: Gui.Theme.palette.textColor
                    }
                    Item { width: 1; height: descriptionLabel.visible ? 16 : 0 }
                    NeskoGui.Label {
                        id: descriptionLabel
                        objectName: "messageText"
                        width: parent.width
                        visible: text !== ""
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: messageContent.description
                        activeFocusOnTab: true
                        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                        color: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.textSecondaryColor
                                                           : Gui.Theme.palette.darkGrayBaseColor
                        onLinkActivated: function(link) {
                            root.linkActivated(link)
                            root.linkActivatedAction.trigger()
                        }
                    }
                }
            }

            Column {
                objectName: "checkboxArea"
                x: 24
                width: parent.width - 48
                visible: messageContent.__hasVisibleCheckbox
                topPadding: 12
                bottomPadding: 0
                spacing: 20
                Repeater {
                    model: messageContent.__checkboxes
                    Row {
                        required property var modelData
                        required property int index
                        visible: modelData.visible !== false
                        spacing: 8
                        opacity: box.checked ? Gui.Theme.palette.disabledLightOpacity : Gui.Theme.palette.disabledOpacity
                        NeskoGui.Checkbox {
                            id: box
                            objectName: "messageCheckbox"
                            checked: !!modelData.checked
                            onToggled: messageContent.__setChecked(index, checked)
                        }
                        NeskoGui.Label {
                            width: messageContent.width - 48 - 28
                            text: modelData.text
                            wrapMode: Text.Wrap
                            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                            color: Gui.Theme.palette.textColor
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: {
                                    box.checked = !box.checked
                                    messageContent.__setChecked(index, box.checked)
                                }
                            }
                        }
                    }
                }
            }

            Column {
                id: buttonColumn
                x: 16
                width: parent.width - 32
                spacing: 8
                LayoutMirroring.enabled: Qt.platform.os === "osx"
                Repeater {
                    model: messageContent.buttonsRowModel ? messageContent.buttonsRowModel : []
                    Loader {
                        required property var modelData
                        width: buttonColumn.width
                        height: 40
                        sourceComponent: root.buttonComponentByType(typeof modelData.typeFunction === "function"
                                                                    ? modelData.typeFunction() : modelData.type)
                        onLoaded: {
                            item.text = modelData.text
                            item.activeFocusOnTab = true
                            const entry = modelData
                            item.clicked.connect(function() {
                                if (typeof entry.callback === "function")
                                    entry.callback()
                                if (!entry.dontCloseOnClick)
                                    root.closeDialog()
                            })
                        }
                    }
                }
            }
        }
    }
}
