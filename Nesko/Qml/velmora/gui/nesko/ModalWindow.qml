// The frame of in-window dialogs: a header with back button, title and close button over a body,
// on a frosted, rounded background. Controls inside use the window's own tooltip.
import QtQuick
import QtQuick.Controls as C
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

FocusScope {
    id: root
    property string title: ""
    property alias titleTextFormat: titleLabel.textFormat
    property C.Action headerAction: null
    property int headerLeftMargin: 24
    property int headerRightMargin: 24
    property int headerTopMargin: 0
    readonly property int headerHeight: 60
    readonly property alias leftButton: backButton
    readonly property url defaultLeftButtonIconSource: "qrc:/image/arrow-left.png"
    property url leftButtonIconSource: defaultLeftButtonIconSource
    property bool leftButtonVisible: false
    property bool leftButtonEnabled: true
    property C.Action leftButtonAction: C.Action {
        enabled: backButton.visible
        onTriggered: root.backRequested()
    }
    property bool closable: true
    property color closeButtonHoveredColor: Gui.Theme.palette.textColor
    property color closeButtonPressedColor: Gui.Theme.palette.textColor
    default property alias content: body.data
    property bool contentClip: true
    property bool shadowEnabled: true
    property color backgroundColor: Gui.Theme.palette.lightBaseColor
    property real backgroundOpacity: 1
    property color borderColor: Gui.Theme.palette.borderColor
    property int borderWidth: 0
    property int radius: 4
    property Item blurSourceItem: null
    property rect blurSourceRect
    property int blurRadius: 50
    property string accessibleName: ""
    property bool focusOnTab: false
    readonly property alias windowTooltip: tooltip
    signal closeRequested()
    signal backRequested()
    signal keyboardKeyPressed(var event)

    implicitWidth: 852
    implicitHeight: 520
    Accessible.role: Accessible.PopupMenu
    Accessible.name: " "

    C.Action {
        id: closeAction
        enabled: root.visible
        shortcut: StandardKey.Close
        onTriggered: root.closeRequested()
    }

    Gui.Frost {
        id: frost
        anchors.fill: parent
        visible: root.blurSourceItem !== null
        sourceItem: root.blurSourceItem
        sourceRect: root.blurSourceRect
        radius: root.blurRadius
        cornerRadius: root.radius
    }

    Rectangle {
        id: background
        anchors.fill: parent
        color: root.backgroundColor
        opacity: root.backgroundOpacity
        radius: root.radius
        border.color: root.borderColor
        border.width: root.borderWidth
        Gui.Shadow {
            z: -1
            anchors.fill: parent
            visible: root.shadowEnabled
            cornerRadius: parent.radius
            color: Qt.rgba(0, 0, 0, 0.1)
            verticalOffset: 2
            radius: 6
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        preventStealing: true
        onClicked: root.forceActiveFocus()
    }

    Item {
        id: wrapper
        anchors.fill: parent
        activeFocusOnTab: root.focusOnTab
        Accessible.role: Accessible.Dialog
        Accessible.name: root.accessibleName
        Keys.onPressed: function(event) { root.keyboardKeyPressed(event) }

        Item {
            id: header
            x: root.headerLeftMargin
            y: root.headerTopMargin
            width: parent.width - root.headerLeftMargin - root.headerRightMargin
            height: root.headerHeight

            NeskoGui.IconButton {
                id: backButton
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.leftButtonVisible
                enabled: root.leftButtonEnabled
                iconSource: root.leftButtonIconSource
                tooltipText: qsTr("Back")
                Accessible.name: qsTr("Back")
                onClicked: root.leftButtonAction.trigger()
            }
            NeskoGui.Label {
                id: titleLabel
                anchors.verticalCenter: parent.verticalCenter
                x: backButton.visible ? backButton.width + 8 : 0
                width: (closeButton.visible ? closeButton.x - 8 : parent.width) - x
                text: root.title
                font.pixelSize: Gui.Theme.textMetrics.h1PixelSize
                font.letterSpacing: 0.7
                color: Gui.Theme.palette.textColor
                elide: Text.ElideRight
                MouseArea {
                    anchors.fill: parent
                    enabled: !!root.headerAction && root.headerAction.enabled
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: root.headerAction.trigger()
                }
            }
            NeskoGui.IconButton {
                id: closeButton
                objectName: "closeButton"
                anchors.verticalCenter: parent.verticalCenter
                x: parent.width - width + widthMargin
                visible: root.closable
                iconSource: "qrc:/image/cross.png"
                hoveredColor: root.closeButtonHoveredColor
                pressedColor: root.closeButtonPressedColor
                tooltipText: qsTr("Close")
                onClicked: closeAction.trigger()
            }
        }

        Item {
            id: body
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: root.contentClip
        }
    }

    NeskoGui.Tooltip {
        id: tooltip
        mapToApplicationWindow: false
    }
}
