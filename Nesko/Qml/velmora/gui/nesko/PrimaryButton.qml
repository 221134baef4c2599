// The filled button and the base of its variants.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

T.Button {
    id: root
    property url iconSource
    property real iconRotation: 0
    property alias radius: background.radius
    property alias contentLayoutDirection: row.layoutDirection
    property alias elide: label.elide
    property alias textFormat: label.textFormat
    property color backgroundColor: Gui.Theme.palette.primaryColor
    property color borderColor: backgroundColor
    property int borderWidth: 0
    property color textColor: Gui.Theme.palette.primaryTextColor
    property color textDisabledColor: Gui.Theme.palette.primaryTextDisabledColor
    property color buttonPressedColor: Gui.Theme.palette.buttonPressedColor
    property color buttonHoveredColor: Gui.Theme.palette.buttonHoveredColor
    property real textDisabledOpacity: Gui.Theme.palette.disabledLightOpacity
    property real textPressedOpacity: 1
    property bool clickable: true
    property real iconOpacity: 1
    property int iconAlignment: Qt.AlignLeft
    property bool shadowEnabled: false
    property string tooltipText: ""
    property int tooltipAlign: Qt.AlignRight
    property color __contentColor: textColor
    property real __contentOpacity: 1

    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    leftPadding: 12
    rightPadding: 12
    // From the parts' own sizes: the label's width is capped by the button's, which follows this.
    implicitWidth: (leftIcon.visible ? leftIcon.implicitWidth : 0) + (rightIcon.visible ? rightIcon.implicitWidth : 0)
                   + ((leftIcon.visible || rightIcon.visible) && text !== "" ? 4 : 0)
                   + (text !== "" ? Math.ceil(label.implicitWidth) : 0) + leftPadding + rightPadding
    implicitHeight: 40
    hoverEnabled: Qt.styleHints.useHoverEffects

    function __tooltip() { return typeof windowTooltip !== "undefined" ? windowTooltip : null }
    onHoveredChanged: {
        const tooltip = __tooltip()
        if (!tooltip)
            return
        if (hovered && tooltipText !== "")
            tooltip.showTooltip(tooltipText, root, tooltipAlign)
        else if (!hovered)
            tooltip.hideTooltip()
    }
    onPressed: { const tooltip = __tooltip(); if (tooltip) tooltip.hideTooltip() }
    onCanceled: { const tooltip = __tooltip(); if (tooltip) tooltip.hideTooltip() }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            readonly property bool hasText: root.text !== ""
            Gui.ColoredImage {
                id: leftIcon
                anchors.verticalCenter: parent.verticalCenter
                visible: root.iconAlignment === Qt.AlignLeft && status === Image.Ready
                source: root.iconAlignment === Qt.AlignLeft ? root.iconSource : ""
                color: root.__contentColor
                rotation: root.iconRotation
                opacity: root.iconOpacity * root.__contentOpacity
            }
            Item { width: leftIcon.visible && row.hasText ? 4 : 0; height: 1 }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                visible: row.hasText
                text: root.text
                font: root.font
                elide: Text.ElideRight
                color: root.__contentColor
                opacity: root.__contentOpacity
                width: Math.min(Math.ceil(implicitWidth), root.availableWidth
                                - (leftIcon.visible ? leftIcon.width + 4 : 0) - (rightIcon.visible ? rightIcon.width + 4 : 0))
            }
            Item { width: rightIcon.visible && row.hasText ? 4 : 0; height: 1 }
            Gui.ColoredImage {
                id: rightIcon
                anchors.verticalCenter: parent.verticalCenter
                visible: root.iconAlignment === Qt.AlignRight && status === Image.Ready
                source: root.iconAlignment === Qt.AlignRight ? root.iconSource : ""
                color: root.__contentColor
                rotation: root.iconRotation
                opacity: root.iconOpacity * root.__contentOpacity
            }
        }
        HoverHandler { cursorShape: root.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }

    background: Rectangle {
        id: background
        radius: 2
        color: root.backgroundColor
        border.color: root.borderColor
        border.width: root.borderWidth
        Gui.Shadow {
            z: -1
            anchors.fill: parent
            visible: root.shadowEnabled
            cornerRadius: parent.radius
            color: Qt.rgba(0, 0, 0, 0.15)
            verticalOffset: 7
            radius: 17.5
        }
    }

    states: [
        State {
            name: "DisabledState"; when: !root.enabled
            PropertyChanges { target: background; opacity: Gui.Theme.palette.disabledOpacity }
            PropertyChanges { target: root; __contentColor: root.textDisabledColor; __contentOpacity: root.textDisabledOpacity }
        },
        State {
            name: "PressedState"; when: root.clickable && root.pressed
            PropertyChanges { target: background; color: root.buttonPressedColor }
            PropertyChanges { target: root; __contentOpacity: root.textPressedOpacity }
        },
        State {
            name: "HoveredState"; when: root.clickable && (root.hovered || root.visualFocus)
            PropertyChanges { target: background; color: root.buttonHoveredColor }
        }
    ]
}
