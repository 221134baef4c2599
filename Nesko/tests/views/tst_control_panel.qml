import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.notification 1.0 as Notification
import velmora.feedback 1.0 as Feedback
import velmora.view.nesko 1.0 as NeskoView
import velmora.test 1.0 as Test

Item {
    id: top
    width: 900
    height: 800

    Component { id: openerComponent; NeskoGui.ControlPanelOpenerButton {} }
    Component { id: panelComponent; NeskoGui.ControlPanel { viewModel: null; height: 700 } }
    Component { id: popupComponent; NeskoGui.ControlPanelPopup { parent: top } }
    Component { id: onboardingComponent; NeskoGui.Onboarding { width: 800; height: 700 } }
    Component { id: trustComponent; NeskoGui.TrustWidget {} }
    Component { id: notificationStub; QtObject { property int type: 1; property string title: "Done" } }
    Component { id: cardComponent; NeskoView.Notification {} }
    Component {
        id: rowComponent
        QtObject {
            property int type: 1
            property int highlight: 0
            property string title: ""
            property string description: ""
            property var timestamp: 0
        }
    }
    Component {
        id: longNotification
        QtObject {
            property int type: 1
            property int highlight: 0
            property string title: "Notes"
            property string description: Test.RichTextShapes.outsized[0].markup
            property var timestamp: Math.floor(Date.now() / 1000)
        }
    }

    TestCase {
        name: "ControlPanel"
        when: windowShown

        function cleanup() {
            Notification.Center.unseenNotificationsCount = 0
            Notification.Center.userNotificationList.clear()
            Feedback.NewsCenter.receivedCount = 0
            Feedback.Analytics.events = []
        }

        function test_opener_badge_counts_notifications_and_news_data() {
            return [
                { tag: "1 unseen and 2 news, primary", unseen: 1, news: 2, shown: true, primary: true },
                { tag: "3 unseen, secondary", unseen: 3, news: 0, shown: true, primary: false },
                { tag: "nothing, hidden", unseen: 0, news: 0, shown: false, primary: false },
            ]
        }
        function test_opener_badge_counts_notifications_and_news(data) {
            Notification.Center.unseenNotificationsCount = data.unseen
            Feedback.NewsCenter.receivedCount = data.news
            const badge = findChild(createTemporaryObject(openerComponent, top), "controlPanelBadge")
            compare(badge.visible, data.shown)
            compare(badge.number, data.unseen + data.news)
            compare(badge.type === NeskoGui.NumberBadge.Primary, data.primary)
        }

        function test_clear_all_shows_only_with_notifications() {
            const panel = createTemporaryObject(panelComponent, top)
            const clearAll = findChild(panel, "clearAllButton")
            verify(!clearAll.visible)
            verify(!findChild(panel, "newsBlock").visible)
            verify(findChild(panel, "preferencesButton").visible)
            Notification.Center.userNotificationList.append({ object: createTemporaryObject(notificationStub, top) })
            tryCompare(clearAll, "visible", true)
            compare(panel.notificationsCount, 1)
            mouseClick(clearAll)
            compare(Notification.Center.clearCount, 1)
            tryCompare(clearAll, "visible", false)
        }

        function test_popup_resets_the_unseen_counter_on_open_and_close() {
            const popup = createTemporaryObject(popupComponent, top)
            Notification.Center.unseenNotificationsCount = 4
            popup.open()
            tryCompare(popup, "opened", true)
            compare(Notification.Center.unseenNotificationsCount, 0)
            Notification.Center.unseenNotificationsCount = 2
            popup.close()
            tryCompare(popup, "visible", false)
            compare(Notification.Center.unseenNotificationsCount, 0)
        }

        // A notification taller than the window: the popup stays inside its window, with its
        // "Clear All" button, and the panel scrolls down to the notification's end.
        function test_popup_keeps_to_the_window_and_scrolls_a_long_notification() {
            const popup = createTemporaryObject(popupComponent, top, { notificationDelegate: cardComponent })
            Notification.Center.userNotificationList.append({ object: createTemporaryObject(longNotification, top) })
            popup.open()
            tryCompare(popup, "opened", true)
            const list = findChild(popup.contentItem, "notificationFullList")
            tryCompare(list, "count", 1)
            let card = null
            tryVerify(function() { card = findChild(list, "notification"); return card !== null && card.height > top.height })
            verify(popup.y >= 0 && popup.y + popup.height <= top.height, "the popup lies at " + popup.y + ", " + popup.height + " high")
            const clearAll = findChild(popup.contentItem, "clearAllButton")
            tryCompare(clearAll, "visible", true)
            const button = clearAll.mapToItem(top, 0, 0, clearAll.width, clearAll.height)
            verify(button.y + button.height <= popup.y + popup.height)
            // Its bottom comes in sight above the "Clear All" button.
            const cardEnd = function() { return card.mapToItem(top, 0, card.height).y }
            for (let notch = 0; notch < 300 && cardEnd() > button.y; ++notch)
                wheel(popup, -120)
            tryVerify(function() { return cardEnd() <= button.y }, 5000, "the card ends at " + cardEnd())
            popup.close()
            tryCompare(popup, "visible", false)
        }

        // One notch of the wheel over the middle of the panel, and the panel and its list at rest.
        function wheel(popup, delta) {
            const content = findChild(popup.contentItem, "controlPanelContent")
            const list = findChild(popup.contentItem, "notificationFullList")
            mouseWheel(popup.contentItem, popup.width / 2, popup.height / 2, 0, delta)
            tryVerify(function() { return !content.moving && !list.children[0].moving })
        }

        // The cards the full list has made, top first: each with its title and whether it lies in
        // the list's view (the list makes a card that starts right at its bottom edge, and lets one
        // go once the gap after it has left the view too).
        function madeCards(popup) {
            const list = findChild(popup.contentItem, "notificationFullList")
            const view = list.children[0]
            const cards = []
            for (let i = 0; i < view.contentItem.children.length; ++i) {
                const delegate = view.contentItem.children[i]
                if (delegate.objectName !== "notificationDelegate" || !delegate.item)
                    continue
                const place = delegate.mapToItem(list, 0, 0)
                cards.push({ title: delegate.item.viewModel.title, y: place.y,
                             inSight: place.y <= list.height && place.y + delegate.height + view.spacing >= 0 })
            }
            return cards.sort(function(a, b) { return a.y - b.y })
        }

        function test_full_list_makes_the_cards_in_sight_and_scrolls_to_its_last_in_order_data() {
            return [
                { tag: "200 rows of a line", count: 200, description: "One line of text" },
                { tag: "6 rows taller than the panel", count: 6, description: Test.RichTextShapes.outsized[0].markup },
            ]
        }
        // Scrolled with the wheel, the panel scrolls its buttons away before its list moves, and
        // scrolled back the list goes back to its first row before the panel moves; the list then
        // shows its rows in the model's order down to the last, having made at every moment only
        // the cards in its view.
        function test_full_list_makes_the_cards_in_sight_and_scrolls_to_its_last_in_order(data) {
            const now = Math.floor(Date.now() / 1000)
            for (let i = 0; i < data.count; ++i)
                Notification.Center.userNotificationList.append({ object: createTemporaryObject(rowComponent, top, {
                    title: "Row " + i, description: data.description, timestamp: now - 60 * i }) })
            const popup = createTemporaryObject(popupComponent, top, { notificationDelegate: cardComponent })
            const content = findChild(popup.contentItem, "controlPanelContent")
            const list = findChild(popup.contentItem, "notificationFullList")
            const view = list.children[0]
            tryCompare(list, "count", data.count)
            // Closed, the panel is not yet given its height: its list makes no delegate for each row.
            wait(0)
            let delegates = 0
            for (let i = 0; i < view.contentItem.children.length; ++i)
                delegates += view.contentItem.children[i].objectName === "notificationDelegate" ? 1 : 0
            verify(delegates < data.count, "the closed panel's list made " + delegates + " delegates")
            popup.open()
            tryCompare(popup, "opened", true)
            tryVerify(function() { return madeCards(popup).length > 0 })
            verify(list.height < content.height, "the list is " + list.height + " high in a panel of " + content.height)

            // Which of the two moved out of turn, as it moved.
            const outOfTurn = []
            view.contentYChanged.connect(function() {
                if (!content.atYEnd && !list.atYBeginning)
                    outOfTurn.push("the list moved to " + view.contentY + " with the panel at " + content.contentY)
            })
            content.contentYChanged.connect(function() {
                if (!list.atYBeginning)
                    outOfTurn.push("the panel moved to " + content.contentY + " with the list at " + view.contentY)
            })
            // A few notches of the wheel over the panel's middle, a frame apart as a hand turns it,
            // then the panel and the list at rest.
            const scroll = function(delta) {
                for (let notch = 0; notch < 8; ++notch) {
                    mouseWheel(popup.contentItem, popup.width / 2, popup.height / 2, 0, delta)
                    wait(20)
                }
                tryVerify(function() { return !content.moving && !view.moving })
            }

            for (let burst = 0; burst < 100 && list.atYBeginning; ++burst)
                scroll(-120)
            verify(!list.atYBeginning)
            for (let burst = 0; burst < 100 && !content.atYBeginning; ++burst)
                scroll(120)
            verify(content.atYBeginning)
            verify(list.atYBeginning)

            // At each rest the cards made are rows one after another in the list's view, never an
            // earlier row than before.
            let first = 0
            let last = -1
            for (let burst = 0; burst < 500 && !(content.atYEnd && view.atYEnd); ++burst) {
                scroll(-120)
                const cards = madeCards(popup)
                verify(cards.length > 0)
                for (let i = 0; i < cards.length; ++i) {
                    verify(cards[i].inSight, cards[i].title + " is made out of the list's view, at " + cards[i].y)
                    compare(cards[i].title, "Row " + (Number(cards[0].title.slice(4)) + i))
                }
                verify(Number(cards[0].title.slice(4)) >= first, "went back to " + cards[0].title)
                first = Number(cards[0].title.slice(4))
                last = first + cards.length - 1
            }
            verify(view.atYEnd)
            compare(last, data.count - 1, "the last row made")
            compare(outOfTurn, [])
            popup.close()
            tryCompare(popup, "visible", false)
        }

        function test_one_step_onboarding_finishes_or_skips_data() {
            return [ { tag: "finish", button: "onboardingPrimaryButton", text: "Finish", event: "Onboarding/Finish" },
                     { tag: "skip", button: "onboardingSecondaryButton", text: "Skip", event: "Onboarding/Skip" } ]
        }
        function test_one_step_onboarding_finishes_or_skips(data) {
            const onboarding = createTemporaryObject(onboardingComponent, top, {
                steps: [{ stepText: "Welcome %1 to the app", stepDescription: "Drop pictures", imageSource: "" }] })
            const closed = createTemporaryObject(spyComponent, top, { target: onboarding, signalName: "closeTriggered" })
            const button = findChild(onboarding, data.button)
            compare(button.text, data.text)
            mouseClick(button)
            compare(Feedback.Analytics.events, [data.event])
            compare(closed.count, 1)
        }

        function test_trust_rating_by_score_data() {
            return [
                { tag: "3.79 has no rating", score: 3.79, label: "", stars: "" },
                { tag: "3.8 great", score: 3.8, label: "Great", stars: "qrc:/image/trustpilot-4star.png" },
                { tag: "4.3 excellent, four and a half", score: 4.3, label: "Excellent", stars: "qrc:/image/trustpilot-4half-star.png" },
                { tag: "4.8 excellent, five", score: 4.8, label: "Excellent", stars: "qrc:/image/trustpilot-5star.png" },
            ]
        }
        function test_trust_rating_by_score(data) {
            const widget = createTemporaryObject(trustComponent, top, { trustScore: data.score })
            compare(widget.label, data.label)
            compare(widget.starsSource.toString(), data.stars)
            compare(findChild(widget, "trustLabel").visible, data.label !== "")
            compare(findChild(widget, "trustStars").visible, data.stars !== "")
        }
    }

    Component { id: spyComponent; SignalSpy {} }
}
