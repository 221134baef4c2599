#include "base/SystemNotificationCenter.h"

#include "base/Dispatch.h"
#include "base/FileSystem.h"
#include "base/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <cmath>
#include <mutex>

namespace Gui {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString channel = QStringLiteral("SystemNotificationCenter");

// The answer of the most recent query, read and written from any thread.
std::atomic<bool> hasAnswer{false};
std::atomic<bool> granted{false};

// Whether the service is there: asked once on a worker thread (the window never waits for the
// bus), then kept current by watching the service's name. -1 until the first answer.
std::atomic<int> available{-1};
std::atomic<bool> authorizeWhenKnown{false};
std::mutex availabilityLock;
unsigned availabilityGeneration = 0;

void setAvailable(bool value, unsigned generation) {
    int before = -1;
    {
        std::lock_guard<std::mutex> guard(availabilityLock);
        if (generation != availabilityGeneration) return;  // a newer answer came first
        before = available.exchange(value ? 1 : 0);
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    if (before != (value ? 1 : 0)) {
        // Told on the main thread with the answer of that moment, so listeners never see an older one.
        QMetaObject::invokeMethod(
            application,
            [] {
                if (SystemNotificationCenter* center = SystemNotificationCenter::instance())
                    emit center->availabilityChanged(SystemNotificationCenter::isAvailable());
            },
            Qt::QueuedConnection);
    }
    if (value && authorizeWhenKnown.exchange(false))
        QMetaObject::invokeMethod(application, [] { SystemNotificationCenter::authorize(); }, Qt::QueuedConnection);
}

void askAvailability() {
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> guard(availabilityLock);
        generation = ++availabilityGeneration;
    }
    QThreadPool::globalInstance()->start([generation] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        const bool yes = bus.isConnected() && bus.interface() &&
                         (bus.interface()->isServiceRegistered(service).value() ||
                          bus.interface()->activatableServiceNames().value().contains(service));
        setAvailable(yes, generation);
    });
}

// First use, on the main thread: the watcher lives as long as the application object.
void startWatching() {
    static std::once_flag once;
    std::call_once(once, [] {
        QCoreApplication* application = QCoreApplication::instance();
        if (application && QThread::currentThread() == application->thread()) {
            auto* watcher = new QDBusServiceWatcher(service, QDBusConnection::sessionBus(),
                                                    QDBusServiceWatcher::WatchForOwnerChange, application);
            QObject::connect(watcher, &QDBusServiceWatcher::serviceRegistered, [] {
                unsigned generation = 0;
                {
                    std::lock_guard<std::mutex> guard(availabilityLock);
                    generation = ++availabilityGeneration;
                }
                setAvailable(true, generation);
            });
            // Gone from the bus: it may still be started on demand, which only the bus can say.
            QObject::connect(watcher, &QDBusServiceWatcher::serviceUnregistered, [] { askAvailability(); });
        }
        askAvailability();
    });
}

// The desktop entry the application is installed under, when it has one.
QString desktopEntry() { return QGuiApplication::desktopFileName(); }

// A body as a service that reads markup shows it as it stands: the body is text (what the
// application's own toast shows), never markup, so no tag, link or picture in it takes effect.
QString escapedForMarkup(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QLatin1StringView("&amp;");
        else if (c == u'<')
            escaped += QLatin1StringView("&lt;");
        else if (c == u'>')
            escaped += QLatin1StringView("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace

SystemNotificationCenter::SystemNotificationCenter() {
    QDBusConnection::sessionBus().connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                                          SLOT(onNotificationClosed(uint, uint)));
}

SystemNotificationCenter::~SystemNotificationCenter() {
    for (const QString& picture : std::as_const(pictures_)) QFile::remove(picture);
}

bool SystemNotificationCenter::isAvailable() {
    startWatching();
    return available.load() == 1;
}

bool SystemNotificationCenter::isAuthorized() { return isAvailable() && hasAnswer.load() && granted.load(); }

void SystemNotificationCenter::authorize() {
    startWatching();
    // Asked before the first answer about the service: authorised as soon as it is known to be there.
    if (available.load() < 0) authorizeWhenKnown.store(true);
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
    // The desktop shows the application's name and icon from its installed entry; the icon is
    // installed under the entry's name in the icon theme.
    const QString entry = desktopEntry();
    if (!entry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), entry);
    const QString identifier = notification.identifier;
    QPointer<SystemNotificationCenter> self(this);
    QTimer::singleShot(triggerSeconds(notification.delay) * 1000, this, [=, this] {
        if (!self) return;
        // Asked each time: the service that shows it may have been replaced by another since.
        const QDBusMessage capabilities =
            QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
        auto* asked = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(capabilities, 5000), this);
        connect(asked, &QDBusPendingCallWatcher::finished, this, [=, this](QDBusPendingCallWatcher* answer) {
            answer->deleteLater();
            const QDBusPendingReply<QStringList> reply = *answer;
            // A service that does not say what it reads is taken to read markup: escaped text
            // then at worst shows its entities, where unescaped text could show a link.
            const bool markup = reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
            notify(notification.title, markup ? escapedForMarkup(body) : body, hints, entry, identifier, picturePath);
        });
    });
}

void SystemNotificationCenter::notify(const QString& title, const QString& body, const QVariantMap& hints,
                                      const QString& entry, const QString& identifier, const QString& picturePath) {
    QDBusMessage notify = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    notify << QCoreApplication::applicationName() << idsByIdentifier_.value(identifier, 0u) << entry << title << body
           << QStringList() << hints << int(-1);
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
}

void SystemNotificationCenter::onNotificationClosed(uint id, uint) { removePicture(id); }

void SystemNotificationCenter::removePicture(uint id) {
    const QString picture = picturesById_.take(id);
    if (picture.isEmpty()) return;
    QFile::remove(picture);
    pictures_.remove(picture);
}

}  // namespace Gui
