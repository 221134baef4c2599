// The general settings page: output folder, language, automatic updates and beta versions.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.mvvm 1.0 as Mvvm
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletones
import velmora.view.nesko 1.0 as NeskoView

NeskoGui.FlickableContent {
    id: root
    required property var viewModel
    property alias changeFolderAvailable: folderField.enabled
    property int maxHeight: 0
    readonly property string title: qsTr("General")
    readonly property url iconSource: "qrc:/image/preferences.png"
    signal saveOutputFolderRequested()
    signal closeRequested()

    function __setPath(path) {
        if (viewModel && path !== "" && viewModel.path !== path)
            viewModel.path = path
    }

    Connections {
        target: Gui.Translator
        ignoreUnknownSignals: true
        function onLanguageChanged() {
            const dialog = NeskoSingletones.MessageDialog
            dialog.title = qsTr("Language will be changed after the application relaunch.")
            dialog.text = qsTr("Please quit and open the application again.")
            dialog.iconType = NeskoSingletones.MessageDialog.InfoIcon
            dialog.buttons = [
                { text: qsTr("Quit Now"), type: Gui.MessageDialog.AcceptButton, callback: function() { Mvvm.Dialog.quitApplication() } },
                { text: qsTr("Close"), type: Gui.MessageDialog.RejectButton }
            ]
            dialog.openDialog()
        }
    }

    Rectangle {
        width: root.width
        height: 1
        color: Gui.Theme.palette.borderColor
    }

    ColumnLayout {
        x: 24
        width: root.width - 48
        spacing: 0

        NeskoGui.TextFieldButton {
            id: folderField
            objectName: "outputFolderField"
            Layout.topMargin: 30
            Layout.fillWidth: true
            title: qsTr("Output Folder")
            readOnly: true
            text: root.viewModel ? root.viewModel.path : ""
            buttonText: qsTr("Browse")
            onButtonClicked: {
                const chosen = Mvvm.Dialog.showDirectoryDialog(root.viewModel ? root.viewModel.path : "", qsTr("Save To"))
                if (chosen && chosen !== "") {
                    text = chosen
                    root.__setPath(chosen)
                }
            }
            onEditingFinished: root.__setPath(text)
        }
        NeskoGui.TitledComboBox {
            objectName: "languageBox"
            Layout.topMargin: 30
            Layout.preferredWidth: 268
            title: qsTr("Language")
            listModel: Gui.Translator ? Gui.Translator.languageList : null
        }
        Rectangle {
            Layout.topMargin: 24
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Gui.Theme.palette.borderColor
        }
        ColumnLayout {
            Layout.topMargin: 26
            Layout.bottomMargin: 26
            Layout.fillWidth: true
            spacing: 20
            NeskoView.AutoUpdateSwitch {
                Layout.fillWidth: true
                softwareUpdateManager: root.viewModel ? root.viewModel.softwareUpdateManager : null
            }
            NeskoGui.TitledSwitch {
                objectName: "betaSwitch"
                Layout.fillWidth: true
                title: qsTr("Install Beta versions")
                checked: !!root.viewModel && root.viewModel.betaAccessEnabled
                onCheckedChanged: {
                    if (root.viewModel && root.viewModel.betaAccessEnabled !== checked)
                        root.viewModel.betaAccessEnabled = checked
                }
                descriptionItem: Component {
                    NeskoGui.Label {
                        width: 420
                        text: qsTr("Beta versions may be less stable than official ones, though provide access to using new features before their initial release. Please report bugs and other issues, your feedback helps improving the application.")
                        color: Gui.Theme.palette.textSecondaryColor
                        wrapMode: Text.Wrap
                        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                    }
                }
            }
        }
    }
}
