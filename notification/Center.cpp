#include "notification/Center.h"

#include "base/Action.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/NotifyList.h"
#include "base/NotifyListModel.h"
#include "base/RichText.h"
#include "feedback/Analytics.h"
#include "feedback/Clock.h"
#include "feedback/Message.h"
#include "feedback/UrlParams.h"
#include "multimedia/AudioPlayer.h"
#include "notification/AnalyticsEvents.h"
#include "notification/Filters.h"
#include "notification/Storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QSettings>
#include <QUrl>

#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>

namespace Notification {

namespace {

const QString irrelevantMark = QStringLiteral("irrelevant");
const QString systemNotificationsKey = QStringLiteral("Settings/systemNotificationsEnabled");
const QString soundKey = QStringLiteral("Settings/notificationSoundEnabled");

// An outside text as a notification shows it: rebuilt from the allowed set of rich text; past a
// bound of rich text, its plain text, cut at a line past the bounds of plain text. A title and a
// button's title are labels of a line or two: past the bound of a label, their plain text is cut
// there. Either is logged, the line starting with `subject`.
enum class Shape : quint8 { Text, Label };
QString shownText(const QString& subject, QLatin1String what, const QString& text, Shape shape) {
    namespace RichText = Base::RichText;
    const RichText::Shown shown = shape == Shape::Label ? RichText::shownInLabel(text) : RichText::shown(text);
    if (shown.form == RichText::Shown::Form::Rich) return shown.markup;
    QString line = QStringLiteral("%1 shown as plain text: its %2 has %3").arg(subject, what, shown.why);
    if (shown.form == RichText::Shown::Form::Cut) {
        if (shape == Shape::Label)
            line += QStringLiteral("; cut at %1 characters").arg(RichText::maxLabelLength);
        else
            line += QStringLiteral("; its %1 characters cut at a line within %2").arg(shown.plainLength).arg(RichText::maxPlainLength);
    }
    Base::Log::warning(QStringLiteral("Notification::Center"), line);
    return shown.markup;
}

Center::SystemNotifier& systemNotifier() {
    static Center::SystemNotifier notifier;
    return notifier;
}

void deliverSystemNotification(const Gui::SystemNotification& notification) {
    if (systemNotifier().deliver)
        systemNotifier().deliver(notification);
    else
        Gui::SystemNotificationCenter::deliver(notification);
}

// Links of in-app messages come from the network: only web pages are opened.
void openWebLink(const QString& url) {
    if (Feedback::UrlParams::openWebLink(url, Feedback::UrlParams::LocaleOption)) return;
    Base::Log::warning(QStringLiteral("Notification::Center"),
                       QStringLiteral("A message link that is no web address was not opened"));
}

QString uuidText(const boost::uuids::uuid& id) { return QString::fromStdString(boost::uuids::to_string(id)); }

}  // namespace

void Center::setSystemNotifier(SystemNotifier notifier) { systemNotifier() = std::move(notifier); }

bool Center::isSystemNotificationAvailable() {
    return systemNotifier().isAvailable ? systemNotifier().isAvailable() : Gui::SystemNotificationCenter::isAvailable();
}

Center::Center(QObject* parent)
    : Base::SafeSingleton<Center>(parent),
      notifications_(new Base::NotifyList(this)),
      model_(new Base::NotifyListModel(notifications_, {}, this)),
      userNotificationList_(new NotificationsFilter(this)),
      newNotifications_(new NewNotificationsFilter(this)) {
    QSettings settings;
    systemNotificationsEnabled_ = settings.value(systemNotificationsKey, isSystemNotificationAvailable()).toBool();
    notificationSoundEnabled_ = settings.value(soundKey, false).toBool();
    // The desktop's answer about its service comes after start-up: until the user chooses, the
    // default follows it.
    if (!systemNotifier().isAvailable) {
        if (Gui::SystemNotificationCenter* service = Gui::SystemNotificationCenter::instance())
            connect(service, &Gui::SystemNotificationCenter::availabilityChanged, this, &Center::followAvailability);
    }
    userNotificationList_->setSourceModel(model_);
    userNotificationList_->sort(0, Qt::AscendingOrder);
    newNotifications_->setSourceModel(model_);
    connect(notifications_, &Base::NotifyList::listChanged, newNotifications_, &QSortFilterProxyModel::invalidate);
    connect(notifications_, &Base::NotifyList::listChanged, this, &Center::onNotificationListChanged);
}

Center::~Center() {
    for (const auto& item : *notifications_) disconnectNotification(item.data());
    timers_.clear();
    registry_.clear();
    delete userNotificationList_;
    delete newNotifications_;
    delete model_;
    delete notifications_;
}

QString Center::createNotificationAnalytics(const Notification& notification) const {
    if (notification.analyticsId().isEmpty()) return {};
    QStringList parts{notification.analyticsId()};
    if (notification.isPinned()) parts << QStringLiteral("pinned");
    if (notificationSoundEnabled_) parts << QStringLiteral("sound");
    if (QGuiApplication::focusWindow() == nullptr && systemNotificationsEnabled_) parts << QStringLiteral("system");
    return parts.join(QLatin1Char('|'));
}

void Center::pushNotification(Params&& params, const QString& id, const QPointer<QObject>& owner, bool irrelevant) {
    pushNotification(QSharedPointer<Notification>::create(std::move(params)), id, owner, irrelevant);
}

void Center::pushNotification(const QSharedPointer<Notification>& notification, const QString& id,
                              const QPointer<QObject>& owner, bool irrelevant) {
    if (!notification) return;
    const QString label = createNotificationAnalytics(*notification);
    if (irrelevant) {
        if (notification->isPreserved()) markIrrelevant(*notification);
    } else {
        if (QGuiApplication::focusWindow() == nullptr && systemNotificationsEnabled_)
            deliverSystemNotification(notification->systemNotification());
        if (!notification->isPinned()) startClosingTimer(notification);
        if (!id.isEmpty()) registry_.insert(id, notification.toWeakRef());
        if (notificationSoundEnabled_) playSound();
    }

    notifications_->prepend(notification);
    if (notification->isPreserved()) saveNotificationToDB(*notification);

    // Beyond the cap the oldest preserved notification goes, with its stored row.
    if (notifications_->count() > maxNotifications) {
        const QModelIndex oldest = userNotificationList_->index(maxNotifications, 0);
        if (oldest.isValid()) removeNotification(userNotificationList_->mapToSource(oldest).row());
    }
    if (owner) connect(owner.data(), &QObject::destroyed, notification.data(), &Notification::forceClose);
    if (notification->isPreserved()) {
        ++unseenNotificationsCount_;
        emit unseenNotificationsCountChanged();
    }
    if (!notification->analyticsId().isEmpty()) Feedback::Analytics::addEvent<Analytics::Notification::Show>(label);
}

void Center::startClosingTimer(const QSharedPointer<Notification>& notification) {
    const quint64 key = nextTimerId_++;
    const QWeakPointer<Notification> weak = notification;
    auto timer = Feedback::makeTimer(this, [this, key, weak] {
        if (const auto strong = weak.toStrongRef(); strong && !strong->wasClosed())
            strong->startClosing(QStringLiteral("TimerEnd"));
        // The timer is still running its callback: it is released on the next turn.
        QMetaObject::invokeMethod(this, [this, key] { timers_.erase(key); }, Qt::QueuedConnection);
    });
    timer->start(static_cast<int>(std::clamp<qint64>(notification->duration() * 1000, 0, INT_MAX)));
    timers_.emplace(key, std::move(timer));
}

void Center::setAudioFilePath(const QString& path) {
    audioFilePath_ = path;
    if (path.isEmpty()) return;
    const QString file = soundPath();
    if (QFileInfo(file).isFile())
        Base::Log::info(QStringLiteral("Notification::Center"), QStringLiteral("sound file: %1").arg(file));
    else
        Base::Log::warning(QStringLiteral("Notification::Center"), QStringLiteral("sound file not found: %1").arg(file));
}

QString Center::soundPath() const {
    const QDir folder(Base::FileSystem::customLocation(Base::FileSystem::ResourcesLocation, QStringLiteral("audio")));
    return folder.absoluteFilePath(audioFilePath_);
}

void Center::playSound() { Multimedia::AudioPlayer::playSound(soundPath()); }

void Center::markIrrelevant(Notification& notification) {
    notification.setMetaInfo(irrelevantMark);
    newNotifications_->invalidate();
}

void Center::saveNotificationToDB(Notification& notification) {
    if (!storage_) return;
    const Storage::Notification record{boost::none, notification.title().toStdString(),
                                       notification.description().toStdString(),
                                       static_cast<int>(notification.type()), currentSecondsSinceEpoch()};
    // A row that could not be written gives no id: the notification is not taken for stored.
    if (const auto id = storage_->addNotification(record)) notification.setDatabaseId(uuidText(*id));
}

void Center::deleteStoredRow(const Notification& notification) {
    if (notification.databaseId().isEmpty()) return;
    boost::uuids::uuid id;
    try {
        id = boost::uuids::string_generator()(notification.databaseId().toStdString());
    } catch (...) {
        Base::Log::error(QStringLiteral("Notification::Center"), QStringLiteral("Error during lexical cast"));
        return;
    }
    if (storage_) storage_->removeNotification(id);
}

bool Center::removeNotification(int index) {
    auto* notification = qobject_cast<Notification*>(notifications_->at(index).data());
    if (notification == nullptr) return false;
    deleteStoredRow(*notification);
    notifications_->remove(index);
    return true;
}

void Center::showMessage(const Feedback::Message& message) {
    if (registry_.contains(message.id)) return;
    // Rebuilt before any of it is read as rich text, the button's title as well: the card lays all
    // three out as rich text. A message delivered is always shown. The id comes from the feed: only
    // its beginning goes into the log.
    const QString subject = QStringLiteral("message \"%1\"").arg(message.id.left(64));
    const QString title = shownText(subject, QLatin1String("title"), message.title, Shape::Label);
    const QString content = shownText(subject, QLatin1String("text"), message.content, Shape::Text);
    const QString buttonText = message.actions.isEmpty() ? QString() : message.actions.first().title;
    const QString button = shownText(subject, QLatin1String("button title"), buttonText, Shape::Label);
    Params params;
    params.type = NotificationType::Web;
    params.title = title;
    params.description = content;
    params.analyticsId = message.id.isEmpty() ? message.analyticsId : message.id + QLatin1Char(':') + message.analyticsId;
    params.pinned = true;
    params.duration = 10;
    params.preserved = true;
    if (!message.actions.isEmpty()) {
        const Feedback::MessageAction& first = message.actions.first();
        const QString url = first.url;
        params.firstAction = std::make_unique<Action>(button, new Base::Action([url] { openWebLink(url); }),
                                                      [] { return true; });
    }
    pushNotification(std::move(params), message.id, {}, false);
}

void Center::pushShortTermNotification(const QString& message, NotificationType::Type type) {
    Params params;
    params.type = type;
    params.title = message;
    params.duration = 5;
    params.pinned = false;
    params.preserved = false;
    pushNotification(std::move(params), {}, {}, false);
}

void Center::setStorage(const boost::shared_ptr<Storage>& storage) {
    storage_ = storage;
    // Without a store the list stays as it is: emptying it would lose what it holds.
    if (!storage_) return;
    for (const auto& item : *notifications_) {
        auto* notification = qobject_cast<Notification*>(item.data());
        if (notification != nullptr && notification->databaseId().isEmpty()) saveNotificationToDB(*notification);
    }
    notifications_->clear();

    Base::NotifyList::Items reloaded;
    for (const Storage::Notification& record : storage_->notifications()) {
        // A row holds what was shown, which an earlier version may have taken as it came: it is
        // rebuilt as a new one is.
        const QString subject = QStringLiteral("stored notification");
        Params params;
        params.type = static_cast<NotificationType::Type>(record.type);
        params.title = shownText(subject, QLatin1String("title"), QString::fromStdString(record.title), Shape::Label);
        params.description = shownText(subject, QLatin1String("text"), QString::fromStdString(record.description), Shape::Text);
        params.timestamp = record.timestamp;
        params.metaInfo = irrelevantMark;
        params.databaseId = record.id ? uuidText(*record.id) : QString();
        params.pinned = false;
        params.duration = 10;
        params.preserved = true;
        reloaded.append(QSharedPointer<Notification>::create(std::move(params)));
    }
    if (!reloaded.isEmpty()) notifications_->append(reloaded);

    const qint64 now = currentSecondsSinceEpoch();
    int removed = 0;
    for (int i = notifications_->count() - 1; i >= 0; --i) {
        const auto* notification = qobject_cast<Notification*>(notifications_->at(i).data());
        if (notification != nullptr && now - notification->timestamp() > expirySeconds && removeNotification(i))
            ++removed;
    }
    if (removed > 0) Feedback::Analytics::addEvent<Analytics::Notification::ClearOutdated>(QString::number(removed));
}

void Center::closeNotification(const QString& id) {
    if (const auto notification = registry_[id].toStrongRef()) notification->forceClose();
}

void Center::clearNotifications(bool clearDbEntries) {
    notifications_->clear();
    if (clearDbEntries && storage_) storage_->clearNotifications();
}

void Center::setUnseenNotificationsCount(int count) {
    if (count == unseenNotificationsCount_) return;
    unseenNotificationsCount_ = count;
    emit unseenNotificationsCountChanged();
}

void Center::setNotificationSoundEnabled(bool enabled) {
    if (enabled == notificationSoundEnabled_) return;
    notificationSoundEnabled_ = enabled;
    emit notificationSoundEnabledChanged();
    QSettings().setValue(soundKey, enabled);
}

void Center::followAvailability() {
    if (QSettings().contains(systemNotificationsKey)) return;  // the user's choice stands
    const bool available = isSystemNotificationAvailable();
    if (available == systemNotificationsEnabled_) return;
    systemNotificationsEnabled_ = available;
    emit systemNotificationsEnabledChanged();
}

void Center::setSystemNotificationsEnabled(bool enabled) {
    if (enabled == systemNotificationsEnabled_ || !isSystemNotificationAvailable()) return;
    systemNotificationsEnabled_ = enabled;
    emit systemNotificationsEnabledChanged();
    QSettings().setValue(systemNotificationsKey, enabled);
}

void Center::onNotificationListChanged(Base::ListChangedSignalArgs args) {
    switch (args.action()) {
        case Base::ListChangedSignalArgs::Add:
        case Base::ListChangedSignalArgs::Replace:
        case Base::ListChangedSignalArgs::Remove:
        case Base::ListChangedSignalArgs::Clear:
            for (const auto& item : args.oldItems()) disconnectNotification(item.data());
            for (const auto& item : args.items()) connectNotification(item.data());
            break;
        default:
            break;
    }
}

void Center::connectNotification(QObject* item) {
    auto* notification = qobject_cast<Notification*>(item);
    if (notification == nullptr) return;
    connect(notification, &Notification::aboutToClose, this, &Center::notificationAboutToClose, Qt::DirectConnection);
    connect(notification, &Notification::closeTriggered, this, &Center::notificationCloseTriggered,
            Qt::DirectConnection);
    connect(notification, &Notification::actionTriggered, this, &Center::notificationActionTriggered,
            Qt::DirectConnection);
    connect(notification, &Notification::removeRequested, this, &Center::notificationRemoveRequested,
            Qt::DirectConnection);
}

void Center::disconnectNotification(QObject* item) {
    if (item != nullptr) disconnect(item, nullptr, this, nullptr);
}

Notification* Center::listedSender() const {
    QObject* object = sender();
    if (object == nullptr || notifications_->indexOf(object) < 0) return nullptr;
    return qobject_cast<Notification*>(object);
}

void Center::notificationAboutToClose(QString reason) {
    Notification* notification = listedSender();
    if (notification == nullptr) return;
    for (auto it = registry_.begin(); it != registry_.end();) {
        if (it.value().toStrongRef().data() == notification)
            it = registry_.erase(it);
        else
            ++it;
    }
    // Only preserved notifications were counted as unseen, so only they are taken off the count.
    if (notification->isPreserved() &&
        (reason == QStringLiteral("CloseClicked") || reason == QStringLiteral("ActionTriggered"))) {
        unseenNotificationsCount_ = std::max(0, unseenNotificationsCount_ - 1);
        emit unseenNotificationsCountChanged();
    }
    if (!notification->analyticsId().isEmpty())
        Feedback::Analytics::addEvent<Analytics::Notification::Close>(notification->analyticsId() + QLatin1Char('|') +
                                                                       reason);
}

void Center::notificationCloseTriggered() {
    Notification* notification = listedSender();
    if (notification == nullptr) return;
    if (notification->isPreserved())
        markIrrelevant(*notification);
    else
        removeNotification(notifications_->indexOf(notification));
}

void Center::notificationActionTriggered(QString actionId) {
    Notification* notification = listedSender();
    if (notification == nullptr || notification->analyticsId().isEmpty()) return;
    Feedback::Analytics::addEvent<Analytics::Notification::Triggered>(notification->analyticsId() + QLatin1Char('|') +
                                                                       actionId);
}

void Center::notificationRemoveRequested() {
    Notification* notification = listedSender();
    if (notification == nullptr) return;
    removeNotification(notifications_->indexOf(notification));
}

// Registration of the library's types, queued when the program starts.
namespace {

void registerTypes() {
    qRegisterMetaType<NotificationType::Type>("Notification::Type");
    qRegisterMetaType<NotificationType::Type>("const ::Notification::Type");
    qRegisterMetaType<Action*>("Notification::Action *");
    qRegisterMetaType<Thumbnail>("Notification::Thumbnail");
    qRegisterMetaType<ThumbnailList>("Notification::ThumbnailList");
    qRegisterMetaType<Notification*>("Notification::Notification *");
    qRegisterMetaType<Center*>("Notification::Center *");
    qRegisterMetaType<NotificationsFilter*>("NotificationsFilter *");
    qRegisterMetaType<NewNotificationsFilter*>("NewNotificationsFilter *");

    const char* uri = "velmora.notification";
    qmlRegisterUncreatableType<NotificationsFilter>(uri, 1, 0, "NotificationsFilter", QStringLiteral("Cant'create Filter!"));
    qmlRegisterUncreatableType<NewNotificationsFilter>(uri, 1, 0, "NewNotificationsFilter",
                                                       QStringLiteral("Cant'create Filter!"));
    qmlRegisterUncreatableMetaObject(NotificationType::staticMetaObject, uri, 1, 0, "NotificationType",
                                     QStringLiteral("Cant'create NotificationType enum!"));
    qmlRegisterUncreatableMetaObject(NotificationHighlight::staticMetaObject, uri, 1, 0, "NotificationHighlight",
                                     QStringLiteral("Cant'create NotificationHighlight enum!"));
    qmlRegisterSingletonType<Center>(uri, 1, 0, "Center", [](QQmlEngine*, QJSEngine*) -> QObject* {
        Center* center = Center::instance();
        QQmlEngine::setObjectOwnership(center, QQmlEngine::CppOwnership);
        return center;
    });
}

std::atomic<bool> registrationQueued{false};
const MetaTypeInit metaTypeInit;

}  // namespace

MetaTypeInit::MetaTypeInit() {
    if (registrationQueued.exchange(true)) return;
    qAddPreRoutine(&registerTypes);
}

}  // namespace Notification
