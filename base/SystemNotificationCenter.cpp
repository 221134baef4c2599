#include "base/SystemNotificationCenter.h"

#include "base/Dispatch.h"
#include "base/FileSystem.h"
#include "base/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <cmath>

namespace Gui {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString channel = QStringLiteral("SystemNotificationCenter");

// The answer of the most recent query, read and written from any thread.
std::atomic<bool> hasAnswer{false};
std::atomic<bool> granted{false};

}  // namespace

SystemNotificationCenter::SystemNotificationCenter() {
    QDBusConnection::sessionBus().connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                                          SLOT(onNotificationClosed(uint, uint)));
}

SystemNotificationCenter::~SystemNotificationCenter() {
    for (const QString& picture : std::as_const(pictures_)) QFile::remove(picture);
}

bool SystemNotificationCenter::isAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    return bus.interface()->isServiceRegistered(service).value() ||
           bus.interface()->activatableServiceNames().value().contains(service);
}

bool SystemNotificationCenter::isAuthorized() { return isAvailable() && hasAnswer.load() && granted.load(); }

void SystemNotificationCenter::authorize() {
    if (isAvailable()) authorize(std::function<void(bool)>());
}

void SystemNotificationCenter::authorize(std::function<void(bool granted)> callback) {
    if (!isAvailable()) return;
    const QDBusMessage query =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetServerInformation"));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(query, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [callback = std::move(callback)](QDBusPendingCallWatcher* call) {
                         const bool answered = !call->isError();
                         granted.store(answered);
                         hasAnswer.store(true);
                         call->deleteLater();
                         if (callback) callback(answered);
                     });
}

int SystemNotificationCenter::triggerSeconds(double delay) {
    const double whole = std::trunc(delay);
    return whole >= 1 ? int(whole) : 1;
}

QPixmap SystemNotificationCenter::centredSquare(const QPixmap& picture) {
    const int side = std::min(picture.width(), picture.height());
    return picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
}

void SystemNotificationCenter::deliver(const Gui::SystemNotification& notification) {
    if (!isAvailable()) return;
    if (hasAnswer.load()) {
        SystemNotificationCenter* center = instance();
        if (granted.load() && center) center->post(notification);
        return;
    }
    auto answer = Base::Dispatch::executableInContextThread(QCoreApplication::instance(), [notification](bool yes) {
        Base::Log::info(channel, yes ? QStringLiteral("authorization granted") : QStringLiteral("authorization not granted"));
        SystemNotificationCenter* center = instance();
        if (yes && center) center->post(notification);
    });
    authorize([answer](bool yes) { answer(yes); });
}

void SystemNotificationCenter::post(const Gui::SystemNotification& notification) {
    QString picturePath;
    if (!notification.picture.isNull()) {
        const QString folder = Base::FileSystem::location(QStandardPaths::TempLocation, false, false);
        picturePath = Base::FileSystem::generateUniqueFilePath(folder, QString(), QStringLiteral(".jpg"));
        const bool saved = !picturePath.isEmpty() && centredSquare(notification.picture).save(picturePath, nullptr, -1);
        Base::FileSystem::releaseUniqueFilePath(picturePath);
        if (!saved) {
            if (!picturePath.isEmpty()) QFile::remove(picturePath);
            picturePath.clear();
        } else {
            pictures_.insert(picturePath);
        }
    }
    QString body = notification.subtitle;
    if (!notification.body.isEmpty()) body += (body.isEmpty() ? QString() : QStringLiteral("\n")) + notification.body;
    QVariantMap hints;
    if (!picturePath.isEmpty()) hints.insert(QStringLiteral("image-path"), picturePath);
    if (notification.sound) hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    const QString identifier = notification.identifier;
    QPointer<SystemNotificationCenter> self(this);
    QTimer::singleShot(triggerSeconds(notification.delay) * 1000, this, [=, this] {
        if (!self) return;
        QDBusMessage notify = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
        notify << QCoreApplication::applicationName() << idsByIdentifier_.value(identifier, 0u) << QString()
               << notification.title << body << QStringList() << hints << int(-1);
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify, 5000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, identifier, picturePath](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            QDBusPendingReply<uint> reply = *call;
            if (reply.isError()) {
                if (!picturePath.isEmpty()) {
                    QFile::remove(picturePath);
                    pictures_.remove(picturePath);
                }
                return;
            }
            const uint id = reply.value();
            if (!identifier.isEmpty()) idsByIdentifier_.insert(identifier, id);
            // A replaced notification's picture goes with it.
            if (picturesById_.contains(id)) removePicture(id);
            if (!picturePath.isEmpty()) picturesById_.insert(id, picturePath);
        });
    });
}

void SystemNotificationCenter::onNotificationClosed(uint id, uint) { removePicture(id); }

void SystemNotificationCenter::removePicture(uint id) {
    const QString picture = picturesById_.take(id);
    if (picture.isEmpty()) return;
    QFile::remove(picture);
    pictures_.remove(picture);
}

}  // namespace Gui
