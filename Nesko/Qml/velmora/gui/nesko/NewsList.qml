// The horizontal strip of round story previews; a click opens the story's slides.
import QtQuick
import QtQml.Models
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    required property var viewModel
    property alias interactive: list.interactive
    property alias contentHeight: list.contentHeight
    readonly property alias atXBegining: list.atXBeginning
    readonly property alias atXEnd: list.atXEnd
    readonly property int count: stories.count
    property int defaultNewsWidth: 48
    property int defaultNewsHeight: 48
    property int defaultNewsSpacing: 8
    property real scrollSpeed: 600
    property real pageScrollSpeed: 1.5 * scrollSpeed
    property int currentStoryIndex: 0
    signal showSlidesRequested(var slides, int initialSlideIndex)
    signal outOfStories()

    function nextPage() { list.flick(-pageScrollSpeed, 0) }
    function prevPage() { list.flick(pageScrollSpeed, 0) }
    function __storyAt(index) {
        const item = stories.items.get(index)
        return item ? item.model.object : null
    }
    function showNextStories() {
        if (currentStoryIndex < count - 1) {
            ++currentStoryIndex
            const story = __storyAt(currentStoryIndex)
            showSlidesRequested(story ? story.slides : [], 0)
        } else {
            outOfStories()
        }
    }
    function showPrevStories() {
        if (currentStoryIndex > 0) {
            --currentStoryIndex
            const story = __storyAt(currentStoryIndex)
            showSlidesRequested(story ? story.slides : [], 0)
        } else {
            outOfStories()
        }
    }

    implicitHeight: defaultNewsHeight

    DelegateModel {
        id: stories
        model: root.viewModel ? root.viewModel.news : null
        delegate: Rectangle {
            id: preview
            objectName: "newsPreview"
            required property var model
            required property int index
            readonly property var story: model.object
            width: root.defaultNewsWidth
            height: root.defaultNewsHeight
            radius: width / 2
            color: area.pressed ? Gui.Theme.palette.newsPlaceholderPressedColor
                 : area.containsMouse ? Gui.Theme.palette.newsPlaceholderHoveredColor
                 : Gui.Theme.palette.newsPlaceholderBaseColor

            Gui.RoundedClip {
                anchors.fill: parent
                radius: width / 2
                AnimatedImage {
                    id: picture
                    anchors.fill: parent
                    source: preview.story ? preview.story.previewImage : ""
                    playing: visible
                    opacity: 0
                    states: State {
                        when: picture.status === Image.Ready
                        PropertyChanges { target: picture; opacity: 1 }
                    }
                    transitions: Transition { NumberAnimation { property: "opacity"; duration: 200 } }
                }
            }
            NeskoGui.NewsLoadingAnimation {
                anchors.fill: parent
                visible: picture.status !== Image.Ready
            }
            Rectangle {
                objectName: "unwatchedRing"
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Gui.Theme.palette.primaryColor
                visible: !!preview.story && !preview.story.watched
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    const story = preview.story
                    if (!story || story.slides.length === 0)
                        return
                    root.currentStoryIndex = preview.index
                    root.showSlidesRequested(story.slides, story.watched ? 0 : story.lastWatchedSlide + 1)
                    story.sendNewsShowEvent()
                }
            }
        }
    }

    ListView {
        id: list
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: root.defaultNewsSpacing
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: stories
    }
}
