#include "notification/Center.h"

#include "base/Action.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/NotifyList.h"
#include "base/NotifyListModel.h"
#include "base/OutsideText.h"
#include "feedback/Analytics.h"
#include "feedback/Clock.h"
#include "feedback/Message.h"
#include "feedback/UrlParams.h"
#include "multimedia/AudioPlayer.h"
#include "notification/AnalyticsEvents.h"
#include "notification/Filters.h"
#include "notification/Storage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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
#include <vector>

namespace Notification {

namespace {

const QString irrelevantMark = QStringLiteral("irrelevant");
const QString systemNotificationsKey = QStringLiteral("Settings/systemNotificationsEnabled");
const QString soundKey = QStringLiteral("Settings/notificationSoundEnabled");

namespace OutsideText = Base::OutsideText;

// What the store keeps of an outside text: its fullest form.
QString storedOf(const OutsideText::Field& field) { return !field.rich.isEmpty() ? field.rich : field.plain; }

// The value of a field in `form`; a form it lacks gives way to the next.
QString valueIn(const OutsideText::Field& field, int form) {
    if (form <= int(OutsideText::Form::Rich) && !field.rich.isEmpty()) return field.rich;
    if (form <= int(OutsideText::Form::Plain) && !field.plain.isEmpty()) return field.plain;
    return field.excerpt;
}

// What the forms kept beside a stored row are valid for: its title and text in the forms they are
// shown in (so that a rebuild that makes them otherwise measures them again), and the views they
// were measured in.
std::string digestOf(const OutsideText::Field& title, const OutsideText::Field& text) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString* value : {&title.rich, &title.plain, &title.excerpt, &text.rich, &text.plain, &text.excerpt}) {
        hash.addData(value->toUtf8());
        hash.addData(QByteArrayView("\x1f"));
    }
    return hash.result().toHex().toStdString();
}
std::string viewsKey() { return OutsideText::viewsKey(OutsideText::View::Message).toStdString(); }

// How long a message waits for its texts to be measured before it shows their excerpts, and the
// forms chosen once they are: a stopped or starved measuring holds no message longer.
constexpr int messagePatienceMs = 3000;

// The forms of a verdict's title and text, when they may be kept.
std::optional<std::pair<int, int>> keptForms(const OutsideText::Verdict& verdict) {
    if (!verdict.lasting) return std::nullopt;
    return std::pair<int, int>(int(verdict.fields.value(0).form), int(verdict.fields.value(1).form));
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

// Pushes are shown in the order they came: one whose outside text is being measured holds back
// those after it.
struct Center::Pending {
    QSharedPointer<Notification> notification;
    QString id;
    QPointer<QObject> owner;
    bool hasOwner = false;
    bool irrelevant = false;
    bool ready = true;
    bool cancelled = false;
};

void Center::pushNotification(const QSharedPointer<Notification>& notification, const QString& id,
                              const QPointer<QObject>& owner, bool irrelevant) {
    if (!notification) return;
    auto pending = std::make_shared<Pending>();
    pending->notification = notification;
    pending->id = id;
    pending->owner = owner;
    pending->hasOwner = !owner.isNull();
    pending->irrelevant = irrelevant;
    // The captions of its pictures may name what came from outside (a file's name): measured as
    // plain text before the card lays them out. The program's own notifications wait for nothing.
    const ThumbnailList thumbnails = notification->thumbnails();
    QList<OutsideText::Field> fields(3);
    QStringList fallback(3);
    bool outside = false;
    for (qsizetype i = 0; i < thumbnails.size(); ++i) {
        const OutsideText::Field field = OutsideText::fieldOf(QStringLiteral("picture caption %1").arg(i + 1),
                                                              thumbnails[i].description(), OutsideText::Shape::Plain);
        outside = outside || field.present();
        fields.append(field);
        fallback.append(field.excerpt);
    }
    if (!outside) {
        pushNow(notification, id, owner, irrelevant);
        return;
    }
    pending_.push_back(pending);
    // The card's own title and text stand beside them as they are.
    fields[0].name = QStringLiteral("title");
    fields[0].rich = fields[0].excerpt = fallback[0] = notification->title();
    fields[1].name = QStringLiteral("text");
    fields[1].rich = fields[1].excerpt = fallback[1] = notification->description();
    pending->ready = false;
    OutsideText::Gauge::instance()->measure(
        OutsideText::View::Message, fields, fallback, QStringLiteral("notification \"%1\"").arg(notification->titleText().left(64)),
        this,
        [this, pending](const OutsideText::Verdict& verdict) {
            // Shown once, in the forms of the first answer.
            if (pending->ready) return;
            for (qsizetype i = 3; i < verdict.fields.size(); ++i)
                pending->notification->setThumbnailDescription(i - 3, verdict.fields[i].value);
            pending->ready = true;
            deliver();
        },
        {OutsideText::Priority::Now, messagePatienceMs, {}});
}

void Center::deliver() {
    while (!pending_.empty() && pending_.front()->ready) {
        const std::shared_ptr<Pending> pending = pending_.front();
        pending_.pop_front();
        // An owner gone while the push waited takes its notification with it.
        if (pending->cancelled || (pending->hasOwner && !pending->owner)) continue;
        pushNow(pending->notification, pending->id, pending->owner, pending->irrelevant);
    }
}

void Center::pushNow(const QSharedPointer<Notification>& notification, const QString& id, const QPointer<QObject>& owner,
                     bool irrelevant) {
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
    const Storage::Notification record{boost::none, notification.storedTitle().toStdString(),
                                       notification.storedDescription().toStdString(),
                                       static_cast<int>(notification.type()), currentSecondsSinceEpoch()};
    // A row that could not be written gives no id: the notification is not taken for stored.
    const auto id = storage_->addNotification(record);
    if (!id) return;
    notification.setDatabaseId(uuidText(*id));
    if (const auto forms = notification.forms())
        storage_->setForms(*id, {stored(notification.storedTitle(), notification.storedDescription()).digest, viewsKey(),
                                 forms->first, forms->second});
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
    if (registry_.contains(message.id) || (!message.id.isEmpty() && measuring_.contains(message.id))) return;
    // Its title, text and button title come from the network: each is rebuilt from the allowed set
    // and measured before the card lays any of it out (base/OutsideText.h); the toast comes once
    // they are, or with their excerpts when that takes longer than a message waits, and then shows
    // them in the forms chosen. A message delivered is always shown. The id comes from the feed:
    // only its beginning goes into the log.
    const QString subject = QStringLiteral("message \"%1\"").arg(message.id.left(64));
    const QString buttonText = message.actions.isEmpty() ? QString() : message.actions.first().title;
    const OutsideText::Field title = OutsideText::fieldOf(QStringLiteral("title"), message.title, OutsideText::Shape::Label);
    const OutsideText::Field content = OutsideText::fieldOf(QStringLiteral("text"), message.content, OutsideText::Shape::Text);
    const OutsideText::Field button = OutsideText::fieldOf(QStringLiteral("button title"), buttonText, OutsideText::Shape::Label);
    auto pending = std::make_shared<Pending>();
    pending->id = message.id;
    pending->ready = false;
    pending_.push_back(pending);
    if (!message.id.isEmpty()) measuring_.insert(message.id);
    OutsideText::Gauge::instance()->measure(
        OutsideText::View::Message, {title, content, button}, {title.excerpt, content.excerpt, button.excerpt}, subject, this,
        [this, pending, message, title, content](const OutsideText::Verdict& verdict) {
            if (pending->notification) {
                // The forms chosen for a message shown with its excerpts while it was measured.
                showMeasured(*pending->notification, verdict, stored(storedOf(title), storedOf(content)));
                return;
            }
            measuring_.remove(message.id);
            Params params;
            params.type = NotificationType::Web;
            params.title = verdict.fields.value(0).value;
            params.description = verdict.fields.value(1).value;
            params.storedTitle = storedOf(title);
            params.storedDescription = storedOf(content);
            // Only forms the texts' own costs decided are kept: a row shown so for now is measured
            // again at the next start.
            params.forms = keptForms(verdict);
            params.analyticsId =
                message.id.isEmpty() ? message.analyticsId : message.id + QLatin1Char(':') + message.analyticsId;
            params.pinned = true;
            params.duration = 10;
            params.preserved = true;
            if (!message.actions.isEmpty()) {
                const QString url = message.actions.first().url;
                params.firstAction = std::make_unique<Action>(verdict.fields.value(2).value,
                                                              new Base::Action([url] { openWebLink(url); }),
                                                              [] { return true; });
            }
            pending->notification = QSharedPointer<Notification>::create(std::move(params));
            pending->ready = true;
            deliver();
        },
        // A message whose measuring failed is measured again while it is on its way or listed.
        {OutsideText::Priority::Now, messagePatienceMs, [this, pending] {
             return !pending->cancelled && (std::find(pending_.begin(), pending_.end(), pending) != pending_.end() ||
                                            notifications_->indexOf(pending->notification.data()) >= 0);
         }});
}

// The fields of a stored title and text, as a start rebuilds them, and what forms kept for them are
// valid for.
Center::Stored Center::stored(const QString& title, const QString& text) {
    Stored result;
    result.title = OutsideText::fieldOf(QStringLiteral("title"), title, OutsideText::Shape::Label);
    result.text = OutsideText::fieldOf(QStringLiteral("text"), text, OutsideText::Shape::Text);
    result.digest = digestOf(result.title, result.text);
    return result;
}

void Center::showMeasured(Notification& notification, const OutsideText::Verdict& verdict, const Stored& fields) {
    const auto forms = keptForms(verdict);
    notification.setShownTexts(verdict.fields.value(0).value, verdict.fields.value(1).value, forms);
    if (Action* button = notification.firstAction(); button && verdict.fields.size() > 2)
        button->setTitle(verdict.fields.value(2).value);
    if (!forms || !storage_ || notification.databaseId().isEmpty()) return;
    try {
        const boost::uuids::uuid id = boost::uuids::string_generator()(notification.databaseId().toStdString());
        storage_->setForms(id, {fields.digest, viewsKey(), forms->first, forms->second});
    } catch (...) {
        Base::Log::error(QStringLiteral("Notification::Center"), QStringLiteral("Error during lexical cast"));
    }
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
    ++reloads_;
    // Without a store the list stays as it is: emptying it would lose what it holds.
    if (!storage_) return;
    for (const auto& item : *notifications_) {
        auto* notification = qobject_cast<Notification*>(item.data());
        if (notification != nullptr && notification->databaseId().isEmpty()) saveNotificationToDB(*notification);
    }
    notifications_->clear();

    // A row holds a title and text that came from outside (and an earlier version may have stored
    // them as they came): each is rebuilt and shown in the forms kept beside the row for it and
    // these views. A row without them joins the list at once with its excerpts and is measured
    // behind the texts about to show; it shows in the forms chosen once it is. The rows are listed
    // before any is measured: a row whose measuring fails is measured again while it is listed.
    const qint64 now = currentSecondsSinceEpoch();
    const std::string key = viewsKey();
    int removed = 0;
    Base::NotifyList::Items reloaded;
    std::vector<std::pair<QSharedPointer<Notification>, Stored>> unmeasured;
    const quint64 reload = reloads_;
    for (const Storage::Notification& record : storage_->notifications()) {
        if (now - record.timestamp > expirySeconds) {
            if (record.id) storage_->removeNotification(*record.id);
            ++removed;
            continue;
        }
        const Stored fields = stored(QString::fromStdString(record.title), QString::fromStdString(record.description));
        const auto make = [&record](const QString& shownTitle, const QString& shownText) {
            Params params;
            params.type = static_cast<NotificationType::Type>(record.type);
            params.title = shownTitle;
            params.description = shownText;
            params.storedTitle = QString::fromStdString(record.title);
            params.storedDescription = QString::fromStdString(record.description);
            params.timestamp = record.timestamp;
            params.metaInfo = irrelevantMark;
            params.databaseId = record.id ? uuidText(*record.id) : QString();
            params.pinned = false;
            params.duration = 10;
            params.preserved = true;
            return QSharedPointer<Notification>::create(std::move(params));
        };
        const auto kept = record.id ? storage_->forms(*record.id) : boost::none;
        if (kept && kept->digest == fields.digest && kept->views == key) {
            reloaded.append(make(valueIn(fields.title, kept->title), valueIn(fields.text, kept->text)));
            continue;
        }
        const QSharedPointer<Notification> waiting = make(fields.title.excerpt, fields.text.excerpt);
        reloaded.append(waiting);
        unmeasured.emplace_back(waiting, fields);
    }
    if (!reloaded.isEmpty()) notifications_->append(reloaded);
    for (const auto& row : unmeasured) {
        const QSharedPointer<Notification>& waiting = row.first;
        const Stored& fields = row.second;
        OutsideText::Gauge::instance()->measure(
            OutsideText::View::Message, {fields.title, fields.text}, {fields.title.excerpt, fields.text.excerpt},
            QStringLiteral("stored notification"), this,
            [this, reload, fields, weak = waiting.toWeakRef()](const OutsideText::Verdict& verdict) {
                // What is not the texts' own verdict leaves the excerpts; the next start measures again.
                if (reload != reloads_ || !verdict.lasting) return;
                if (const auto notification = weak.toStrongRef()) showMeasured(*notification, verdict, fields);
            },
            // A row whose measuring failed is measured again while it is listed.
            {OutsideText::Priority::Later, 0, [this, reload, weak = waiting.toWeakRef()] {
                 const auto notification = weak.toStrongRef();
                 return reload == reloads_ && notification && notifications_->indexOf(notification.data()) >= 0;
             }});
    }
    if (removed > 0) Feedback::Analytics::addEvent<Analytics::Notification::ClearOutdated>(QString::number(removed));
}

void Center::closeNotification(const QString& id) {
    if (const auto notification = registry_.value(id).toStrongRef()) notification->forceClose();
    // One still on its way is not shown.
    for (const auto& pending : pending_)
        if (!id.isEmpty() && pending->id == id) pending->cancelled = true;
}

void Center::clearNotifications(bool clearDbEntries) {
    // Stored rows still being measured do not join the list afterwards.
    if (clearDbEntries) ++reloads_;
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
