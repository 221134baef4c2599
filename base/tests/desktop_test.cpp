// Desktop services over a private session bus with python3-dbusmock peers: system notifications
// (the notification daemon template), dark mode from a fake settings portal, and sleep prevention
// through the screen saver's inhibition.
#include "base/MacDock.h"
#include "base/SystemNotificationCenter.h"
#include "base/SystemSleep.h"

#include "dbus_peers.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using base_test::DBusMock;

base_test::SessionBus& bus() {
    static base_test::SessionBus sessionBus;
    static const QString started = sessionBus.start();
    EXPECT_TRUE(started.isEmpty()) << started.toStdString();
    return sessionBus;
}

// Waits, running the event loop, until the condition holds.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QVariantMap hintsOf(const QVariantList& call) {
    return qdbus_cast<QVariantMap>(call.at(6).value<QDBusArgument>());
}

// Runs first: the daemon is not there yet.
TEST(SystemNotifications, WithoutServiceNothingIsAuthorisedAndNothingFails) {
    bus();
    EXPECT_FALSE(Gui::SystemNotificationCenter::isAvailable());
    EXPECT_FALSE(Gui::SystemNotificationCenter::isAuthorized());
    EXPECT_TRUE(Gui::SystemNotificationCenter::isSoundSupported());
    EXPECT_TRUE(Gui::SystemNotificationCenter::isDelaySupported());
    Gui::SystemNotificationCenter::authorize();
    Gui::SystemNotification notification;
    notification.title = QStringLiteral("nobody listens");
    Gui::SystemNotificationCenter::deliver(notification);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Gui::SystemNotificationCenter::isAuthorized());
}

TEST(SystemNotifications, TitleBodyPictureAndSoundReachTheDaemon) {
    bus();
    auto daemon = DBusMock::fromTemplate(QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications"),
                                         QStringLiteral("/org/freedesktop/Notifications"),
                                         QStringLiteral("org.freedesktop.Notifications"));
    ASSERT_EQ(daemon->start(), QString());
    ASSERT_TRUE(Gui::SystemNotificationCenter::isAvailable());

    QPixmap picture(300, 200);
    picture.fill(Qt::blue);
    Gui::SystemNotification notification;
    notification.title = QStringLiteral("Compressed");
    notification.subtitle = QStringLiteral("12 files");
    notification.body = QStringLiteral("Saved 4 MB");
    notification.picture = picture;
    notification.sound = true;
    Gui::SystemNotificationCenter::deliver(notification);  // asks for authorisation first
    ASSERT_TRUE(waitUntil([&] { return daemon->calls(QStringLiteral("Notify")).size() == 1; }));
    EXPECT_TRUE(Gui::SystemNotificationCenter::isAuthorized());
    const QVariantList call = daemon->calls(QStringLiteral("Notify")).first();
    EXPECT_EQ(call.at(3).toString(), QStringLiteral("Compressed"));
    EXPECT_EQ(call.at(4).toString(), QStringLiteral("12 files\nSaved 4 MB"));
    const QVariantMap hints = hintsOf(call);
    EXPECT_EQ(hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));
    const QString picturePath = hints.value(QStringLiteral("image-path")).toString();
    const QImage square(picturePath);
    EXPECT_EQ(square.size(), QSize(200, 200));

    // Closing the notification removes its picture file.
    QDBusMessage close = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                        QStringLiteral("/org/freedesktop/Notifications"),
                                                        QStringLiteral("org.freedesktop.Notifications"),
                                                        QStringLiteral("CloseNotification"));
    close << int(1);
    QDBusConnection::sessionBus().call(close);
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(picturePath); }));

    // A notification without a picture or sound carries no such hints; an empty title is sent.
    Gui::SystemNotification plain;
    plain.body = QStringLiteral("only a body");
    Gui::SystemNotificationCenter::deliver(plain);
    ASSERT_TRUE(waitUntil([&] { return daemon->calls(QStringLiteral("Notify")).size() == 2; }));
    const QVariantList second = daemon->calls(QStringLiteral("Notify")).at(1);
    EXPECT_EQ(second.at(3).toString(), QString());
    EXPECT_EQ(second.at(4).toString(), QStringLiteral("only a body"));
    EXPECT_TRUE(hintsOf(second).isEmpty());

    // Pictures of notifications still open are removed at exit.
    Gui::SystemNotificationCenter::deliver(notification);
    ASSERT_TRUE(waitUntil([&] { return daemon->calls(QStringLiteral("Notify")).size() == 3; }));
    const QString lastPicture = hintsOf(daemon->calls(QStringLiteral("Notify")).at(2)).value(QStringLiteral("image-path")).toString();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(lastPicture); }));
    Gui::SystemNotificationCenter::deleter();
    EXPECT_FALSE(QFile::exists(lastPicture));
}

TEST(SystemNotifications, DelayAndSquare) {
    const std::pair<double, int> delays[] = {{-1, 1}, {0, 1}, {0.5, 1}, {2.7, 2}, {60, 60}};
    for (const auto& [delay, seconds] : delays) EXPECT_EQ(Gui::SystemNotificationCenter::triggerSeconds(delay), seconds) << delay;
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixel(50, 0, qRgb(255, 0, 0));
    const QImage square = Gui::SystemNotificationCenter::centredSquare(QPixmap::fromImage(image)).toImage();
    EXPECT_EQ(square.size(), QSize(200, 200));
    EXPECT_EQ(square.pixel(0, 0), qRgb(255, 0, 0));
    QImage tall(200, 301, QImage::Format_RGB32);
    tall.fill(Qt::black);
    tall.setPixel(0, 50, qRgb(0, 255, 0));
    EXPECT_EQ(Gui::SystemNotificationCenter::centredSquare(QPixmap::fromImage(tall)).toImage().pixel(0, 0), qRgb(0, 255, 0));
}

TEST(DarkMode, FollowsThePortalsColourScheme) {
    bus();
    DBusMock portal(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                    QStringLiteral("org.freedesktop.portal.Settings"));
    ASSERT_EQ(portal.start(), QString());
    const QString read = QStringLiteral(
        "ret = dbus.UInt32(%1, variant_level=1) if args == ['org.freedesktop.appearance', 'color-scheme'] else dbus.UInt32(9, variant_level=1)");
    ASSERT_EQ(portal.addMethod(QStringLiteral("Read"), QStringLiteral("ss"), QStringLiteral("v"), read.arg(1)), QString());
    EXPECT_TRUE(Gui::OSX::MacDock::isDockBlack());
    ASSERT_EQ(portal.addMethod(QStringLiteral("Read"), QStringLiteral("ss"), QStringLiteral("v"), read.arg(2)), QString());
    EXPECT_FALSE(Gui::OSX::MacDock::isDockBlack());  // 2: prefer light

    // A change of the setting is announced; other settings are not.
    Gui::OSX::MacDock* dock = Gui::OSX::MacDock::instance();
    QSignalSpy changed(dock, &Gui::OSX::MacDock::dockColorChanged);
    auto emitSetting = [](const QString& group, const QString& key) {
        QDBusMessage signal = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        signal << QStringLiteral("org.freedesktop.portal.Settings") << QStringLiteral("SettingChanged") << QStringLiteral("ssv")
               << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(group)), QVariant::fromValue(QDBusVariant(key)),
                                                   QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u))))});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(signal);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    };
    emitSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"));
    emitSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(changed.count(), 1);
}

TEST(SystemSleep, InhibitsTheScreenSaverOnlyWithTheSwitchOn) {
    bus();
    QTemporaryDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    DBusMock screenSaver(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                         QStringLiteral("org.freedesktop.ScreenSaver"));
    ASSERT_EQ(screenSaver.start(), QString());
    ASSERT_EQ(screenSaver.addMethod(QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"), QStringLiteral("ret = 42")),
              QString());
    ASSERT_EQ(screenSaver.addMethod(QStringLiteral("UnInhibit"), QStringLiteral("u")), QString());

    EXPECT_FALSE(Base::SystemSleep::isSet());
    Base::SystemSleep::preventIf(true);  // switch off: nothing held
    EXPECT_FALSE(Base::SystemSleep::isPrevented());
    EXPECT_TRUE(screenSaver.calls(QStringLiteral("Inhibit")).isEmpty());

    QSignalSpy changed(Base::SystemSleep::instance(), &Base::SystemSleep::preventingEnabledChanged);
    Base::SystemSleep::setEnabled(true);
    Base::SystemSleep::setEnabled(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(QSettings().value(QStringLiteral("Settings/preventSleep")).toBool());
    Base::SystemSleep::preventIf(true);
    Base::SystemSleep::preventIf(true);
    EXPECT_TRUE(Base::SystemSleep::isPrevented());
    ASSERT_EQ(screenSaver.calls(QStringLiteral("Inhibit")).size(), 1);
    Base::SystemSleep::preventIf(false);
    EXPECT_FALSE(Base::SystemSleep::isPrevented());
    const auto released = screenSaver.calls(QStringLiteral("UnInhibit"));
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(released.first().at(0).toUInt(), 42u);
}

}  // namespace
