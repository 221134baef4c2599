// A step-by-step introduction with animated pictures; skipping and finishing are reported to
// statistics.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.feedback 1.0 as Feedback

Item {
    id: root
    property var steps: []
    readonly property alias animation: stepAnimation
    readonly property alias stack: stepStack
    property bool controlPanelButtonVisible: true
    property Component controlPanelButton: NeskoGui.ControlPanelOpenerButton {
        onClicked: root.controlPanelRequested()
    }
    property var close: function() { root.closeTriggered() }
    readonly property int currentIndex: stepStack.currentIndex
    signal closeTriggered()
    signal controlPanelRequested()

    function nextStep() { if (stepStack.currentIndex < steps.length - 1) ++stepStack.currentIndex }
    function previousStep() { if (stepStack.currentIndex > 0) --stepStack.currentIndex }
    function __event(action) {
        if (Feedback.Analytics)
            Feedback.Analytics.addEvent("Onboarding", action)
    }
    function skip() {
        __event("Skip")
        close()
    }
    function finish() {
        __event("Finish")
        close()
    }
    function __title(step) {
        if (!step)
            return ""
        const metrics = Gui.Theme.textMetrics
        const start = "<span style=\"line-height: " + metrics.h2LineHeight + "px; color: "
                      + Gui.Theme.palette.textSecondaryColor + "\">"
        const split = "</span><br><span style=\"font-size: " + metrics.h0PixelSize + "px; line-height: "
                      + metrics.h0LineHeight + "px\">"
        return start + step.stepText.replace("%1", split) + "</span>"
    }

    NeskoGui.BackgroundGradient {
        anchors.fill: parent
        visible: !Gui.Theme.palette.darkTheme
    }

    Loader {
        anchors.top: parent.top
        anchors.topMargin: 22
        anchors.right: parent.right
        anchors.rightMargin: 20
        active: root.controlPanelButtonVisible
        sourceComponent: root.controlPanelButton
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width, 611)
        spacing: 0
        NeskoGui.Label {
            id: title
            objectName: "onboardingTitle"
            Layout.fillWidth: true
            Layout.preferredHeight: 130
            textFormat: Text.RichText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.__title(root.steps[stepStack.currentIndex])
            transform: Translate { id: titleShift }
        }
        StackLayout {
            id: stepStack
            Layout.fillWidth: true
            Layout.minimumHeight: 370
            Layout.preferredHeight: 370
            transform: Translate { id: stepShift }
            onCurrentIndexChanged: stepAnimation.restart()
            Repeater {
                model: root.steps
                NeskoGui.OnboardingStep {
                    required property var modelData
                    required property int index
                    readonly property bool last: index === root.steps.length - 1
                    imageSource: modelData.imageSource
                    description: modelData.stepDescription
                    primaryButtonText: last ? qsTr("Finish") : qsTr("Next")
                    secondaryButtonText: index === 0 ? qsTr("Skip") : qsTr("Back")
                    imagePlaying: index === stepStack.currentIndex && !stepAnimation.running
                    onPrimaryClicked: last ? root.finish() : root.nextStep()
                    onSecondaryClicked: index === 0 ? root.skip() : root.previousStep()
                }
            }
        }
    }

    SequentialAnimation {
        id: stepAnimation
        ParallelAnimation {
            NumberAnimation { target: title; property: "opacity"; from: 0; to: 1; duration: 700; easing.type: Easing.InOutQuad }
            NumberAnimation { target: titleShift; property: "y"; from: 20; to: 0; duration: 700; easing.type: Easing.InOutQuad }
        }
        ParallelAnimation {
            NumberAnimation { target: stepStack; property: "opacity"; from: 0; to: 1; duration: 700; easing.type: Easing.InOutQuad }
            NumberAnimation { target: stepShift; property: "y"; from: 20; to: 0; duration: 700; easing.type: Easing.InOutQuad }
        }
    }
}
