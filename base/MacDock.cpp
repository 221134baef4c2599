#include "base/MacDock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace Gui::OSX {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrap(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

}  // namespace

MacDock::MacDock() {
    QDBusConnection::sessionBus().connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                                          this, SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

bool MacDock::isDockBlack() {
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearance << colorScheme;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(read, QDBus::Block, 2000);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        bool ok = false;
        const uint scheme = unwrap(reply.arguments().constFirst()).toUInt(&ok);
        if (ok) return scheme == 1;
    }
    if (!qGuiApp) return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void MacDock::onSettingChanged(const QString& group, const QString& key, const QDBusVariant&) {
    if (group == appearance && key == colorScheme) emit dockColorChanged();
}

}  // namespace Gui::OSX
