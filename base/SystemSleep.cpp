/*
 * Keeps the user's choice to prevent sleep and turns it into an inhibition held at the desktop's
 * screen saver service. SystemSleep loads the setting on first use and passes changes in demand to
 * ScreenSaverInhibitor, which talks to the session bus without waiting. Success is therefore
 * assumed at first, and a refusal comes back later through inhibitionRefused.
 */
#include "base/SystemSleep.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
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
    // Set before the signal, so a listener that calls isEnabled() already gets the new value.
    enabled = value;
    if (SystemSleep* service = instance()) emit service->preventingEnabledChanged();
    QSettings().setValue(preventSleepKey, value);
}

// Clearing the flag lets the next preventIf(true) ask the service again instead of being dropped
// as a repeat.
void SystemSleep::inhibitionRefused() { prevented = false; }

// Tells a stored choice, even a stored false, from the default.
bool SystemSleep::isSet() { return QSettings().contains(preventSleepKey); }

bool SystemSleep::isPrevented() {
    load();
    return prevented;
}

void SystemSleep::preventIf(bool prevent) {
    load();
    if (!enabled || prevent == prevented) return;
    if (prevent) {
        // True here means asked for, not yet granted. A refusal arrives through the event loop,
        // after this assignment, so it isn't overwritten.
        prevented = Linux::ScreenSaverInhibitor::prevent();
    } else {
        Linux::ScreenSaverInhibitor::cancel();
        prevented = false;
    }
}

namespace Linux {

namespace {

// The inhibition is asked for and released without waiting: the answer arrives later on the main
// thread. `wanted` is what the application last asked for; a late answer is matched against it.
bool held = false;
bool pending = false;
bool wanted = false;
uint cookie = 0;

QDBusMessage screenSaverCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

void release() {
    if (!held) return;
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    // The cookie must stay a uint, because its C++ type sets the D-Bus type of the argument.
    call << cookie;
    QDBusConnection::sessionBus().asyncCall(call, 5000);
    held = false;
}

}  // namespace

bool ScreenSaverInhibitor::prevent() {
    wanted = true;
    // One request at a time: each Inhibit gets its own cookie and only one is kept, so a second
    // could never be released. After prevent, cancel, prevent during one pending call, the single
    // answer is simply kept.
    if (held || pending) return true;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Prevent system sleep");
    pending = true;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 5000),
                                                QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        pending = false;
        const QDBusMessage reply = answer->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            // If cancel() came first, the refusal changes nothing and isn't passed on.
            if (wanted) inhibitionFailed();
            return;
        }
        cookie = reply.arguments().constFirst().toUInt();
        held = true;
        // cancel() found nothing held and sent nothing, so the release happens here: a cookie of 7
        // arrives, is stored and goes straight back in UnInhibit.
        if (!wanted) release();  // cancelled while the answer was on its way
    });
    return true;
}

void ScreenSaverInhibitor::cancel() {
    wanted = false;
    release();
}

// False while the answer is pending, when SystemSleep::isPrevented() can already be true.
bool ScreenSaverInhibitor::isPrevented() { return held; }

void ScreenSaverInhibitor::inhibitionFailed() { SystemSleep::inhibitionRefused(); }

}  // namespace Linux

}  // namespace Base
