// The proxy form: type, host, port, login and password over an editable copy of the proxy
// settings, with Cancel and Save. The password is echoed as bullets.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    property var viewModel: null
    property Component header: null
    property bool opened: true
    readonly property bool canSave: hostField.text !== "" && portField.text !== ""
                                    && (loginField.text === "") === (passwordField.text === "")
    readonly property bool canReset: hostField.text === "" && portField.text === ""
                                     && loginField.text === "" && passwordField.text === ""
    signal cancelRequested()
    signal saveRequested()
    signal resetRequested()

    function cancel() { cancelRequested() }
    function save() {
        if (canSave)
            saveRequested()
        else if (canReset)
            resetRequested()
    }

    implicitWidth: 420
    implicitHeight: 40 + (opened ? form.implicitHeight + 36 : 0)
    Behavior on implicitHeight { NumberAnimation { duration: 100 } }

    component FieldRow: RowLayout {
        property alias label: labelText.text
        x: 12
        width: parent ? parent.width - 24 : 0
        spacing: 12
        NeskoGui.Label {
            id: labelText
            Layout.fillWidth: true
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
            color: Gui.Theme.palette.textColor
            wrapMode: Text.Wrap
        }
    }

    component ProxyField: NeskoGui.TextField {
        id: field
        required property string key
        property var viewModel: null
        Layout.preferredWidth: 258
        Layout.preferredHeight: 40
        hoveredColor: Gui.Theme.palette.grayBaseColorWithAlpha
        onTextChanged: {
            const trimmed = text.trim()
            if (field.viewModel && field.viewModel[key] !== trimmed)
                field.viewModel[key] = trimmed
        }
        function pull() {
            if (field.viewModel && field.viewModel[key] !== text.trim())
                text = field.viewModel[key]
        }
        Component.onCompleted: pull()
        Connections {
            target: field.viewModel
            ignoreUnknownSignals: true
            function onHostChanged() { if (field.key === "host") field.pull() }
            function onPortChanged() { if (field.key === "port") field.pull() }
            function onLoginChanged() { if (field.key === "login") field.pull() }
            function onPasswordChanged() { if (field.key === "password") field.pull() }
        }
    }

    onOpenedChanged: if (opened) typeBox.forceActiveFocus()
    Keys.onEscapePressed: cancel()
    Keys.onReturnPressed: if (canSave) save()
    Keys.onEnterPressed: if (canSave) save()

    Rectangle {
        anchors.fill: parent
        color: Gui.Theme.palette.lightGrayBaseColor
        radius: 2
    }

    Loader {
        id: headerLoader
        width: parent.width
        height: 40
        sourceComponent: root.header
    }
    Rectangle {
        anchors.top: headerLoader.bottom
        width: parent.width
        height: 1
        color: Gui.Theme.palette.borderColor
        visible: root.opened
    }

    Item {
        id: body
        anchors.top: headerLoader.bottom
        width: parent.width
        height: root.opened ? root.height - 40 : 0
        // Closed, the form takes no focus and is not reached by Tab.
        enabled: root.opened
        clip: true
        Behavior on height { NumberAnimation { duration: 100 } }
        MouseArea { anchors.fill: parent; onClicked: root.forceActiveFocus() }

        Column {
            id: form
            y: 24
            width: parent.width
            spacing: 12

            FieldRow {
                label: qsTr("Proxy Type")
                NeskoGui.ComboBox {
                    id: typeBox
                    objectName: "proxyTypeBox"
                    Layout.preferredWidth: 258
                    Layout.preferredHeight: 40
                    model: root.viewModel ? root.viewModel.proxyTypeList.list : null
                    variantList: root.viewModel ? root.viewModel.proxyTypeList.variantList : null
                    currentIndex: root.viewModel ? root.viewModel.proxyTypeList.index : -1
                    Accessible.name: qsTr("Proxy Type") + ": " + displayText
                    onCurrentIndexChanged: {
                        if (root.viewModel && currentIndex >= 0 && root.viewModel.proxyTypeList.index !== currentIndex)
                            root.viewModel.proxyTypeList.index = currentIndex
                    }
                }
            }

            FieldRow {
                label: qsTr("Host")
                ProxyField {
                    id: hostField
                    objectName: "proxyHostField"
                    key: "host"
                    viewModel: root.viewModel
                    onTextEdited: {
                        const cleaned = text.replace(/[^A-Za-z0-9.\-]+/g, "")
                        if (cleaned !== text)
                            text = cleaned
                    }
                }
            }
            FieldRow {
                label: qsTr("Port")
                ProxyField {
                    id: portField
                    objectName: "proxyPortField"
                    key: "port"
                    viewModel: root.viewModel
                    validator: IntValidator { bottom: 1; top: 99999 }
                }
            }
            FieldRow {
                label: qsTr("Login")
                ProxyField {
                    id: loginField
                    objectName: "proxyLoginField"
                    key: "login"
                    viewModel: root.viewModel
                }
            }
            FieldRow {
                label: qsTr("Password")
                ProxyField {
                    id: passwordField
                    objectName: "proxyPasswordField"
                    key: "password"
                    viewModel: root.viewModel
                    echoMode: TextInput.Password
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 12
                spacing: 12
                NeskoGui.SecondaryButton {
                    objectName: "proxyCancelButton"
                    width: 258
                    height: 40
                    text: qsTr("Cancel")
                    onClicked: root.cancel()
                }
                NeskoGui.PrimaryButton {
                    objectName: "proxySaveButton"
                    width: 258
                    height: 40
                    text: qsTr("Save")
                    enabled: root.canSave || root.canReset
                    onClicked: root.save()
                }
            }
        }
    }
}
