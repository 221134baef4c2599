// The toolbar's compression options: output format, optimisation, target size and unit, and the
// button to the automatic optimisation settings.
import QtQuick
import QtQuick.Layouts
import velmora.base 1.0 as Base
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

RowLayout {
    id: root
    required property var viewModel
    readonly property var options: viewModel ? viewModel.advancedCompressingSettings : null
    signal parametersRequested()

    spacing: 0

    component SizeField: NeskoGui.TextField {
        Layout.leftMargin: 14
        Layout.maximumWidth: 110
        Layout.preferredWidth: 110
        backgroundColor: Gui.Theme.palette.grayBaseColor
        hoveredColor: Gui.Theme.palette.grayBaseColor
        borderWidth: 0
        rightPadding: 12
    }

    NeskoGui.ComboBoxWithMenu {
        objectName: "formatBox"
        Layout.leftMargin: 14
        title: qsTr("Format", "codec setting")
        model: root.options ? root.options.extensionTypeList : null
        currentValue: root.options ? root.options.extensionTypeList.value : ""
    }
    NeskoGui.ComboBoxWithMenu {
        objectName: "optimizationBox"
        Layout.leftMargin: 14
        title: qsTr("Optimization")
        model: root.options ? root.options.optimizationList : null
        currentValue: root.options ? root.options.optimizationList.value : ""
        disabledDelegates: root.options ? root.options.disabledOptimizationIndexes : []
    }
    SizeField {
        id: bytesField
        objectName: "sizeInBytesField"
        visible: !!root.options && root.options.sizeInBytes && root.options.fileSizeOptimizationEnabled
        placeholderText: qsTr("Size in")
        maximumLength: 4
        onTextEdited: {
            const cleaned = text.replace(/[^0-9.]/g, "")
            if (cleaned !== text)
                text = cleaned
        }
        onEditingFinished: if (root.options) root.options.fileSize = parseFloat(text)
        Binding on text {
            when: !!root.options && !bytesField.activeFocus
            value: root.options ? "" + root.options.fileSize : ""
        }
    }
    SizeField {
        id: percentField
        objectName: "sizeInPercentField"
        visible: !!root.options && root.options.sizeInPercentage && root.options.fileSizeOptimizationEnabled
        maximumLength: 3
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        onEditingFinished: {
            // An empty field stores 0, the integer value of an empty text.
            const value = parseInt(text)
            if (root.options)
                root.options.fileSizePercent = Math.min(isNaN(value) ? 0 : value, 100)
        }
        Binding on text {
            when: !!root.options && !percentField.activeFocus
            value: root.options ? "" + root.options.fileSizePercent : ""
        }
    }
    NeskoGui.ComboBoxWithMenu {
        objectName: "unitBox"
        Layout.leftMargin: 14
        visible: !!root.options && root.options.fileSizeOptimizationEnabled
        model: root.options ? root.options.unitList : null
        currentValue: root.options ? root.options.unitList.value : ""
    }
    NeskoGui.SecondaryButton {
        objectName: "parametersButton"
        Layout.leftMargin: 14
        visible: !!root.options && root.options.autoOptimizationEnabled
        text: qsTr("Parameters")
        iconSource: "qrc:/image/filter.png"
        backgroundColor: "transparent"
        onClicked: Qt.callLater(root.parametersRequested)
    }
}
