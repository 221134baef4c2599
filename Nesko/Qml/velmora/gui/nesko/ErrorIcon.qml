// An error or depth-limit icon that opens the shared info popup while hovered.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletons

Loader {
    id: root
    enum ErrorIconStates { ErrorState, DepthLimitReachedState, NoneState }
    property string descriptionText: ""
    property var primaryAction: null
    property var secondaryAction: null
    property var flickablePopup: null
    property int errorState: ErrorIcon.ErrorState
    property color errorColor: Gui.Theme.palette.errorColor
    readonly property bool containsMouse: item ? item.containsMouse : false

    active: errorState !== ErrorIcon.NoneState
    visible: active

    function showErrorPopup() {
        if (descriptionText === "" || !item)
            return
        const popup = NeskoSingletons.InfoPopup
        popup.flickable = flickablePopup
        popup.updateInfo(descriptionText, primaryAction, secondaryAction)
        const anchorItem = item
        Qt.callLater(function() { popup.showSingleton(anchorItem) })
    }

    function positionChanged() {
        const popup = NeskoSingletons.InfoPopup
        if (popup.opened)
            Qt.callLater(function() { popup.updatePositionRequested() })
    }

    sourceComponent: NeskoGui.IconButton {
        readonly property bool error: root.errorState === ErrorIcon.ErrorState
        iconSource: error ? "qrc:/image/error.png" : "qrc:/image/vector-arrow.png"
        normalColor: error ? root.errorColor : Gui.Theme.palette.textColor
        hoveredColor: normalColor
        pressedColor: normalColor
        onContainsMouseChanged: {
            const popup = NeskoSingletons.InfoPopup
            if (containsMouse && !popup.opened)
                Qt.callLater(root.showErrorPopup)
            else if (!containsMouse && popup.opened && !popup.hasActions)
                Qt.callLater(function() { popup.close() })
        }
    }
}
