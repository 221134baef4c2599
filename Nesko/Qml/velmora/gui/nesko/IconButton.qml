// Nesko's round icon button: a version 1.1 icon button on a circle that lights up on hover and press.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.RoundButton {
    id: root
    property color color: "transparent"
    property alias iconSource: inner.iconSource
    property alias iconWidth: inner.iconWidth
    property alias iconHeight: inner.iconHeight
    property alias iconSourceWidth: inner.iconSourceWidth
    property alias iconSourceHeight: inner.iconSourceHeight
    property alias iconRotation: inner.iconRotation
    property alias cursorShape: inner.cursorShape
    property alias normalColor: inner.normalColor
    property alias hoveredColor: inner.hoveredColor
    property alias pressedColor: inner.pressedColor
    property alias propagateComposedEvents: inner.propagateComposedEvents
    property alias tooltipText: inner.tooltipText
    property alias tooltipAlign: inner.tooltipAlign
    property alias tooltipVAlign: inner.tooltipVAlign
    readonly property alias containsMouse: inner.containsMouse
    readonly property alias containsPress: inner.containsPress
    property bool backgroundVisible: true
    property color backgroundHoveredColor: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.mediumGrayBaseColorWithAlpha
                                                                        : Gui.Theme.palette.listHoveredColor
    property color backgroundPressedColor: Gui.Theme.palette.listPressedColor
    readonly property real heightMargin: (implicitHeight - inner.height) / 2
    readonly property real widthMargin: (implicitWidth - inner.width) / 2

    function __even(value) { return 2 * Math.round(value / 2) }
    implicitWidth: __even(inner.width * 1.4)
    implicitHeight: __even(inner.height * 1.4)
    radius: implicitHeight / 2
    padding: 0

    background: Rectangle {
        id: background
        radius: root.radius
        color: root.color
    }

    contentItem: Item {
        Gui.IconButton {
            id: inner
            anchors.centerIn: parent
            enabled: root.enabled
            normalColor: Gui.Theme.palette.textColor
            onClicked: root.clicked()
        }
    }

    states: [
        State {
            name: "PressedState"; when: root.containsPress && root.backgroundVisible
            PropertyChanges { target: background; color: root.backgroundPressedColor }
        },
        State {
            name: "HoveredState"; when: (root.containsMouse || root.visualFocus) && root.backgroundVisible
            PropertyChanges { target: background; color: root.backgroundHoveredColor }
        }
    ]
}
