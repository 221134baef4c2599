import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: top
    width: 900
    height: 800

    Component {
        id: slideComponent
        QtObject {
            property string background: "qrc:/image/news-loading.gif"
            property int durationMs: 4000
            property bool watched: false
            property var items: []
        }
    }
    Component {
        id: storyComponent
        QtObject {
            property string previewImage: ""
            property var slides: []
            property bool watched: false
            property int lastWatchedSlide: -1
            property int shows: 0
            function sendNewsShowEvent() { ++shows }
        }
    }
    Component {
        id: stripComponent
        NeskoGui.NewsList { width: 400; viewModel: QtObject { property ListModel news: ListModel {} } }
    }
    Component {
        id: viewerComponent
        NeskoGui.NewsStoriesView { width: 500; height: 560; isPreviousStoryAvailable: false; isNextStoryAvailable: true }
    }
    Component { id: bannerComponent; NeskoGui.Advertisement { width: 400; height: 80 } }

    TestCase {
        name: "NewsWidgets"
        when: windowShown

        function slides(count) {
            const list = []
            for (let i = 0; i < count; ++i)
                list.push(createTemporaryObject(slideComponent, top))
            return list
        }

        function test_a_click_opens_the_story_at_its_next_unwatched_slide_data() {
            return [
                { tag: "unwatched after slide 1 starts at 2", watched: false, last: 1, slides: 3, start: 2 },
                { tag: "watched starts at 0", watched: true, last: 2, slides: 3, start: 0 },
                { tag: "no slides cannot be opened", watched: false, last: -1, slides: 0, start: -1 },
            ]
        }
        function test_a_click_opens_the_story_at_its_next_unwatched_slide(data) {
            const strip = createTemporaryObject(stripComponent, top)
            const story = createTemporaryObject(storyComponent, top, { slides: slides(data.slides), watched: data.watched,
                                                                        lastWatchedSlide: data.last })
            strip.viewModel.news.append({ object: story })
            const spy = createTemporaryObject(signalSpyComponent, top, { target: strip, signalName: "showSlidesRequested" })
            tryVerify(function() { return findChild(strip, "newsPreview") !== null })
            const preview = findChild(strip, "newsPreview")
            compare(findChild(preview, "unwatchedRing").visible, !data.watched)
            mouseClick(preview)
            if (data.start < 0) {
                compare(spy.count, 0)
                compare(story.shows, 0)
            } else {
                compare(spy.count, 1)
                compare(spy.signalArguments[0][1], data.start)
                compare(story.shows, 1)
            }
        }

        function test_next_stories_run_out_after_the_last() {
            const strip = createTemporaryObject(stripComponent, top)
            for (let i = 0; i < 2; ++i)
                strip.viewModel.news.append({ object: createTemporaryObject(storyComponent, top, { slides: slides(1) }) })
            const out = createTemporaryObject(signalSpyComponent, top, { target: strip, signalName: "outOfStories" })
            const shown = createTemporaryObject(signalSpyComponent, top, { target: strip, signalName: "showSlidesRequested" })
            strip.showNextStories()
            compare(strip.currentStoryIndex, 1)
            compare(shown.count, 1)
            strip.showNextStories()
            compare(out.count, 1)
        }

        function test_a_slide_of_4000_ms_advances_on_the_67th_tick() {
            const viewer = createTemporaryObject(viewerComponent, top, { slidesModel: slides(2) })
            verify(viewer.currentSlide.watched)
            compare(viewer.storyTimeMs, 4000)
            for (let tick = 1; tick <= 66; ++tick)
                viewer.__tick()
            compare(viewer.currentSlide, viewer.slidesModel[0])
            const progress = findChild(viewer, "slideProgress")
            verify(progress.progress <= 100)
            viewer.__tick()
            compare(viewer.currentSlide, viewer.slidesModel[1])
            compare(viewer.timerValue, 0)
            // On the last slide the next story is asked for.
            const next = createTemporaryObject(signalSpyComponent, top, { target: viewer, signalName: "nextStoriesRequested" })
            for (let tick = 1; tick <= 67; ++tick)
                viewer.__tick()
            compare(next.count, 1)
        }

        // The items under `item` of the object name, at any depth.
        function allNamed(item, name) {
            let found = item.objectName === name ? [item] : []
            for (let i = 0; i < item.children.length; ++i)
                found = found.concat(allNamed(item.children[i], name))
            return found
        }
        function test_only_the_current_slide_plays_its_picture() {
            const viewer = createTemporaryObject(viewerComponent, top, { slidesModel: slides(2) })
            let pictures = []
            tryVerify(function() { pictures = allNamed(viewer, "storyBackground"); return pictures.length === 2 })
            tryVerify(function() { return pictures.every(p => p.status === Image.Ready) })
            const playing = function() { return pictures.filter(p => p.playing) }
            compare(playing().length, 1, "the first slide's picture plays")
            const first = playing()[0]
            for (let tick = 1; tick <= 67; ++tick)
                viewer.__tick()
            compare(viewer.currentSlide, viewer.slidesModel[1])
            compare(playing().length, 1, "the second slide's picture plays")
            verify(playing()[0] !== first, "the first one stopped")
        }

        function test_a_slide_without_time_or_picture_moves_on_after_the_default_time_data() {
            return [
                { tag: "duration 0", background: "qrc:/image/news-loading.gif", durationMs: 0, loads: true },
                { tag: "negative duration", background: "qrc:/image/news-loading.gif", durationMs: -5, loads: true },
                { tag: "picture fails", background: "qrc:/image/no-such-picture.png", durationMs: 4000, loads: false },
                { tag: "picture fails, long duration", background: "qrc:/image/no-such-picture.png", durationMs: 60000,
                  loads: false },
                { tag: "no picture address", background: "", durationMs: 4000, loads: false },
                // The control panel's viewer is made empty and given each story's slides later.
                { tag: "given later", background: "qrc:/image/news-loading.gif", durationMs: 4000, loads: true, later: true },
                { tag: "given later, picture fails", background: "qrc:/image/no-such-picture.png", durationMs: 4000,
                  loads: false, later: true },
            ]
        }
        function test_a_slide_without_time_or_picture_moves_on_after_the_default_time(data) {
            const list = slides(2)
            list[0].background = data.background
            list[0].durationMs = data.durationMs
            const viewer = createTemporaryObject(viewerComponent, top, { slidesModel: data.later ? [] : list })
            if (data.later)
                viewer.slidesModel = list
            compare(viewer.currentSlide, list[0])
            if (data.loads) {
                tryCompare(viewer, "__pictureReady", true)
                compare(viewer.storyTimeMs, 4000)
            }
            // Played by the viewer's own timer: still on the first slide for a while, then on the next.
            wait(1500)
            compare(viewer.currentSlide, list[0])
            tryCompare(viewer, "currentSlide", list[1], 8000)
        }

        function test_no_slides_leave_no_current_slide_and_a_paused_timer() {
            const viewer = createTemporaryObject(viewerComponent, top, { slidesModel: [] })
            compare(viewer.currentSlide, null)
            compare(viewer.storyTimeMs, 0)
            verify(viewer.__paused)
        }

        function test_banner_shows_its_picture_and_closes_until_the_next_show() {
            const banner = createTemporaryObject(bannerComponent, top)
            verify(!banner.visible)
            banner.show("https://example.org", "Text", "")
            verify(banner.visible)
            compare(findChild(banner, "bannerImage").source.toString(), "")
            banner.show("https://example.org", "Text", "qrc:/image/news-loading.gif")
            compare(findChild(banner, "bannerImage").source.toString(), "qrc:/image/news-loading.gif")
            const closed = createTemporaryObject(signalSpyComponent, top, { target: banner, signalName: "advertisementClosed" })
            mouseClick(findChild(banner, "advertisementCloseButton"))
            compare(closed.count, 1)
            verify(!banner.visible)
        }
    }

    Component { id: signalSpyComponent; SignalSpy {} }
}
