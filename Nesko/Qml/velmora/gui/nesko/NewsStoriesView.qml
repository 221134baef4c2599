// Plays the slides of one story: timed slides with progress bars, previous and next by click or
// arrow key, and the slide's buttons. A slide without a usable time (0 or less) or whose picture
// cannot be shown (failed, or no address) still moves on after the default time.
import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    required property var slidesModel
    property int initialSlide: 0
    property int timerValue: 0
    required property bool isPreviousStoryAvailable
    required property bool isNextStoryAvailable
    readonly property var currentSlide: slides.currentIndex >= 0 && slidesModel && slides.currentIndex < slidesModel.length
                                        ? slidesModel[slides.currentIndex] : null
    readonly property int defaultSlideTimeMs: 4000
    readonly property int storyTimeMs: !currentSlide ? 0
                                       : currentSlide.durationMs > 0 && !__pictureFailed ? currentSlide.durationMs
                                       : defaultSlideTimeMs
    readonly property int slideCount: slidesModel ? slidesModel.length : 0
    readonly property bool __pictureReady: !!slides.currentItem && slides.currentItem.ready
    readonly property bool __pictureFailed: !!slides.currentItem && slides.currentItem.failed
    property bool __paused: true
    signal prevStoriesRequested()
    signal nextStoriesRequested()

    function __reset() {
        timerValue = 0
        __paused = false
    }
    function __goTo(index) {
        slides.currentIndex = index
        __reset()
    }
    function __tick() {
        timerValue += 60
        if (timerValue >= storyTimeMs)
            nextAction.__advance()
    }

    // The model's own length: slideCount's binding may not have followed the new model yet.
    onSlidesModelChanged: {
        if (slidesModel && slidesModel.length > 0) {
            slides.currentIndex = Math.min(Math.max(initialSlide, 0), slideCount - 1)
            const index = slides.currentIndex
            Qt.callLater(function() { slides.positionViewAtIndex(index, ListView.SNAP_POSITION_ONE) })
            __reset()
        } else {
            slides.currentIndex = -1
            __paused = true
        }
    }
    onCurrentSlideChanged: if (currentSlide) currentSlide.watched = true

    Timer {
        id: timer
        interval: 60
        repeat: true
        running: !root.__paused && (root.__pictureReady || root.__pictureFailed) && root.storyTimeMs > 0
        onTriggered: root.__tick()
    }

    C.Action {
        id: nextAction
        shortcut: "Right"
        enabled: root.slides_hasNext || root.isNextStoryAvailable
        function __advance() {
            if (slides.currentIndex >= root.slideCount - 1)
                root.nextStoriesRequested()
            else
                root.__goTo(slides.currentIndex + 1)
        }
        onTriggered: __advance()
    }
    C.Action {
        id: prevAction
        shortcut: "Left"
        enabled: slides.currentIndex > 0 || root.isPreviousStoryAvailable
        onTriggered: {
            if (slides.currentIndex <= 0)
                root.prevStoriesRequested()
            else
                root.__goTo(slides.currentIndex - 1)
        }
    }
    readonly property bool slides_hasNext: slides.currentIndex >= 0 && slides.currentIndex < slideCount - 1

    RowLayout {
        anchors.fill: parent
        anchors.bottomMargin: 27
        spacing: 0
        Item { Layout.fillWidth: true }
        NeskoGui.IconButton {
            objectName: "previousSlideButton"
            iconSource: "qrc:/image/normal-left-arrow.png"
            enabled: prevAction.enabled
            onClicked: prevAction.trigger()
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            id: area
            Layout.preferredWidth: 285
            Layout.preferredHeight: 507
            Layout.maximumWidth: 285
            Layout.maximumHeight: 507
            Layout.fillHeight: true
            radius: 4
            color: Gui.Theme.palette.placeholderColor
            clip: true

            ListView {
                id: slides
                anchors.fill: parent
                orientation: ListView.Horizontal
                interactive: false
                spacing: 1
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 0
                cacheBuffer: width + spacing
                model: root.slidesModel
                delegate: Item {
                    id: slide
                    required property var modelData
                    required property int index
                    readonly property bool ready: background.status === Image.Ready
                    readonly property bool failed: background.status === Image.Error || background.status === Image.Null
                    width: area.width
                    height: area.height
                    Gui.RoundedClip {
                        anchors.fill: parent
                        radius: 4
                        AnimatedImage {
                            id: background
                            objectName: "storyBackground"
                            anchors.fill: parent
                            source: modelData.background
                            fillMode: Image.PreserveAspectFit
                            playing: slide.ListView.isCurrentItem
                            opacity: 0
                            states: State { when: background.status === Image.Ready; PropertyChanges { target: background; opacity: 1 } }
                            transitions: Transition { NumberAnimation { property: "opacity"; duration: 200 } }
                        }
                    }
                }
            }

            Row {
                x: 0
                width: parent.width
                Repeater {
                    model: 2
                    MouseArea {
                        required property int index
                        width: area.width / 2
                        height: area.height
                        cursorShape: Qt.PointingHandCursor
                        pressAndHoldInterval: 200
                        onPressAndHold: root.__paused = true
                        onReleased: if (root.__paused && root.slideCount > 0) root.__paused = false
                        onClicked: index === 0 ? prevAction.trigger() : nextAction.trigger()
                    }
                }
            }

            NeskoGui.Spinner {
                anchors.centerIn: parent
                visible: !root.__pictureReady && !root.__pictureFailed && root.slideCount > 0
            }

            Repeater {
                model: root.currentSlide ? root.currentSlide.items : []
                NeskoGui.RoundedButton {
                    required property var modelData
                    objectName: "slideButton"
                    // Only buttons are placed on slides; other content types are not shown.
                    visible: modelData.type === 0 && root.__pictureReady
                    width: 150
                    height: 56
                    x: (area.width - width) / 2
                    y: area.height - height - 19
                    // The caption comes from the feed: shown as it stands, never read as markup.
                    text: modelData.text !== undefined ? modelData.text : ""
                    textFormat: Text.PlainText
                    iconSource: "qrc:/image/normal-right-arrow.png"
                    contentLayoutDirection: Qt.RightToLeft
                    enabled: !!modelData.url
                    onClicked: modelData.trigger()
                }
            }

            Row {
                x: 12
                y: 20
                width: parent.width - 24
                spacing: 3
                Repeater {
                    model: root.slideCount
                    Rectangle {
                        objectName: "slideProgress"
                        required property int index
                        readonly property real progress: index < slides.currentIndex ? 100
                                                        : index > slides.currentIndex || root.storyTimeMs <= 0 ? 0
                                                        : Math.min(root.timerValue / root.storyTimeMs * 100, 100)
                        width: (parent.width - (root.slideCount - 1) * 3) / Math.max(root.slideCount, 1)
                        height: 2
                        radius: 2
                        color: Qt.rgba(Gui.Theme.palette.grayBaseColor.r, Gui.Theme.palette.grayBaseColor.g,
                                       Gui.Theme.palette.grayBaseColor.b, 0.7)
                        Rectangle {
                            width: parent.width * parent.progress / 100
                            height: parent.height
                            radius: 2
                            color: Gui.Theme.palette.whiteBaseColor
                        }
                    }
                }
            }
        }
        Item { Layout.fillWidth: true }
        NeskoGui.IconButton {
            objectName: "nextSlideButton"
            iconSource: "qrc:/image/normal-right-arrow.png"
            enabled: nextAction.enabled
            onClicked: nextAction.trigger()
        }
        Item { Layout.fillWidth: true }
    }
}
