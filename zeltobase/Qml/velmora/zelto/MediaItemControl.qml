// One media item's thumbnail with its state: a fade, a label, a spinner or a circular progress, and
// one button whose icon, tooltip and action follow the state.
import QtQuick
import QtQuick.Controls as C
import QtQuick.Shapes
import velmora.gui 1.0 as Gui

Item {
    id: root
    enum ItemState { PrepareState, BusyState, DownloadState, RestartState, ErrorState, PlayingState, PausedState,
                     IdleState, PrimaryState }

    property int itemState: MediaItemControl.ItemState.IdleState
    property alias thumbnail: thumbnailLoader.sourceComponent
    property url source
    property bool circular: false
    property string label: ""
    property real progress: 0
    property string errorText: ""
    required property C.Action cancelAction
    required property C.Action downloadAction
    required property C.Action restartAction
    required property C.Action pauseAction
    required property C.Action playAction
    width: 40
    height: 40

    readonly property C.Action currentAction: {
        switch (itemState) {
        case MediaItemControl.ItemState.PrepareState:
        case MediaItemControl.ItemState.BusyState: return cancelAction
        case MediaItemControl.ItemState.DownloadState: return downloadAction
        case MediaItemControl.ItemState.RestartState:
        case MediaItemControl.ItemState.ErrorState: return restartAction
        case MediaItemControl.ItemState.PlayingState: return pauseAction
        case MediaItemControl.ItemState.PausedState:
        case MediaItemControl.ItemState.IdleState:
        case MediaItemControl.ItemState.PrimaryState: return playAction
        }
        return null
    }

    Loader {
        id: thumbnailLoader
        anchors.fill: parent
        sourceComponent: MediaItemThumbnail {
            source: root.source
            circular: root.circular
            error: root.itemState === MediaItemControl.ItemState.ErrorState
            errorText: root.errorText
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.circular ? width / 2 : 4
        color: "black"
        opacity: hover.hovered || root.itemState === MediaItemControl.ItemState.BusyState ? 0.4 : 0
    }

    Text {
        anchors.centerIn: parent
        text: root.label
        color: "white"
        visible: root.label !== "" && !hover.hovered
    }

    C.BusyIndicator {
        anchors.fill: parent
        running: root.itemState === MediaItemControl.ItemState.PrepareState
        visible: running
    }

    Shape {
        anchors.fill: parent
        visible: root.itemState === MediaItemControl.ItemState.BusyState
        ShapePath {
            strokeColor: "white"
            strokeWidth: 2
            fillColor: "transparent"
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.width / 2 - 2
                radiusY: root.height / 2 - 2
                startAngle: -90
                sweepAngle: 360 * Math.max(0, Math.min(1, root.progress))
            }
        }
    }

    C.ToolButton {
        anchors.centerIn: parent
        visible: hover.hovered && root.currentAction !== null
        action: root.currentAction
        C.ToolTip.visible: hovered && !!root.currentAction && root.currentAction.text !== ""
        C.ToolTip.text: root.currentAction ? root.currentAction.text : ""
    }

    HoverHandler { id: hover }
}
