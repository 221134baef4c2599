// Notifications of the desktop, shown beside the application's own windows. The desktop side is
// the session bus service org.freedesktop.Notifications: a title (summary), a body (the subtitle
// and body lines), a picture (a square JPEG in the temporary folder named by the "image-path"
// hint, removed when the notification is closed or at exit) and the default sound (the
// "sound-name" hint), and the application's icon and "desktop-entry" hint, both named after the
// installed desktop entry (QGuiApplication::desktopFileName). Delivery is fire and forget; every
// failure is silent.
//
// Whether the service is there is asked once, off the main thread, and then followed by watching
// its name on the bus; isAvailable() answers from that and never waits (false until known).
// availabilityChanged() tells, on the main thread, when the answer is first known and whenever it
// changes.
//
// Authorisation: the service's answer to a query means authorised; no service, or no answer,
// means not authorised. Without the service nothing is delivered and nothing fails.
//
// The subtitle and body are text, shown as they stand: where the service reads markup in a body
// (it lists "body-markup" among its capabilities, asked before each notification) "&", "<" and ">"
// go escaped, so no tag, link or picture in them takes effect.
#pragma once

#include "base/SafeSingleton.h"

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace Gui {

struct SystemNotification {
    QString identifier;  // the same identifier replaces the notification shown before; empty: a new one
    QString title;
    QString subtitle;
    QString body;
    QPixmap picture;
    bool sound = false;
    double delay = -1;  // seconds; not above 1 means 1 second
};

class SystemNotificationCenter : public Base::SafeSingleton<SystemNotificationCenter> {
    Q_OBJECT
public:
    ~SystemNotificationCenter() override;

    Q_INVOKABLE static bool isAvailable();
    Q_INVOKABLE static bool isSoundSupported() { return true; }
    Q_INVOKABLE static bool isDelaySupported() { return true; }
    Q_INVOKABLE static bool isAuthorized();
    Q_INVOKABLE static void authorize();
    Q_INVOKABLE static void deliver(const Gui::SystemNotification& notification);

    // Asks the service; `callback` (may be empty) gets the answer on the main thread.
    static void authorize(std::function<void(bool granted)> callback);
    // The whole seconds before a notification is shown: the delay's whole part, at least 1.
    static int triggerSeconds(double delay);
    // The centred square of a picture.
    static QPixmap centredSquare(const QPixmap& picture);

signals:
    void notificationActivated();
    // The service's availability became known or changed; `available` is isAvailable() now.
    void availabilityChanged(bool available);

protected:
    SystemNotificationCenter();

private slots:
    void onNotificationClosed(uint id, uint reason);

private:
    void post(const Gui::SystemNotification& notification);
    // The Notify call with the body as the service is to read it.
    void notify(const QString& title, const QString& body, const QVariantMap& hints, const QString& entry,
                const QString& identifier, const QString& picturePath);
    void removePicture(uint id);

    QHash<QString, uint> idsByIdentifier_;
    QHash<uint, QString> picturesById_;
    // Every picture file written and not yet removed, shown or still on its way.
    QSet<QString> pictures_;
};

}  // namespace Gui

Q_DECLARE_METATYPE(Gui::SystemNotification)
