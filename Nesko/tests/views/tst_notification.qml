import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.view.nesko 1.0 as NeskoView
import velmora.notification 1.0 as Notification
import velmora.test 1.0 as Test

Item {
    id: top
    width: 900
    height: 800

    // Stands in for one notification of the notification library.
    Component {
        id: notificationComponent
        QtObject {
            property int type: 1
            property int highlight: 0
            property string title: "Title"
            property string description: ""
            // What a toast lays out of it, and the texts as they read (the library cuts and reads
            // them; here the description is short enough to be its own beginning).
            property string descriptionHead: description
            property bool descriptionCut: false
            property string titleText: title
            property string descriptionText: description
            property var thumbnails: []
            property QtObject firstAction: null
            property QtObject secondAction: null
            property var timestamp: Math.floor(Date.now() / 1000) - 120
            property var calls: []
            signal aboutToClose(string reason)
            function close() { calls = calls.concat(["close"]); aboutToClose("CloseClicked") }
            function remove() { calls = calls.concat(["remove"]); aboutToClose("RemoveClicked") }
            function closeTriggered() { calls = calls.concat(["closeTriggered"]) }
            function removeRequested() { calls = calls.concat(["removeRequested"]) }
        }
    }
    Component {
        id: actionComponent
        QtObject {
            property string title: "Open"
            property QtObject action: QtObject { property int count: 0; function trigger() { ++count } }
        }
    }
    Component { id: cardComponent; NeskoView.Notification { width: 345 } }
    FontMetrics { id: textMetrics; font.pixelSize: Gui.Theme.textMetrics.h4PixelSize }
    Rectangle { id: backdrop; width: 900; height: 800; color: "#204060" }
    Component { id: layoutsComponent; Test.TextLayouts {} }
    Component { id: toastList; Notification.List { delegate: cardComponent } }
    Component { id: fullList; Notification.FullList { width: 345; height: 600; delegate: cardComponent } }
    QtObject {
        id: center
        property ListModel newNotifications: ListModel {}
        property ListModel userNotificationList: ListModel {}
    }

    TestCase {
        name: "NotificationViews"
        when: windowShown

        function cleanup() {
            center.newNotifications.clear()
            center.userNotificationList.clear()
        }
        function make(properties) { return createTemporaryObject(notificationComponent, top, properties || {}) }
        function card(notification, fullListMode) {
            return createTemporaryObject(cardComponent, top, { viewModel: notification, allNotificationsMode: !!fullListMode })
        }

        function test_short_mode_moves_the_first_action_into_the_title_row() {
            const action = createTemporaryObject(actionComponent, top)
            const plain = card(make({ firstAction: action }))
            verify(plain.shortMode)
            verify(findChild(plain, "shortModeAction").visible)
            verify(!findChild(plain, "notificationActions").visible)
            mouseClick(findChild(plain, "shortModeAction"))
            tryCompare(action.action, "count", 1)

            const described = card(make({ firstAction: action, description: "More words" }))
            verify(!described.shortMode)
            verify(!findChild(described, "shortModeAction").visible)
            verify(findChild(described, "notificationActions").visible)
        }

        function test_thumbnail_size_depends_on_their_number_data() {
            return [ { tag: "one", count: 1, width: 268, height: 153 }, { tag: "two", count: 2, width: 130, height: 74 } ]
        }
        function test_thumbnail_size_depends_on_their_number(data) {
            const thumbnails = []
            for (let i = 0; i < data.count; ++i)
                thumbnails.push({ image: "", description: "", action: null })
            const view = card(make({ thumbnails: thumbnails }))
            verify(!view.shortMode)
            const list = findChild(view, "notificationThumbnails")
            tryCompare(list, "count", data.count)
            const first = list.itemAtIndex(0)
            compare(first.width, data.width)
            compare(first.children[0].height, data.height)
        }

        // Outside rich text as the centre shows it (rebuilt, or its plain text): a card's text is laid
        // out the same small number of times whatever it holds (once more when it is written right to
        // left, which Qt finds after the first layout), its title as well, in a toast and in the full
        // list, and the card shows it.
        function test_outside_rich_text_is_laid_out_a_fixed_number_of_times_data() {
            const rows = []
            for (const row of Test.RichTextShapes.rows)
                for (const fullListMode of [false, true])
                    rows.push({ tag: row.what + (fullListMode ? ", full list" : ", toast"), markup: row.markup,
                                layouts: row.layouts, fullListMode: fullListMode })
            return rows
        }
        function test_outside_rich_text_is_laid_out_a_fixed_number_of_times(data) {
            const textLayouts = createTemporaryObject(layoutsComponent, top)
            const titleLayouts = createTemporaryObject(layoutsComponent, top)
            // As the lists make a card: made first, then given its notification.
            const view = card(null, data.fullListMode)
            const text = findChild(view, "notificationDescription")
            textLayouts.target = text
            titleLayouts.target = findChild(view, "notificationTitle")
            verify(textLayouts.attached && titleLayouts.attached)
            view.viewModel = make({ title: data.markup, description: data.markup })
            waitForRendering(view)
            verify(text.visible)
            verify(text.height > 0)
            verify(view.implicitHeight >= text.height + 24)
            verify(textLayouts.count >= 1)
            verify(textLayouts.count <= data.layouts, "the text laid out " + textLayouts.count + " times")
            verify(titleLayouts.count <= 8, "the title laid out " + titleLayouts.count + " times")
        }

        // Links of the title and the text are drawn in the theme's link colour, not in the palette's.
        function test_links_take_the_theme_link_colour_data() {
            return [ { tag: "title", name: "notificationTitle" }, { tag: "text", name: "notificationDescription" } ]
        }
        function test_links_take_the_theme_link_colour(data) {
            const link = "<a href=\"https://example.test/notes\">release notes</a>"
            const view = card(make({ title: link, description: link }))
            const label = findChild(view, data.name)
            waitForRendering(label)
            const image = grabImage(label)
            let themed = 0
            let palette = 0
            for (let y = 0; y < image.height; ++y) {
                for (let x = 0; x < image.width; ++x) {
                    const pixel = image.pixel(x, y)
                    if (Qt.colorEqual(pixel, Gui.Theme.palette.linkColor))
                        ++themed
                    else if (Qt.colorEqual(pixel, "#0000ff"))
                        ++palette
                }
            }
            // The underline at least.
            verify(themed >= 40, themed + " pixels of the link colour")
            compare(palette, 0)
        }

        // A toast shows an excerpt of its text, a few lines at most with an ellipsis where it is
        // cut; a card of the full list shows the whole text; the title shows two lines at most.
        // Texts taller and wider than the card, and a short one.
        function test_a_toast_shows_an_excerpt_and_the_full_list_the_whole_text_data() {
            const shown = ["Hello", "a 41.5 K changelog", "100 list items"]
            const rows = []
            for (const row of Test.RichTextShapes.rows.filter(function(r) { return shown.indexOf(r.what) >= 0 })
                              .concat(Test.RichTextShapes.outsized))
                for (const fullListMode of [false, true])
                    rows.push({ tag: row.what + (fullListMode ? ", full list" : ", toast"), markup: row.markup,
                                fullListMode: fullListMode })
            return rows
        }
        function test_a_toast_shows_an_excerpt_and_the_full_list_the_whole_text(data) {
            const view = card(make({ title: data.markup, description: data.markup }), data.fullListMode)
            waitForRendering(view)
            const text = findChild(view, "notificationDescription")
            const title = findChild(view, "notificationTitle")
            const ellipsis = findChild(view, "notificationEllipsis")
            const lineHeight = Math.ceil(textMetrics.height)
            verify(title.height <= 2 * lineHeight, "the title is " + title.height + " high")
            if (data.fullListMode) {
                compare(text.height, Math.ceil(text.contentHeight))
                verify(!ellipsis.visible)
                compare(view.height, view.implicitHeight)
                verify(view.height >= text.contentHeight + 24)
                return
            }
            verify(text.height <= 6 * lineHeight, "the excerpt is " + text.height + " high")
            compare(ellipsis.visible, text.contentHeight > text.height)
            if (ellipsis.visible)
                verify(ellipsis.x >= 0 && ellipsis.x + ellipsis.width <= text.width
                       && ellipsis.y >= 0 && ellipsis.y + ellipsis.height <= text.height, "the ellipsis lies outside the excerpt")
            verify(view.height <= 24 + 2 * lineHeight + 4 + 6 * lineHeight, "the toast is " + view.height + " high")
            if (data.tag.startsWith("Hello")) {
                verify(!ellipsis.visible)
                compare(text.height, Math.ceil(text.contentHeight))
            }
        }

        // A toast never grows past the height the toast list gives it: its excerpt gives way
        // first, line by line, and its close button stays inside it.
        function test_a_toast_keeps_to_the_height_it_is_given() {
            const action = createTemporaryObject(actionComponent, top)
            const view = card(make({ description: Test.RichTextShapes.outsized[0].markup,
                                     thumbnails: [{ image: "", description: "", action: null }], firstAction: action }))
            waitForRendering(view)
            const text = findChild(view, "notificationDescription")
            const ellipsis = findChild(view, "notificationEllipsis")
            const close = findChild(view, "notificationClose")
            const lineHeight = Math.ceil(textMetrics.height)
            verify(text.height > 4 * lineHeight && text.height <= 6 * lineHeight, "the excerpt is " + text.height + " high")
            const besideText = view.height - text.height
            const rooms = [
                { maximumHeight: besideText + lineHeight + lineHeight / 2, text: lineHeight },
                { maximumHeight: besideText - 10, text: 0 },
                { maximumHeight: 40, text: 0 },
            ]
            for (const room of rooms) {
                view.maximumHeight = room.maximumHeight
                waitForRendering(view)
                verify(view.height <= room.maximumHeight, "the toast is " + view.height + " high in " + room.maximumHeight)
                compare(text.height, room.text)
                if (room.text > 0)
                    verify(ellipsis.visible)
                const closeBox = close.mapToItem(view, 0, 0, close.width, close.height)
                verify(close.visible && closeBox.y >= 0 && closeBox.y + closeBox.height <= view.height)
            }
        }

        // Text laid out wider than the card, as its title and its text: the card draws nothing
        // outside its border (and its shadows), in a toast and in the full list.
        function test_a_card_draws_nothing_outside_its_border_data() {
            const rows = []
            for (const row of Test.RichTextShapes.outsized)
                for (const fullListMode of [false, true])
                    rows.push({ tag: row.what + (fullListMode ? ", full list" : ", toast"), markup: row.markup,
                                fullListMode: fullListMode })
            return rows
        }
        function test_a_card_draws_nothing_outside_its_border(data) {
            const view = createTemporaryObject(cardComponent, backdrop, {
                x: 40, y: 40, viewModel: make({ title: data.markup, description: data.markup }),
                allNotificationsMode: data.fullListMode })
            waitForRendering(top)
            const shot = grabImage(backdrop)
            // The shadows reach a few pixels past the border.
            const margin = 12
            const card = view.mapToItem(backdrop, 0, 0, view.width, view.height)
            let outside = 0
            let first = ""
            for (let y = 0; y < shot.height; y += 4) {
                for (let x = 0; x < shot.width; x += 4) {
                    if (x >= card.x - margin && x < card.x + card.width + margin
                            && y >= card.y - margin && y < card.y + card.height + margin)
                        continue
                    if (!Qt.colorEqual(shot.pixel(x, y), backdrop.color)) {
                        if (outside++ === 0)
                            first = x + ", " + y
                    }
                }
            }
            compare(outside, 0, "drawn outside the card, first at " + first)
        }

        function test_icon_by_type_data() {
            return [
                { tag: "web", type: 0, icon: "qrc:/image/notification-web.png" },
                { tag: "settings", type: 4, icon: "qrc:/image/settings.png" },
                { tag: "error", type: 6, icon: "qrc:/image/notification-error.png" },
                { tag: "feature tinted primary", type: 8, icon: "qrc:/image/notification-feature.png" },
                { tag: "unknown type has none", type: 3, icon: "" },
            ]
        }
        function test_icon_by_type(data) {
            const view = card(make({ type: data.type }))
            const icon = findChild(view, "notificationIcon")
            compare(icon.source.toString(), data.icon)
            compare(icon.visible, data.icon !== "")
            if (data.type === 8)
                compare(icon.color, Gui.Theme.palette.primaryColor)
        }

        function test_primary_highlight_border_in_both_modes() {
            for (const fullListMode of [false, true]) {
                const view = card(make({ highlight: 1 }), fullListMode)
                compare(findChild(view, "notificationBorder").border.color, Gui.Theme.palette.primaryColor)
            }
            // The gradient border of the assistant highlight is a toast's only.
            verify(findChild(card(make({ highlight: 2 }), false), "aiBorder").visible)
            verify(!findChild(card(make({ highlight: 2 }), true), "aiBorder").visible)
        }

        function test_close_button_closes_a_toast_and_removes_from_the_full_list() {
            const toastNotification = make()
            mouseClick(findChild(card(toastNotification, false), "notificationClose"))
            compare(toastNotification.calls, ["close"])

            const kept = make()
            const view = card(kept, true)
            const close = findChild(view, "notificationClose")
            const age = findChild(view, "notificationAge")
            verify(age.visible)
            compare(age.text, "2 m")
            verify(!close.visible)
            mouseMove(view, 100, 10)
            tryCompare(close, "visible", true)
            verify(!age.visible)
            mouseClick(close)
            compare(kept.calls, ["remove"])
        }

        // Stacked toasts keep to the room the list has: the newest always shows, within it; an
        // older one shows while it fits beside it, and once the newest has gone.
        function test_toast_stack_keeps_to_its_room() {
            const list = createTemporaryObject(toastList, top, { viewModel: center, maximumHeight: 300 })
            const older = make({ title: "older", description: "A line" })
            const newest = make({ title: "newest", description: Test.RichTextShapes.outsized[0].markup,
                                  thumbnails: [{ image: "", description: "", action: null }] })
            center.newNotifications.append({ object: older })
            const olderToast = findChildren(list, "notificationDelegate")[0]
            tryVerify(function() { return olderToast.item !== null && olderToast.visible })
            verify(olderToast.height < 150)
            center.newNotifications.insert(0, { object: newest })
            const newestToast = findChildren(list, "notificationDelegate").find(function(d) { return d.notification === newest })
            tryVerify(function() { return newestToast.item !== null && newestToast.visible })
            verify(newestToast.height <= 300 - 2, "the newest toast is " + newestToast.height + " high")
            tryCompare(olderToast, "visible", false)
            center.newNotifications.remove(0)
            tryCompare(olderToast, "visible", true)
            // Room for both: both show.
            list.maximumHeight = 1000
            center.newNotifications.insert(0, { object: newest })
            tryVerify(function() { return findChildren(list, "notificationDelegate").filter(function(d) { return d.visible }).length === 2 })
        }

        function test_toast_stack_shows_the_two_newest_with_the_newest_at_the_bottom() {
            const list = createTemporaryObject(toastList, top, { viewModel: center })
            const notifications = [make({ title: "newest" }), make({ title: "middle" }), make({ title: "oldest" })]
            for (const n of notifications)
                center.newNotifications.append({ object: n })
            compare(list.count, 3)
            const delegates = findChildren(list, "notificationDelegate")
            const shown = delegates.filter(function(d) { return d.visible })
            compare(shown.length, 2)
            const newest = delegates.find(function(d) { return d.notification === notifications[0] })
            const middle = delegates.find(function(d) { return d.notification === notifications[1] })
            tryVerify(function() { return newest.mapToItem(top, 0, 0).y > middle.mapToItem(top, 0, 0).y })
            // Closing fades the toast, then hands it back to the centre.
            notifications[0].close()
            tryCompare(newest, "opacity", 0)
            tryVerify(function() { return notifications[0].calls.indexOf("closeTriggered") >= 0 })
            center.newNotifications.remove(0)
            const third = findChildren(list, "notificationDelegate").find(function(d) { return d.notification === notifications[2] })
            tryCompare(third, "visible", true)
        }

        function test_full_list_fades_a_removed_card_before_asking_to_delete_it() {
            const list = createTemporaryObject(fullList, top, { viewModel: center })
            const kept = make()
            center.userNotificationList.append({ object: kept })
            tryCompare(list, "count", 1)
            tryVerify(function() { return findChildren(list, "notificationDelegate").length === 1 })
            const delegate = findChildren(list, "notificationDelegate")[0]
            tryVerify(function() { return delegate.item !== null })
            verify(delegate.item.allNotificationsMode)
            kept.close()
            wait(200)
            compare(kept.calls, ["close"])
            kept.remove()
            tryVerify(function() { return kept.calls.indexOf("removeRequested") >= 0 })
            compare(delegate.opacity, 0)
        }

        function findChildren(item, name) {
            let found = []
            if (item.objectName === name)
                found.push(item)
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i)
                found = found.concat(findChildren(kids[i], name))
            if (item.contentItem && item.contentItem !== item && item.contentItem.parent !== item)
                found = found.concat(findChildren(item.contentItem, name))
            return found
        }
    }
}
