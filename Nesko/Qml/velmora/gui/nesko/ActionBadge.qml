// A banner with a title, a text ending in a link, and a button.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    enum Type { Primary, Secondary, Critical }
    property int badgeType: ActionBadge.Primary
    property string title: ""
    property string description: ""
    property string linkText: ""
    property string buttonText: ""
    property url buttonIconSource
    property bool buttonVisible: true
    property var modalDialogItem: null
    property Item blurSource: null
    readonly property bool __secondary: badgeType === ActionBadge.Secondary
    readonly property bool __critical: badgeType === ActionBadge.Critical
    signal buttonClicked()
    signal linkActivated()

    implicitWidth: 904
    implicitHeight: row.implicitHeight + 16

    Gui.Frost {
        anchors.fill: parent
        visible: (root.__secondary || root.__critical) && root.blurSource !== null
        sourceItem: root.blurSource
        sourceRect: root.blurSource ? root.mapToItem(root.blurSource, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
        radius: 32
        cornerRadius: 4
    }
    Rectangle {
        objectName: "actionBadgeBackground"
        anchors.fill: parent
        radius: 4
        color: root.__secondary ? Gui.Theme.palette.whiteBaseColor : root.__critical ? Gui.Theme.palette.redColor
                                                                                     : Gui.Theme.palette.primaryColor
        opacity: root.__secondary ? 0.8 : root.__critical ? 0.7 : 1
        border.width: root.__secondary ? 1 : 0
        border.color: Gui.Theme.palette.borderColor
    }
    MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            NeskoGui.Label {
                Layout.fillWidth: true
                text: root.title
                elide: Text.ElideRight
                font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                color: root.__secondary ? Gui.Theme.palette.blackBaseColor : Gui.Theme.palette.whiteBaseColor
            }
            NeskoGui.Label {
                objectName: "actionBadgeText"
                Layout.fillWidth: true
                textFormat: Text.RichText
                text: root.description + " <a href='#'>" + root.linkText + "</a>"
                wrapMode: Text.Wrap
                font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                color: root.__secondary ? Gui.Theme.palette.secondaryBadgeDescriptionColor
                     : root.__critical ? Gui.Theme.palette.criticalBadgeDescriptionColor
                     : Gui.Theme.palette.primaryBadgeDescriptionColor
                linkColor: root.__secondary ? Gui.Theme.palette.primaryColor : Gui.Theme.palette.whiteBaseColor
                onLinkActivated: root.linkActivated()
            }
        }
        NeskoGui.PrimaryButton {
            objectName: "actionBadgeButton"
            Layout.minimumWidth: 126
            Layout.preferredHeight: 40
            Layout.alignment: Qt.AlignVCenter
            visible: root.buttonVisible
            text: root.buttonText
            iconSource: root.buttonIconSource
            backgroundColor: enabled ? "white" : Gui.Theme.palette.disabledColor
            textColor: "black"
            buttonHoveredColor: "white"
            buttonPressedColor: "white"
            textPressedOpacity: 0.6
            // Below the button's background, which a control keeps at z -1.
            Gui.Shadow {
                z: -2
                anchors.fill: parent
                visible: parent.enabled
                cornerRadius: 2
                color: Qt.rgba(0, 0, 0, parent.pressed ? 0.1 : 0.13)
                verticalOffset: parent.pressed ? 0.5 : 2
                radius: parent.pressed ? 1 : 4
            }
            onClicked: root.buttonClicked()
        }
    }

    Rectangle {
        id: cover
        anchors.fill: parent
        radius: border.width > 0 ? 3 : 4
        border.width: root.__secondary ? 1 : 0
        border.color: Gui.Theme.palette.borderColor
        color: Gui.Theme.palette.fadeLightColor
        opacity: 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        MouseArea { anchors.fill: parent; enabled: cover.visible; acceptedButtons: Qt.AllButtons }
    }
    Connections {
        target: root.modalDialogItem
        ignoreUnknownSignals: true
        function onAboutToShow() { cover.opacity = 0.6 }
        function onAboutToHide() { cover.opacity = 0 }
    }
}
