// The default of the system-notification switch against the desktop's notification service on a
// private session bus (python3-dbusmock's notification daemon): the service's answer comes after
// the centre is made, and the default follows it until the user chooses.
#include "notification/Center.h"

#include "base/SystemNotificationCenter.h"
#include "dbus_peers.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using base_test::DBusMock;
using Notification::Center;

const QString key = QStringLiteral("Settings/systemNotificationsEnabled");

std::unique_ptr<DBusMock> startDaemon() {
    auto daemon = DBusMock::fromTemplate(QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications"),
                                         QStringLiteral("/org/freedesktop/Notifications"),
                                         QStringLiteral("org.freedesktop.Notifications"));
    const QString failure = daemon->start();
    EXPECT_EQ(failure, QString());
    return failure.isEmpty() ? std::move(daemon) : nullptr;
}

TEST(SystemNotificationDefault, FollowsTheServiceUntilTheUserChooses) {
    QSettings().clear();
    base_test::SessionBus bus;
    ASSERT_EQ(bus.start(), QString());
    auto daemon = startDaemon();
    ASSERT_TRUE(daemon);

    // Made as at start-up, before anyone asked about the service: the answer comes later.
    Center center;
    QSignalSpy changed(&center, &Center::systemNotificationsEnabledChanged);
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.systemNotificationsEnabled(); }, 10000));
    EXPECT_TRUE(Center::isSystemNotificationAvailable());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(QSettings().contains(key));  // a default, nothing stored

    // The service leaves: off, and it cannot be switched on.
    daemon.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !center.systemNotificationsEnabled(); }, 10000));
    EXPECT_FALSE(Center::isSystemNotificationAvailable());
    {
        Center madeWithout;
        EXPECT_FALSE(madeWithout.systemNotificationsEnabled());
        madeWithout.setSystemNotificationsEnabled(true);
        EXPECT_FALSE(madeWithout.systemNotificationsEnabled());
        EXPECT_FALSE(QSettings().contains(key));

        // It comes back: on again, also in the centre made without it.
        daemon = startDaemon();
        ASSERT_TRUE(daemon);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return center.systemNotificationsEnabled() && madeWithout.systemNotificationsEnabled(); }, 10000));
    }

    // The user switches it off; that choice outlives the service going and coming back.
    center.setSystemNotificationsEnabled(false);
    ASSERT_TRUE(QSettings().contains(key));
    EXPECT_FALSE(QSettings().value(key).toBool());
    QSignalSpy availability(Gui::SystemNotificationCenter::instance(), &Gui::SystemNotificationCenter::availabilityChanged);
    daemon.reset();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !availability.isEmpty() && !availability.last().at(0).toBool(); }, 10000));
    daemon = startDaemon();
    ASSERT_TRUE(daemon);
    ASSERT_TRUE(QTest::qWaitFor([&] { return availability.last().at(0).toBool(); }, 10000));
    EXPECT_FALSE(center.systemNotificationsEnabled());
}

}  // namespace
