// The banner panel at the bottom of the main window: a banner picture and a close button.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui

Rectangle {
    id: root
    property int textMargins: 12
    property int bannerMargins: 8
    property bool hidden: false
    property bool loaded: false
    readonly property alias content: row
    signal advertisementClosed()
    signal advertisementClicked()

    // The click address and the text are kept by the advertisement receiver; the panel shows the picture.
    function show(url, text, bannerId) {
        banner.source = bannerId
        loaded = true
    }
    function close() {
        loaded = false
        advertisementClosed()
    }

    radius: 2
    color: Gui.Theme.palette.popupBackgroundColor
    visible: !hidden && loaded
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Gui.Shadow { z: -1; anchors.fill: parent; cornerRadius: parent.radius; color: Qt.rgba(0, 0, 0, 0.1); radius: 5 }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: root.forceActiveFocus()
    }

    // The panel's content is clipped to it; its shadow is not.
    RowLayout {
        id: row
        anchors.fill: parent
        clip: true
        spacing: 0
        Image {
            id: banner
            objectName: "bannerImage"
            Layout.margins: root.bannerMargins
            Layout.fillHeight: true
            Layout.preferredWidth: sourceSize.width
            Layout.preferredHeight: sourceSize.height
            fillMode: Image.PreserveAspectFit
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.advertisementClicked()
            }
        }
    }

    Rectangle {
        objectName: "advertisementCloseButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        width: 24
        height: 24
        radius: 12
        color: Qt.rgba(Gui.Theme.palette.textColor.r, Gui.Theme.palette.textColor.g, Gui.Theme.palette.textColor.b, 0.4)
        Gui.ColoredImage {
            anchors.centerIn: parent
            source: "qrc:/image/cross.png"
            color: Gui.Theme.palette.lightBaseColor
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: root.close()
        }
    }
}
