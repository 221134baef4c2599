import QtQuick
import QtQuick.Window
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Window {
    id: window
    width: 640
    height: 760
    visible: true
    color: Gui.Theme.palette.windowColor
    title: Gui.Theme.palette.darkTheme ? "Dark" : "Light"

    QtObject {
        id: sizes
        property var list: ["Small", "Medium", "Large"]
        property var variantList: [{ label: "Small", description: "fast" }, { label: "Medium", description: "" },
                                   { label: "Large", description: "best" }]
        property int index: 1
    }
    QtObject {
        id: quality
        property var variantList: [{ label: "Low" }, { label: "Good" }, { label: "High" }, { label: "Best" }]
        property int index: 2
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 12
        radius: 4
        color: Gui.Theme.palette.lightBaseColor

        Column {
            x: 20
            y: 16
            width: parent.width - 40
            spacing: 14

            NeskoGui.Label {
                text: Gui.Theme.palette.darkTheme ? "Dark theme" : "Light theme"
                font.pixelSize: Gui.Theme.textMetrics.h1PixelSize
                lineHeight: Gui.Theme.textMetrics.h1LineHeight
            }
            Row {
                spacing: 10
                NeskoGui.PrimaryButton { text: "Compress" }
                NeskoGui.SecondaryButton { text: "Cancel" }
                NeskoGui.CriticalButton { text: "Delete" }
                NeskoGui.TransparentButton { text: "Details" }
                NeskoGui.PrimaryButton { text: "Disabled"; enabled: false }
            }
            Row {
                spacing: 16
                NeskoGui.IconButton { iconSource: "qrc:/image/settings.png" }
                NeskoGui.IconButton { iconSource: "qrc:/image/search.png" }
                NeskoGui.InfoIcon {}
                NeskoGui.LinkButton { text: "Open folder"; anchors.verticalCenter: parent.verticalCenter }
                NeskoGui.TextButton { text: "Show log"; anchors.verticalCenter: parent.verticalCenter }
                NeskoGui.NumberBadge { number: 12; anchors.verticalCenter: parent.verticalCenter }
                NeskoGui.NumberBadge { number: 4321; type: NeskoGui.NumberBadge.Secondary; anchors.verticalCenter: parent.verticalCenter }
                NeskoGui.CircleProgress { progress: 65; width: 28; height: 28; progressLineColor: Gui.Theme.palette.primaryColor }
            }
            NeskoGui.TextField { width: parent.width; placeholderText: "Output folder" }
            Row {
                spacing: 10
                NeskoGui.TextField { width: 170; echoMode: TextInput.Password; text: "secret" }
                NeskoGui.TextField { width: 170; text: "not a number"; contentState: Gui.TextFieldStates.ErrorState }
                NeskoGui.DateTextField { width: 180; text: "24.12.2026" }
            }
            NeskoGui.SearchBox { width: parent.width; text: "holiday" }
            Row {
                spacing: 16
                NeskoGui.ComboBox { width: 200; model: ["JPEG", "PNG", "WebP"] }
                NeskoGui.ComboBoxWithMenu { width: 200; height: 24; title: "Size"; currentValue: "Medium"; model: sizes; anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                spacing: 24
                NeskoGui.Switch { checked: true; anchors.verticalCenter: parent.verticalCenter }
                NeskoGui.Switch { anchors.verticalCenter: parent.verticalCenter }
                NeskoGui.Checkbox { checked: true }
                NeskoGui.Checkbox {}
                NeskoGui.Checkbox { tristate: true; checkState: Qt.PartiallyChecked }
                NeskoGui.TitledSwitch { width: 260; title: "Keep metadata"; checked: true }
            }
            NeskoGui.TitledRadioButtonGroup { width: parent.width; title: "Image size"; listModel: sizes }
            NeskoGui.Slider { width: parent.width; from: 0; to: 100; value: 40 }
            NeskoGui.ListSlider { width: parent.width; sliderModel: quality }
        }
    }
}
