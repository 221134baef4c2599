/*
 * Follows the desktop's colour scheme over D-Bus and answers whether the surroundings are dark.
 * The constructor subscribes to the change signal first and then sends one asynchronous read, so a
 * change between the two is not missed. Both paths bring their value through schemeOf to
 * setScheme, which emits dockColorChanged only when the stored number changes. isDockBlack uses
 * that number if it states a preference and falls back to the palette otherwise.
 */
#include "base/MacDock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QThread>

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

// Anything that is not a number from 0 to 2 counts as no preference: 1 stays 1, while 3 or a value
// that does not convert gives 0.
int schemeOf(const QVariant& value) {
    bool ok = false;
    const uint scheme = unwrap(value).toUInt(&ok);
    return ok && scheme <= 2 ? int(scheme) : 0;
}

}  // namespace

MacDock::MacDock() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The slot's argument type is found by its name: it must be known before the connection.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    // The first reading is answered later; the window never waits for the desktop.
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearance << colorScheme;
    // The watcher is a child of this object, so it goes away with it if the answer is still
    // pending; a call unanswered for 5000 ms finishes with an error and ends in setScheme(0).
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // A change signal that came before this answer carries the newer value, so the answer must
        // not overwrite it.
        if (announced_) return;
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            setScheme(schemeOf(reply.arguments().constFirst()));
        } else {
            setScheme(0);
        }
    });
}

bool MacDock::isDockBlack() {
    const QCoreApplication* application = QCoreApplication::instance();
    // The singleton is touched only on the application's thread; on another thread, or before the
    // application object exists, the preference is skipped.
    MacDock* dock = application && QThread::currentThread() == application->thread() ? instance() : nullptr;
    if (dock && dock->hasPreference()) return dock->prefersDark();
    if (!qGuiApp) return false;
    // Lightness runs from 0 to 255, so a window colour of 127 counts as dark and 128 as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void MacDock::setScheme(int scheme) {
    if (scheme == scheme_) return;
    scheme_ = scheme;
    emit dockColorChanged();
}

void MacDock::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group != appearance || key != colorScheme) return;
    announced_ = true;
    setScheme(schemeOf(value.variant()));
}

}  // namespace Gui::OSX
