// The settings page of the automatic optimisation: a preset and each format's quality.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import "." as Views

NeskoGui.FlickableContent {
    id: root
    required property var viewModel
    property int maxHeight: 0
    readonly property string title: qsTr("Auto Optimization", "Auto stays in all languages, at most 17 characters")
    readonly property url iconSource: "qrc:/image/filter.png"

    function __quality(name) { return viewModel ? viewModel[name] : 0 }
    function __write(name, value) {
        if (viewModel && viewModel[name] !== value)
            viewModel[name] = value
    }

    ColumnLayout {
        x: 24
        width: root.width - 48
        spacing: 40

        NeskoGui.Label {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: qsTr("These settings apply when you select \"Auto\" in the Optimization section of the toolbar. You can select one of the presets below or change the settings manually.")
            color: Gui.Theme.palette.textSecondaryColor
            wrapMode: Text.Wrap
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        }
        RowLayout {
            spacing: 40
            Repeater {
                model: root.viewModel ? root.viewModel.qualityPresetsListModel.variantList : []
                NeskoGui.RadioButton {
                    required property var modelData
                    required property int index
                    objectName: "presetRadio"
                    text: typeof modelData === "string" ? modelData : (modelData.label !== undefined ? modelData.label : String(modelData))
                    checked: root.viewModel && root.viewModel.qualityPresetsListModel.index === index
                    onCheckedChanged: {
                        if (checked && root.viewModel && root.viewModel.qualityPresetsListModel.index !== index)
                            root.viewModel.qualityPresetsListModel.index = index
                    }
                }
            }
        }

        Views.LosslessCompressionSettingsRow {
            id: jpegRow
            objectName: "jpegRow"
            Layout.fillWidth: true
            title: "JPEG"
            descriptionText: qsTr("Only lossy compression is available")
            quality: root.__quality("jpegQuality")
            onQualityChanged: root.__write("jpegQuality", quality)
            Binding on quality { value: root.__quality("jpegQuality") }
        }
        Views.LosslessCompressionSettingsRow {
            objectName: "pngRow"
            Layout.fillWidth: true
            title: "PNG"
            supportLossless: true
            lossy: !!root.viewModel && !root.viewModel.pngIsLossless
            quality: root.__quality("pngQuality")
            onQualityChanged: root.__write("pngQuality", quality)
            onSwitchClicked: root.__write("pngIsLossless", lossy)
            Binding on quality { value: root.__quality("pngQuality") }
        }
        Views.LosslessCompressionSettingsRow {
            objectName: "webpRow"
            Layout.fillWidth: true
            title: "WebP"
            supportLossless: true
            lossy: !!root.viewModel && !root.viewModel.webpIsLossless
            quality: root.__quality("webpQuality")
            onQualityChanged: root.__write("webpQuality", quality)
            onSwitchClicked: root.__write("webpIsLossless", lossy)
            Binding on quality { value: root.__quality("webpQuality") }
        }
        Views.LosslessCompressionSettingsRow {
            objectName: "heicRow"
            Layout.fillWidth: true
            title: "HEIC"
            supportLossless: true
            lossy: !!root.viewModel && !root.viewModel.heicIsLossless
            quality: root.__quality("heicQuality")
            onQualityChanged: root.__write("heicQuality", quality)
            onSwitchClicked: root.__write("heicIsLossless", lossy)
        }
        Views.LosslessCompressionSettingsRow {
            objectName: "pdfRow"
            Layout.fillWidth: true
            Layout.bottomMargin: 24
            title: "PDF"
            descriptionText: qsTr("Only lossy compression is available")
            quality: root.__quality("pdfQuality")
            onQualityChanged: root.__write("pdfQuality", quality)
            Binding on quality { value: root.__quality("pdfQuality") }
        }
    }
}
