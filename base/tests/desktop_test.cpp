// Desktop services over a private session bus with python3-dbusmock peers: system notifications
// (the notification daemon template), dark mode from a fake settings portal, and sleep prevention
// through the screen saver's inhibition.
#include "base/MacDock.h"
#include "base/SystemNotificationCenter.h"
#include "base/SystemSleep.h"
#include "base/linux/FileManager.h"

#include "dbus_peers.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using base_test::DBusMock;

base_test::SessionBus& bus() {
    static base_test::SessionBus sessionBus;
    static const QString started = sessionBus.start();
    EXPECT_TRUE(started.isEmpty()) << started.toStdString();
    return sessionBus;
}

// The longest time the main thread went without turning its event loop: while `start` ran, and
// then while the loop ran until `done` held. A call that waits for a slow peer shows here as a
// stall of its whole wait; the limit separates that from none, it is not a speed target. The peers
// here take two seconds to answer, so half of that tells a wait from a loaded machine's slow turn.
constexpr qint64 stallLimitMs = 1000;

// The loop is watched by a timer that beats every few milliseconds: a stall holds the beat back,
// and the longest gap between two beats is the longest stall (and a beat's interval).
qint64 longestStall(const std::function<void()>& start, const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    start();
    qint64 longest = clock.elapsed();
    if (done()) return longest;
    QEventLoop loop;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, clock.restart());
        if (done()) loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    clock.restart();
    beat.start();
    loop.exec();
    return longest;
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

// What a notification service shows for a body: where it reads markup, the body read as markup
// (its text, and every element in it, which takes effect rather than showing), else the body as
// it stands. Markup that is not well formed is reported as such.
struct ShownBody {
    QString text;
    QStringList elements;
    QString error;
};
ShownBody shownBody(const QString& body, bool readsMarkup) {
    if (!readsMarkup) return {body, {}, {}};
    ShownBody shown;
    QXmlStreamReader reader(QStringLiteral("<markup>") + body + QStringLiteral("</markup>"));
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() != QLatin1StringView("markup")) shown.elements << reader.name().toString();
            break;
        case QXmlStreamReader::Characters: shown.text += reader.text(); break;
        default: break;
        }
    }
    if (reader.hasError()) shown.error = reader.errorString();
    return shown;
}

// A notification's text shows as it stands, whether or not the service reads markup in a body:
// no tag of it takes effect, so a link or a picture in it is shown as its text.
TEST(SystemNotifications, TheBodyShowsAsItsText) {
    bus();
    struct Body {
        const char* title;
        QString subtitle;
        QString body;
    };
    const Body bodies[] = {
        {"plain", {}, QStringLiteral("Saved 4 MB")},
        {"empty", {}, {}},
        {"a tag", {}, QStringLiteral("Type <b>bold</b> here")},
        {"ampersands", {}, QStringLiteral("Fish & chips &amp; peas &#60;b&#62;")},
        {"angle brackets", {}, QStringLiteral("1 < 2 > 0 <<>>")},
        {"a link", {}, QStringLiteral("Or <a href=\"file:///etc/passwd\">this</a>")},
        {"a picture", {}, QStringLiteral("<img src=\"file:///etc/hostname\" alt=\"x\"/> here")},
        {"a subtitle with markup", QStringLiteral("<i>12</i> files & more"), QStringLiteral("<u>all</u> saved")},
    };
    struct Service {
        const char* name;
        QString parameters;  // the template's, none for its own capabilities
        bool readsMarkup;
    };
    const Service services[] = {
        {"reads markup", {}, true},
        {"reads text", QStringLiteral(R"({"capabilities": "body actions"})"), false},
    };
    for (const Service& service : services) {
        SCOPED_TRACE(service.name);
        auto daemon = DBusMock::fromTemplate(QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications"),
                                             QStringLiteral("/org/freedesktop/Notifications"),
                                             QStringLiteral("org.freedesktop.Notifications"), service.parameters);
        ASSERT_EQ(daemon->start(), QString());
        ASSERT_TRUE(QTest::qWaitFor([] { return Gui::SystemNotificationCenter::isAvailable(); }, 10000));
        for (const Body& body : bodies) {
            Gui::SystemNotification notification;
            notification.title = QString::fromLatin1(body.title);
            notification.subtitle = body.subtitle;
            notification.body = body.body;
            Gui::SystemNotificationCenter::deliver(notification);
        }
        const auto delivered = [&] { return daemon->calls(QStringLiteral("Notify")).size(); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return delivered() == qsizetype(std::size(bodies)); }, 20000)) << delivered();
        EXPECT_EQ(daemon->calls(QStringLiteral("GetCapabilities")).size(), qsizetype(std::size(bodies)));
        const QList<QVariantList> calls = daemon->calls(QStringLiteral("Notify"));
        for (const Body& body : bodies) {
            SCOPED_TRACE(body.title);
            const auto call = std::find_if(calls.begin(), calls.end(),
                                           [&](const QVariantList& c) { return c.at(3).toString() == QLatin1StringView(body.title); });
            ASSERT_NE(call, calls.end());
            const QString sent = call->at(4).toString();
            const ShownBody shown = shownBody(sent, service.readsMarkup);
            const QString text = body.subtitle.isEmpty() ? body.body : body.subtitle + u'\n' + body.body;
            EXPECT_EQ(shown.text.toStdString(), text.toStdString()) << "sent: " << sent.toStdString();
            EXPECT_TRUE(shown.elements.isEmpty()) << shown.elements.join(u' ').toStdString();
            EXPECT_TRUE(shown.error.isEmpty()) << shown.error.toStdString();
        }
        daemon.reset();
        ASSERT_TRUE(QTest::qWaitFor([] { return !Gui::SystemNotificationCenter::isAvailable(); }, 10000));
    }
}

TEST(SystemNotifications, TitleBodyPictureAndSoundReachTheDaemon) {
    bus();
    auto daemon = DBusMock::fromTemplate(QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications"),
                                         QStringLiteral("/org/freedesktop/Notifications"),
                                         QStringLiteral("org.freedesktop.Notifications"));
    ASSERT_EQ(daemon->start(), QString());
    // Availability is learnt from the bus without waiting for it.
    ASSERT_TRUE(QTest::qWaitFor([] { return Gui::SystemNotificationCenter::isAvailable(); }, 10000));
    // Installed under this desktop entry: the notifications carry its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zeltoimagecompressor"));

    QPixmap picture(300, 200);
    picture.fill(Qt::blue);
    Gui::SystemNotification notification;
    notification.title = QStringLiteral("Compressed");
    notification.subtitle = QStringLiteral("12 files");
    notification.body = QStringLiteral("Saved 4 MB");
    notification.picture = picture;
    notification.sound = true;
    Gui::SystemNotificationCenter::deliver(notification);  // asks for authorisation first
    ASSERT_TRUE(QTest::qWaitFor([&] { return daemon->calls(QStringLiteral("Notify")).size() == 1; }, 10000));
    EXPECT_TRUE(Gui::SystemNotificationCenter::isAuthorized());
    const QVariantList call = daemon->calls(QStringLiteral("Notify")).first();
    EXPECT_EQ(call.at(2).toString(), QStringLiteral("zeltoimagecompressor"));  // the icon
    EXPECT_EQ(call.at(3).toString(), QStringLiteral("Compressed"));
    EXPECT_EQ(call.at(4).toString(), QStringLiteral("12 files\nSaved 4 MB"));
    const QVariantMap hints = hintsOf(call);
    EXPECT_EQ(hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));
    EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("zeltoimagecompressor"));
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(picturePath); }, 10000));

    // A notification without a picture or sound carries no such hints; an empty title is sent.
    Gui::SystemNotification plain;
    plain.body = QStringLiteral("only a body");
    Gui::SystemNotificationCenter::deliver(plain);
    ASSERT_TRUE(QTest::qWaitFor([&] { return daemon->calls(QStringLiteral("Notify")).size() == 2; }, 10000));
    const QVariantList second = daemon->calls(QStringLiteral("Notify")).at(1);
    EXPECT_EQ(second.at(3).toString(), QString());
    EXPECT_EQ(second.at(4).toString(), QStringLiteral("only a body"));
    EXPECT_EQ(hintsOf(second).keys(), QStringList{QStringLiteral("desktop-entry")});

    // Pictures of notifications still open are removed at exit.
    Gui::SystemNotificationCenter::deliver(notification);
    ASSERT_TRUE(QTest::qWaitFor([&] { return daemon->calls(QStringLiteral("Notify")).size() == 3; }, 10000));
    const QString lastPicture = hintsOf(daemon->calls(QStringLiteral("Notify")).at(2)).value(QStringLiteral("image-path")).toString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(lastPicture); }, 10000));
    Gui::SystemNotificationCenter::deleter();
    EXPECT_FALSE(QFile::exists(lastPicture));

    // The service leaving the bus is seen too.
    daemon.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return !Gui::SystemNotificationCenter::isAvailable(); }, 10000));
    QGuiApplication::setDesktopFileName(QString());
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

void emitPortalSetting(const QString& group, const QString& key, uint value) {
    QDBusMessage signal = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    signal << QStringLiteral("org.freedesktop.portal.Settings") << QStringLiteral("SettingChanged") << QStringLiteral("ssv")
           << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(group)), QVariant::fromValue(QDBusVariant(key)),
                                               QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(value))))});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(signal);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
}

TEST(DarkMode, FollowsThePortalsColourSchemeWithoutWaitingForIt) {
    bus();
    DBusMock portal(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                    QStringLiteral("org.freedesktop.portal.Settings"));
    ASSERT_EQ(portal.start(), QString());
    // The portal takes two seconds to answer the first reading: prefer dark.
    ASSERT_EQ(portal.addMethod(QStringLiteral("Read"), QStringLiteral("ss"), QStringLiteral("v"),
                               QStringLiteral("time.sleep(2)\n"
                                              "ret = dbus.UInt32(1 if args == ['org.freedesktop.appearance', 'color-scheme'] "
                                              "else 9, variant_level=1)")),
              QString());
    Gui::OSX::MacDock* dock = nullptr;
    const qint64 stall = longestStall(
        [&dock] {
            Gui::OSX::MacDock::isDockBlack();  // the palette answers until the portal does
            dock = Gui::OSX::MacDock::instance();
        },
        [&dock] { return dock && dock->hasPreference(); });
    EXPECT_LT(stall, stallLimitMs);
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->hasPreference());
    EXPECT_TRUE(dock->prefersDark());
    EXPECT_TRUE(Gui::OSX::MacDock::isDockBlack());
    EXPECT_EQ(portal.calls(QStringLiteral("Read")).size(), 1);

    // A change of the setting is announced with its value; other settings are not.
    QSignalSpy changed(dock, &Gui::OSX::MacDock::dockColorChanged);
    emitPortalSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 2);
    emitPortalSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);  // prefer light
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(Gui::OSX::MacDock::isDockBlack());
    EXPECT_TRUE(dock->hasPreference());
    // No preference: the palette decides again.
    emitPortalSetting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(dock->hasPreference());
    EXPECT_EQ(portal.calls(QStringLiteral("Read")).size(), 1);  // the signal carries the value
}

TEST(SystemSleep, InhibitsTheScreenSaverOnlyWithTheSwitchOnWithoutWaiting) {
    bus();
    QTemporaryDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    DBusMock screenSaver(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                         QStringLiteral("org.freedesktop.ScreenSaver"));
    ASSERT_EQ(screenSaver.start(), QString());
    // The screen saver takes two seconds to answer.
    ASSERT_EQ(screenSaver.addMethod(QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"),
                                    QStringLiteral("time.sleep(2)\nret = 42")),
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
    const qint64 stall = longestStall(
        [] {
            Base::SystemSleep::preventIf(true);
            Base::SystemSleep::preventIf(true);
        },
        [] { return Base::Linux::ScreenSaverInhibitor::isPrevented(); });
    EXPECT_LT(stall, stallLimitMs);
    EXPECT_TRUE(Base::SystemSleep::isPrevented());
    EXPECT_TRUE(Base::Linux::ScreenSaverInhibitor::isPrevented());
    ASSERT_EQ(screenSaver.calls(QStringLiteral("Inhibit")).size(), 1);
    Base::SystemSleep::preventIf(false);
    EXPECT_FALSE(Base::SystemSleep::isPrevented());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenSaver.calls(QStringLiteral("UnInhibit")).size() == 1; }, 10000));
    EXPECT_EQ(screenSaver.calls(QStringLiteral("UnInhibit")).first().at(0).toUInt(), 42u);

    // Released while the answer is still on its way: the inhibition goes as soon as it comes, two
    // seconds on.
    Base::SystemSleep::preventIf(true);
    Base::SystemSleep::preventIf(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenSaver.calls(QStringLiteral("UnInhibit")).size() == 2; }, 20000));
    EXPECT_FALSE(Base::Linux::ScreenSaverInhibitor::isPrevented());
}

// Records the local folders the desktop is asked to open.
class FolderOpener : public QObject {
    Q_OBJECT
public:
    FolderOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST(FileManager, ASlowAnswerOpensNoSecondWindow) {
    bus();
    DBusMock manager(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                     QStringLiteral("org.freedesktop.FileManager1"));
    ASSERT_EQ(manager.start(), QString());
    // The file manager shows the file, but answers only after the call's time limit.
    ASSERT_EQ(manager.addMethod(QStringLiteral("ShowItems"), QStringLiteral("ass"), QString(), QStringLiteral("time.sleep(6)")),
              QString());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("photo.jpg"));
    FolderOpener opener;
    Base::Linux::FileManager::showItem(file);
    QTest::qWait(6500);
    EXPECT_EQ(manager.calls(QStringLiteral("ShowItems")).size(), 1);
    EXPECT_TRUE(opener.opened.isEmpty());
}

}  // namespace

#include "desktop_test.moc"
