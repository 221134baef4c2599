#include "base/SystemSleep.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSettings>

namespace Base {

namespace {

const QString preventSleepKey = QStringLiteral("Settings/preventSleep");
bool enabled = false;
bool prevented = false;
bool initialized = false;

void load() {
    if (!initialized) SystemSleep::restore();
}

}  // namespace

void SystemSleep::restore() {
    enabled = QSettings().value(preventSleepKey, false).toBool();
    initialized = true;
}

bool SystemSleep::isEnabled() {
    load();
    return enabled;
}

void SystemSleep::setEnabled(bool value) {
    load();
    if (value == enabled) return;
    enabled = value;
    if (SystemSleep* service = instance()) emit service->preventingEnabledChanged();
    QSettings().setValue(preventSleepKey, value);
}

bool SystemSleep::isSet() { return QSettings().contains(preventSleepKey); }

bool SystemSleep::isPrevented() {
    load();
    return prevented;
}

void SystemSleep::preventIf(bool prevent) {
    load();
    if (!enabled || prevent == prevented) return;
    if (prevent) {
        prevented = Linux::ScreenSaverInhibitor::prevent();
    } else {
        Linux::ScreenSaverInhibitor::cancel();
        prevented = false;
    }
}

namespace Linux {

namespace {

bool held = false;
uint cookie = 0;

QDBusMessage screenSaverCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

}  // namespace

bool ScreenSaverInhibitor::prevent() {
    if (held) return true;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Prevent system sleep");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    cookie = reply.arguments().constFirst().toUInt();
    held = true;
    return true;
}

void ScreenSaverInhibitor::cancel() {
    if (!held) return;
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << cookie;
    QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    held = false;
}

bool ScreenSaverInhibitor::isPrevented() { return held; }

}  // namespace Linux

}  // namespace Base
