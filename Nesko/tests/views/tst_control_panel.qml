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
                mouseWheel(popup.contentItem, popup.width / 2, popup.height / 2, 0, -120)
            tryVerify(function() { return cardEnd() <= button.y }, 5000, "the card ends at " + cardEnd())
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
