// Shows a spinner while its content state is loading.
import QtQuick
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    enum ContentStates { DefaultState, LoadingState }
    property int contentState: StateHandler.DefaultState
    width: 28
    height: 28
    NeskoGui.Spinner {
        anchors.fill: parent
        visible: parent.contentState === StateHandler.LoadingState
    }
}
