// One step of an onboarding: an animated picture over a description and two buttons.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Rectangle {
    id: root
    property url imageSource
    property string description: ""
    property string primaryButtonText: ""
    property string secondaryButtonText: ""
    property bool imagePlaying: false
    signal primaryClicked()
    signal secondaryClicked()

    implicitWidth: 611
    implicitHeight: Math.max(descriptionLabel.implicitHeight, primary.implicitHeight, secondary.implicitHeight) + 265 + 40
    color: Gui.Theme.palette.popupBackgroundColor

    AnimatedImage {
        id: picture
        objectName: "onboardingPicture"
        x: 16
        y: 16
        width: parent.width - 32
        height: 265
        fillMode: Image.PreserveAspectFit
        cache: false
        source: root.imageSource
        playing: root.imagePlaying && root.visible
        onPlayingChanged: if (!playing && frameCount > 0) currentFrame = 0
    }

    RowLayout {
        anchors.top: picture.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 8
        NeskoGui.Label {
            id: descriptionLabel
            Layout.maximumWidth: root.width * 2 / 3
            text: root.description
            color: Gui.Theme.palette.textSecondaryColor
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
            wrapMode: Text.Wrap
        }
        Item { Layout.fillWidth: true }
        NeskoGui.TransparentButton {
            id: secondary
            objectName: "onboardingSecondaryButton"
            Layout.minimumWidth: 100
            Layout.preferredHeight: 40
            visible: text !== ""
            text: root.secondaryButtonText
            onClicked: root.secondaryClicked()
        }
        NeskoGui.PrimaryButton {
            id: primary
            objectName: "onboardingPrimaryButton"
            Layout.minimumWidth: 100
            Layout.preferredHeight: 40
            visible: text !== ""
            text: root.primaryButtonText
            onClicked: root.primaryClicked()
        }
    }
}
