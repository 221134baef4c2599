// The proxy page: a header line with the proxy's switch and address that opens the proxy form.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.view.nesko 1.0 as Views

Item {
    id: root
    property var viewModel: null
    property int horizontalMargins: 24
    readonly property var proxy: viewModel ? viewModel.proxy : null
    readonly property alias formOpened: setup.opened

    function openForm() { setup.opened = true }
    function closeForm() {
        setup.opened = false
        headerSwitchSync()
    }
    function cancel() {
        if (!setup.opened || !proxy)
            return
        closeForm()
        const model = proxy
        Qt.callLater(function() { model.resetSetup() })
    }
    function save() {
        if (!setup.opened || !proxy)
            return
        closeForm()
        proxy.setup()
    }
    function reset() {
        if (proxy)
            proxy.resetProxyValues()
    }
    signal headerSwitchSync()

    implicitWidth: setup.implicitWidth + 2 * horizontalMargins
    implicitHeight: setup.implicitHeight + 24 + 26

    Connections {
        target: root.proxy
        ignoreUnknownSignals: true
        function onProxyEnabledChanged() { root.headerSwitchSync() }
    }

    Views.SetupProxy {
        id: setup
        objectName: "setupProxy"
        x: root.horizontalMargins
        y: 24
        width: root.width - 2 * root.horizontalMargins
        viewModel: root.proxy ? root.proxy.setupProxyViewModel : null
        opened: false
        onCancelRequested: root.cancel()
        onSaveRequested: root.save()
        onResetRequested: root.reset()

        header: MouseArea {
            id: headerArea
            objectName: "proxyHeader"
            readonly property bool active: !!root.proxy && root.proxy.enabled && !setup.opened
            hoverEnabled: active
            cursorShape: active ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: if (active) root.openForm()

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 0
                NeskoGui.Label {
                    text: qsTr("Enable Proxy")
                    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                    color: Gui.Theme.palette.textColor
                }
                Item { Layout.fillWidth: true; Layout.preferredHeight: 1 }
                NeskoGui.LinkButton {
                    id: editLink
                    objectName: "proxyEditLink"
                    visible: headerArea.containsMouse && headerArea.active
                    text: qsTr("Edit")
                    color: Gui.Theme.palette.primaryColor
                    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                    onClicked: root.openForm()
                }
                NeskoGui.Label {
                    id: address
                    objectName: "proxyAddress"
                    Layout.maximumWidth: 200
                    visible: !editLink.visible && !!root.proxy && root.proxy.proxyDefined
                    text: root.proxy ? root.proxy.host + ":" + root.proxy.port : ""
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                    color: root.proxy && root.proxy.enabled ? Gui.Theme.palette.primaryColor
                                                            : Gui.Theme.palette.textSecondaryColor
                }
                Rectangle {
                    Layout.leftMargin: 8
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 16
                    color: Gui.Theme.palette.borderColor
                    visible: editLink.visible || address.visible
                }
                NeskoGui.Switch {
                    id: proxySwitch
                    objectName: "proxySwitch"
                    Layout.leftMargin: 10
                    checked: !!root.proxy && root.proxy.enabled
                    Accessible.name: qsTr("Enable Proxy")
                    onToggled: {
                        if (!root.proxy)
                            return
                        if (root.proxy.proxyDefined)
                            root.proxy.enabled = checked
                        else if (checked)
                            root.openForm()
                        else
                            root.closeForm()
                    }
                    Connections {
                        target: root
                        function onHeaderSwitchSync() { proxySwitch.checked = !!root.proxy && root.proxy.enabled }
                    }
                }
            }
        }
    }
}
