// Nesko text field: loading and error states, a state handler at the right edge, and the standard
// context menu. A password field shows bullets only.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Gui.TextField {
    id: root
    property bool stateHandlerVisible: false
    property alias stateHandlerWidth: stateHandler.width
    property alias stateHandlerHeight: stateHandler.height
    property alias backgroundColor: backgroundRect.color
    property int borderWidth: 1
    property color hoveredColor: Gui.Theme.palette.hoveredColor
    property color errorBackgroundColor: "transparent"

    implicitWidth: 400
    implicitHeight: 40
    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    placeholderPixelSize: Gui.Theme.textMetrics.h2PixelSize
    verticalAlignment: TextInput.AlignVCenter
    leftPadding: 12
    topPadding: 0
    bottomPadding: 0
    rightPadding: stateHandlerVisible && contentState === Gui.TextFieldStates.LoadingState ? stateHandler.width : 12
    hoverEnabled: true
    menu: NeskoGui.TextFieldMenu { textField: root }

    background: Rectangle {
        id: backgroundRect
        radius: 2
        color: root.hovered && !root.readOnly ? root.hoveredColor : Gui.Theme.palette.lightBaseColor
        border.width: root.borderWidth
        border.color: Gui.Theme.palette.borderColor
        NeskoGui.StateHandler {
            id: stateHandler
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            visible: root.stateHandlerVisible
            contentState: root.contentState === Gui.TextFieldStates.LoadingState
                          ? NeskoGui.StateHandler.LoadingState : NeskoGui.StateHandler.DefaultState
        }
    }

    states: [
        State { name: "DisabledState"; when: !root.enabled
            PropertyChanges { target: backgroundRect; color: Gui.Theme.palette.disabledColor } },
        State { name: "ErrorState"; when: root.contentState === Gui.TextFieldStates.ErrorState
            PropertyChanges { target: backgroundRect; border.color: Gui.Theme.palette.errorColor; color: root.errorBackgroundColor } },
        State { name: "LoadingState"; when: root.contentState === Gui.TextFieldStates.LoadingState },
        State { name: "FocusState"; when: !root.readOnly && root.activeFocus
            PropertyChanges { target: backgroundRect; color: root.hoveredColor }
            PropertyChanges { target: root; placeholderTextOpacity: Gui.Theme.palette.disabledOpacity } }
    ]
}
