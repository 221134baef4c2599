// Stands in for the main view model and the settings and toolbar options it publishes.
import QtQuick

QtObject {
    id: root
    property int itemsCount: 0
    property int compressCount: 0
    property ListModel mediaItems: ListModel {}
    property QtObject clearItemsAction: QtObject { property bool enabled: root.itemsCount > 0 }
    property var added: []
    property int pasted: 0
    function addItems(paths, source) { added = added.concat([source]) }
    function addItemsFromUrls(urls, source) { added = added.concat([source + ":" + urls.length]) }
    function pasteFromClipboard() { pasted += 1 }
    function clearItems(deleteFiles) {}

    property QtObject settingsViewModel: QtObject {
        property string path: "/home/user/Pictures/Compressed"
        property QtObject qualityPresetsListModel: QtObject {
            property var list: ["Soft", "Medium", "Hard", "Manual"]
            property var variantList: ["Soft", "Medium", "Hard", "Manual"]
            property int index: 1
        }
        property real jpegQuality: 80
        property real pngQuality: 70
        property real webpQuality: 75
        property real heicQuality: 60
        property real pdfQuality: 65
        property bool pngIsLossless: false
        property bool webpIsLossless: false
        property bool heicIsLossless: true
        property bool betaAccessEnabled: false
        property QtObject softwareUpdateManager: QtObject { property bool autoUpdateEnabled: true }
    }
    property QtObject advancedCompressingSettings: QtObject {
        property QtObject extensionTypeList: QtObject {
            property var list: ["Same as Input", "JPEG", "PNG", "WebP", "HEIC", "PDF"]
            property int index: 0
            property string value: list[index]
        }
        property QtObject optimizationList: QtObject {
            property var list: ["Auto", "Lossless", "File Size"]
            property int index: 0
            property string value: list[index]
        }
        property QtObject unitList: QtObject {
            property var list: ["%", "KB", "MB"]
            property int index: 0
            property string value: list[index]
        }
        property var disabledOptimizationIndexes: []
        readonly property bool fileSizeOptimizationEnabled: optimizationList.index === 2
        readonly property bool autoOptimizationEnabled: optimizationList.index === 0
        readonly property bool sizeInPercentage: unitList.index === 0
        readonly property bool sizeInBytes: unitList.index !== 0
        property real fileSize: 1
        property int fileSizePercent: 50
    }
}
