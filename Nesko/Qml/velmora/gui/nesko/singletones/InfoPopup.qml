// A small arrow popup with a text and up to two action buttons, pointing at an item.
pragma Singleton
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.Popup {
    id: root
    property string descriptionText: ""
    property var primaryAction: null
    property var secondaryAction: null
    property bool isOpened: false
    readonly property bool hasActions: !!primaryAction || !!secondaryAction

    function updateInfo(descriptionText, primaryAction, secondaryAction, closeOnScroll) {
        root.descriptionText = descriptionText
        root.primaryAction = primaryAction === undefined ? null : primaryAction
        root.secondaryAction = secondaryAction === undefined ? null : secondaryAction
        root.closeOnScroll = closeOnScroll === undefined ? true : closeOnScroll
    }

    function showSingleton(alignItem, align, xOffset, yOffset, animation, forceFocus) {
        isOpened = true
        showPopup(alignItem, align === undefined ? Qt.AlignBottom : align, xOffset || 0, yOffset || 0,
                  animation === undefined ? true : animation)
        if (forceFocus === undefined || forceFocus)
            infoContent.forceActiveFocus()
    }

    onClosed: {
        descriptionText = ""
        primaryAction = null
        secondaryAction = null
        isOpened = false
    }

    contentItem: FocusScope {
        id: infoContent
        readonly property real __widest: Math.max(textLabel.implicitWidth,
                                                  primaryButton.visible ? primaryButton.implicitWidth : 0,
                                                  secondaryButton.visible ? secondaryButton.implicitWidth : 0)
        implicitWidth: Math.min(260, __widest + 32)
        implicitHeight: column.implicitHeight + 40
        Behavior on implicitHeight { enabled: root.opened && root.opacity === 1; NumberAnimation { duration: 150 } }
        activeFocusOnTab: true
        Accessible.role: Qt.platform.os === "osx" ? Accessible.StaticText : Accessible.HelpBalloon
        Accessible.name: root.descriptionText
        Keys.onEscapePressed: root.close()

        Column {
            id: column
            x: 16
            y: 20
            width: parent.width - 32
            spacing: 8
            NeskoGui.Label {
                id: textLabel
                width: parent.width
                text: root.descriptionText
                wrapMode: Text.Wrap
                font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                color: Gui.Theme.palette.popupTextColor
            }
            NeskoGui.PrimaryButton {
                id: primaryButton
                width: parent.width
                visible: !!root.primaryAction
                text: root.primaryAction ? root.primaryAction.text : ""
                font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                onClicked: { const action = root.primaryAction; root.close(); action.trigger() }
            }
            NeskoGui.SecondaryButton {
                id: secondaryButton
                width: parent.width
                visible: !!root.secondaryAction
                text: root.secondaryAction ? root.secondaryAction.text : ""
                font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                onClicked: { const action = root.secondaryAction; root.close(); action.trigger() }
            }
        }
    }
}
