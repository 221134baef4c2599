// The theme's dark mode follows the desktop: a settings portal (python3-dbusmock on a private
// session bus) announces the colour scheme, and the palette of the theme of "velmora.gui" turns
// dark or light.
#include "base/QmlMetaTypeInit.h"

#include "dbus_peers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

void announceColourScheme(uint value) {
    QDBusMessage signal = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    signal << QStringLiteral("org.freedesktop.portal.Settings") << QStringLiteral("SettingChanged") << QStringLiteral("ssv")
           << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(QStringLiteral("org.freedesktop.appearance"))),
                                               QVariant::fromValue(QDBusVariant(QStringLiteral("color-scheme"))),
                                               QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(value))))});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(signal);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
}

TEST(Theme, FollowsTheDesktopsDarkPreference) {
    // The bus comes first: the desktop services connect to it when they are first used.
    base_test::SessionBus bus;
    ASSERT_EQ(bus.start(), QString());
    base_test::DBusMock portal(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                               QStringLiteral("org.freedesktop.portal.Settings"));
    ASSERT_EQ(portal.start(), QString());
    ASSERT_EQ(portal.addMethod(QStringLiteral("Read"), QStringLiteral("ss"), QStringLiteral("v"),
                               QStringLiteral("ret = dbus.UInt32(1 if args == ['org.freedesktop.appearance', "
                                              "'color-scheme'] else 0, variant_level=1)")),
              QString());

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/gui/qml"));  // the QML files of "velmora.gui"
    Base::Qml::MetaTypeInit::addImportPath(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport velmora.gui 1.0 as Gui\n"
                      "QtObject { property Gui.Palette palette: Gui.Palette {}\n"
                      "           property bool dark: palette.darkTheme }\n",
                      QUrl(QStringLiteral("qrc:/gui-tests/theme.qml")));
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_TRUE(probe) << component.errorString().toStdString();
    // The offscreen palette is light; the portal's "prefer dark" turns the theme dark.
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe->property("dark").toBool(); }, 10000));
    EXPECT_EQ(portal.calls(QStringLiteral("Read")).size(), 1);
    announceColourScheme(2);  // prefer light
    EXPECT_TRUE(QTest::qWaitFor([&] { return !probe->property("dark").toBool(); }, 10000));
    announceColourScheme(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe->property("dark").toBool(); }, 10000));
}

}  // namespace
