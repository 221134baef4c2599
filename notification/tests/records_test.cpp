// The notification records: which button or picture reported a press, when a press closes the
// notification, the plain texts of the system notification, and the QML module's registrations.
#include "notification/Center.h"
#include "notification/Notification.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Notification::Action;
using Notification::Params;

// The counter is captured as a raw pointer, so it must outlive the action; with the default null a
// press counts nothing. The second callable returns the fixed answer to whether a press closes the
// notification.
std::unique_ptr<Action> button(const QString& title, bool closes, int* runs = nullptr) {
    return std::make_unique<Action>(title, new Base::Action([runs] { if (runs) ++*runs; }),
                                    [closes] { return closes; });
}

TEST(NotificationRecords, EachButtonReportsItselfAndClosesOnlyWhenItSaysSo) {
    int firstRuns = 0;
    Params params;
    params.firstAction = button(QStringLiteral("Install"), true, &firstRuns);
    params.secondAction = button(QStringLiteral("Later"), false);
    // Index 0 stays open and index 1 closes, so the expected ids thumbnail-0 and thumbnail-1 also
    // carry different closing answers. release() hands the raw pointer to the shared pointer,
    // leaving a single owner.
    for (int i = 0; i < 2; ++i)
        params.thumbnails.append(Notification::Thumbnail(QStringLiteral("image://p/%1").arg(i), QString(),
                                                         QSharedPointer<Action>(button(QString(), i == 1).release())));
    Notification::Notification notification(std::move(params));
    QSignalSpy triggered(&notification, &Notification::Notification::actionTriggered);
    QSignalSpy closing(&notification, &Notification::Notification::aboutToClose);

    struct Case {
        Base::Action* command;
        const char* id;
        bool closes;
    };
    // The commands are fetched from the notification, since params has been moved from. The two
    // closing presses come last, and button-1 is expected to report and close again after
    // thumbnail-1 already did.
    const Case cases[] = {
        {notification.secondAction()->action(), "button-2", false},
        {notification.thumbnails()[0].action(), "thumbnail-0", false},
        {notification.thumbnails()[1].action(), "thumbnail-1", true},
        {notification.firstAction()->action(), "button-1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Both spies accumulate, so without clearing, the second case would count 2 signals
        // instead of 1.
        triggered.clear();
        closing.clear();
        c.command->trigger();
        // The count is asserted first because indexing an empty spy would be out of range.
        ASSERT_EQ(triggered.count(), 1);
        EXPECT_EQ(triggered[0][0].toString(), QString::fromLatin1(c.id));
        ASSERT_EQ(closing.count(), c.closes ? 1 : 0);
        if (c.closes) EXPECT_EQ(closing[0][0].toString(), QStringLiteral("ActionTriggered"));
    }
    // Only the first button was given the counter and it was pressed once, so the other three
    // presses must leave it at 1.
    EXPECT_EQ(firstRuns, 1);
    EXPECT_TRUE(notification.wasClosed());
}

TEST(NotificationRecords, PlainDefaultsAndRepeatedClosing) {
    Params params;
    params.title = QStringLiteral("<b>Done</b> &amp; saved");
    // Zero is a real time here, the epoch itself, and must not be treated as unset.
    params.timestamp = 0;
    Notification::Notification notification(std::move(params));
    EXPECT_EQ(notification.firstAction(), nullptr);
    EXPECT_EQ(notification.secondAction(), nullptr);
    EXPECT_TRUE(notification.thumbnails().isEmpty());
    EXPECT_EQ(notification.type(), Notification::NotificationType::Information);
    EXPECT_TRUE(notification.isPreserved());
    EXPECT_EQ(notification.duration(), 10);
    EXPECT_EQ(notification.time(), QDateTime::fromSecsSinceEpoch(0));
    EXPECT_EQ(notification.timestamp(), 0);

    const Gui::SystemNotification system = notification.systemNotification();
    // Tags are dropped and entities decoded, so &amp; becomes a plain ampersand.
    EXPECT_EQ(system.title, QStringLiteral("Done & saved"));
    EXPECT_TRUE(system.body.isEmpty());

    QSignalSpy closing(&notification, &Notification::Notification::aboutToClose);
    notification.close();
    notification.close();
    notification.remove();
    notification.forceClose();
    // Closing has no once-only guard: four calls give four signals. Indexes 0 and 1 belong to
    // close(), 2 to remove() and 3 to forceClose().
    ASSERT_EQ(closing.count(), 4);
    EXPECT_EQ(closing[1][0].toString(), QStringLiteral("CloseClicked"));
    EXPECT_EQ(closing[2][0].toString(), QStringLiteral("RemoveClicked"));
    EXPECT_EQ(closing[3][0].toString(), QStringLiteral("ForceClosed"));
}

TEST(NotificationRecords, QmlSeesTheCentreAndTheEnumerations) {
    // The notifier is static state shared by the whole process, hence the reset at the end of the
    // test.
    Notification::Center::setSystemNotifier({[] { return false; }, {}});
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport velmora.notification 1.0\n"
                      "QtObject { property int error: NotificationType.Error;"
                      " property int highlight: NotificationHighlight.AI;"
                      " property int unseen: Center.unseenNotificationsCount;"
                      " property QtObject full: Center.userNotificationList }",
                      QUrl());
    // Declared after the engine, the object is destroyed before it. A failed load yields null, and
    // the assertion then prints the component's errors.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    // These numbers pin the enumeration values as QML sees them, so reordering the enumerators
    // would fail here.
    EXPECT_EQ(object->property("error").toInt(), 6);
    EXPECT_EQ(object->property("highlight").toInt(), 2);
    EXPECT_EQ(object->property("unseen").toInt(), 0);
    // Comparing pointers proves that QML reaches the same centre instance as C++, not a second
    // one.
    EXPECT_EQ(object->property("full").value<QObject*>(), Notification::Center::instance()->userNotificationList());
    Notification::Center::setSystemNotifier({});
}

}  // namespace
