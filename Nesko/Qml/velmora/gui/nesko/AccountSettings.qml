// A settings page for an online account: the service, the sign-in state with its button, and a
// grid of what the account offers.
import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import velmora.base 1.0 as Base
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.FlickableContent {
    id: root
    required property var viewModel
    required property string avatarUrl
    required property int loginState
    default property alias content: column.data
    property string serviceName: ""
    property string commonText: ""
    property string additionalText: ""
    property var iconRepeaterModel: []
    property C.Action learnMoreAction: null
    property string learnMoreTooltipText: ""
    property bool learnMoreVisible: false
    readonly property string title: qsTr("Authorization")
    readonly property url iconSource: "qrc:/image/account-preferences.png"
    // The shell's sign-in states.
    readonly property bool __loggedIn: loginState === 0
    readonly property bool __loading: loginState === 2
    signal loginRequested()
    signal logoutRequested()

    ColumnLayout {
        id: column
        x: 24
        width: root.width - 48
        spacing: 0

        NeskoGui.Label {
            Layout.topMargin: 14
            text: root.serviceName
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        }
        RowLayout {
            Layout.topMargin: 8
            Layout.bottomMargin: 24
            spacing: 0
            Item {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                Layout.alignment: Qt.AlignTop
                visible: root.__loggedIn
                Gui.RoundedClip {
                    anchors.fill: parent
                    radius: width / 2
                    Image {
                        id: avatar
                        anchors.fill: parent
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        source: root.avatarUrl !== "" ? root.avatarUrl : "qrc:/image/user-placeholder.png"
                    }
                }
            }
            ColumnLayout {
                Layout.leftMargin: root.__loggedIn ? 10 : 0
                Layout.maximumWidth: root.__loggedIn ? 324 : 364
                spacing: 24
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: commonLabel.implicitHeight
                    NeskoGui.Label {
                        id: commonLabel
                        width: parent.width
                        text: root.commonText
                        font.pixelSize: Gui.Theme.textMetrics.h3PixelSize
                        color: Gui.Theme.palette.textSecondaryColor
                        wrapMode: Text.Wrap
                        activeFocusOnTab: true
                        Accessible.name: root.serviceName + ". " + text
                        onWidthChanged: Qt.callLater(learnMore.place)
                        onTextChanged: Qt.callLater(learnMore.place)
                    }
                    NeskoGui.LinkButton {
                        id: learnMore
                        visible: root.learnMoreVisible
                        text: qsTr("Learn More")
                        font.pixelSize: Gui.Theme.textMetrics.h3PixelSize
                        action: root.learnMoreAction
                        tooltipText: root.learnMoreTooltipText
                        function place() {
                            const end = Base.Graphics.findEndOfWrappedText(commonLabel)
                            x = end.x + 2
                            y = end.y - 5
                        }
                    }
                }
                NeskoGui.Label {
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: root.additionalText
                    font.pixelSize: Gui.Theme.textMetrics.h3PixelSize
                    color: Gui.Theme.palette.textSecondaryColor
                    wrapMode: Text.Wrap
                }
            }
            Item {
                Layout.leftMargin: 10
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: root.__loggedIn ? 10 : 5
                implicitWidth: signIn.implicitWidth
                implicitHeight: signIn.implicitHeight
                NeskoGui.PrimaryButton {
                    id: signIn
                    objectName: "accountLoginButton"
                    visible: !root.__loggedIn
                    width: 173
                    height: 40
                    enabled: !root.__loading
                    text: root.__loading ? qsTr("Logging in") + "..." : qsTr("Log In")
                    onClicked: root.loginRequested()
                }
                NeskoGui.LinkButton {
                    objectName: "accountLogoutButton"
                    visible: root.__loggedIn
                    height: 20
                    iconSource: "qrc:/image/logout-wide.png"
                    text: qsTr("Log Out")
                    onClicked: root.logoutRequested()
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            Layout.bottomMargin: 24
            color: Gui.Theme.palette.borderColor
        }
        GridLayout {
            columns: 3
            rowSpacing: 24
            columnSpacing: 18
            Repeater {
                model: root.iconRepeaterModel
                ColumnLayout {
                    required property var modelData
                    Layout.preferredWidth: 172
                    Layout.preferredHeight: 72
                    spacing: 12
                    Gui.ColoredImage {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        source: modelData.iconSource
                        color: Gui.Theme.palette.textColor
                    }
                    NeskoGui.Label {
                        Layout.fillWidth: true
                        text: modelData.description
                        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
