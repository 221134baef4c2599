// A compact account button: the avatar with the service's mark and a chip with the user's name or
// the sign-in action.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    required property string servicePrimaryImageSource
    required property string serviceSecondaryImageSource
    required property string username
    required property string avatarUrl
    required property int authState
    property bool readyForLogin: true
    // The shell's sign-in states.
    readonly property int __loggedIn: 0
    readonly property int __loggedOut: 1
    readonly property int __loading: 2
    readonly property bool __hovered: area.containsMouse
    readonly property bool __dark: Gui.Theme.palette.darkTheme
    property bool __avatarFailed: false
    readonly property string chipText: authState === __loading ? qsTr("Logging in") + "..."
                                     : authState === __loggedIn ? (__hovered ? qsTr("Log Out") : username)
                                     : qsTr("Log In")
    signal clicked()
    signal hoveredChanged(bool hovered)
    signal loginRequested()
    signal logoutRequested()

    function __click() {
        if (!enabled)
            return
        clicked()
        if (authState === __loggedIn)
            logoutRequested()
        else if (authState === __loggedOut)
            loginRequested()
    }

    enabled: authState !== __loading && readyForLogin
    implicitWidth: Math.max(48, chip.width)
    implicitHeight: column.implicitHeight
    onAvatarUrlChanged: __avatarFailed = false

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            Gui.RoundedClip {
                anchors.fill: parent
                radius: 10
                Image {
                    id: avatar
                    objectName: "authAvatar"
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    source: root.authState === root.__loggedIn && root.avatarUrl !== "" && !root.__avatarFailed
                            ? root.avatarUrl : root.servicePrimaryImageSource
                    onStatusChanged: if (status === Image.Error && source.toString() === root.avatarUrl) root.__avatarFailed = true
                }
            }
            Image {
                objectName: "authServiceMark"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                source: root.serviceSecondaryImageSource
                visible: root.authState === root.__loggedIn && root.avatarUrl !== "" && !root.__avatarFailed
            }
        }
        Item {
            id: chip
            anchors.horizontalCenter: parent.horizontalCenter
            width: chipLabel.implicitWidth + 24
            height: 28
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                visible: root.authState !== root.__loggedIn || root.__hovered
                color: root.__hovered ? Gui.Theme.palette.whiteBaseColorWithAlpha : Gui.Theme.palette.whiteBaseColor
                opacity: root.__dark ? (root.__hovered ? 0.05 : 0.1) : 1
            }
            Rectangle {
                anchors.centerIn: parent
                width: parent.width + 4
                height: parent.height + 4
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: Gui.Theme.palette.selectedDelimeterColor
                visible: chipLabel.activeFocus
            }
            NeskoGui.Label {
                id: chipLabel
                objectName: "authChipText"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, 200)
                text: root.chipText
                elide: Text.ElideRight
                font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                color: root.authState === root.__loading ? Gui.Theme.palette.disabledTextColor
                     : root.__dark ? "white" : "black"
                opacity: root.authState === root.__loading ? 1 : root.__dark ? 0.85 : 1
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: text
                Keys.onSpacePressed: root.__click()
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.__click()
        onContainsMouseChanged: root.hoveredChanged(containsMouse)
    }
}
