// A search field with a magnifier, a loading spinner and a clear button.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Gui.TextField {
    id: root
    property color backgroundColor: Gui.Theme.palette.lightGrayBaseColor
    property bool iconVisible: true
    property bool stateHandlerVisible: true
    signal cleared()

    implicitWidth: 532
    implicitHeight: 40
    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    placeholderPixelSize: Gui.Theme.textMetrics.h2PixelSize
    verticalAlignment: TextInput.AlignVCenter
    leftPadding: searchIcon.width + 10 + 8
    rightPadding: stateHandlerVisible && stateHandler.visible ? 2 * 14 + stateHandler.width : 14
    topPadding: 0
    bottomPadding: 0
    menu: NeskoGui.TextFieldMenu { textField: root }

    background: Rectangle {
        id: backgroundRect
        radius: 2
        color: root.backgroundColor
        border.width: 1
        border.color: Gui.Theme.palette.borderColor
        Gui.ColoredImage {
            id: searchIcon
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: root.iconVisible
            source: "qrc:/image/search.png"
            color: Gui.Theme.palette.textColor
        }
    }

    // The spinner and the clear button lie above the text input, so that their clicks reach them.
    NeskoGui.StateHandler {
        id: stateHandler
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        visible: root.stateHandlerVisible && root.contentState === Gui.TextFieldStates.LoadingState
        contentState: visible ? NeskoGui.StateHandler.LoadingState : NeskoGui.StateHandler.DefaultState
    }
    NeskoGui.IconButton {
        id: clearButton
        objectName: "clearButton"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        visible: root.text.length > 0 && !stateHandler.visible
        iconSource: "qrc:/image/cross.png"
        normalColor: Gui.Theme.palette.textColor
        tooltipText: qsTr("Clear")
        onClicked: {
            root.clear()
            root.cleared()
        }
    }

    states: [
        State { name: "DisabledState"; when: !root.enabled
            PropertyChanges { target: backgroundRect; color: Gui.Theme.palette.disabledColor } },
        State { name: "ErrorState"; when: root.contentState === Gui.TextFieldStates.ErrorState
            PropertyChanges { target: backgroundRect; border.color: Gui.Theme.palette.errorColor; color: "transparent" } },
        State { name: "LoadingState"; when: root.contentState === Gui.TextFieldStates.LoadingState },
        State { name: "FocusState"; when: root.activeFocus
            PropertyChanges { target: root; placeholderTextOpacity: Gui.Theme.palette.disabledOpacity } }
    ]
}
