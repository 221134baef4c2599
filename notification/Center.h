// The notification centre: receives every in-app notification, announces it (a toast, a system
// notification when no window of the application has focus, the sound), closes it after its
// duration, keeps the preserved ones in the full list and in the store, expires stored ones after
// seven days, caps the list at 200 and counts the unseen ones. Main thread only.
//
// Time and timers come from Feedback::currentDateTime and Feedback::makeTimer, which tests
// replace; the desktop's notification service can be replaced through setSystemNotifier.
#pragma once

#include "base/OutsideText.h"
#include "base/SafeSingleton.h"
#include "base/SignalArgs.h"
#include "notification/Filters.h"
#include "notification/Notification.h"

#include <QHash>
#include <QSet>
#include <QPointer>
#include <QSharedPointer>
#include <QWeakPointer>

#include <boost/shared_ptr.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace Base {
class NotifyList;
class NotifyListModel;
}  // namespace Base
namespace Feedback {
struct Message;
class SingleShotTimer;
}  // namespace Feedback

namespace Notification {

class Storage;

class Center : public Base::SafeSingleton<Center> {
    Q_OBJECT
    Q_PROPERTY(NotificationsFilter* userNotificationList READ userNotificationList CONSTANT)
    Q_PROPERTY(NewNotificationsFilter* newNotifications READ newNotifications CONSTANT)
    Q_PROPERTY(int unseenNotificationsCount READ unseenNotificationsCount WRITE setUnseenNotificationsCount NOTIFY
                   unseenNotificationsCountChanged)
    Q_PROPERTY(bool notificationSoundEnabled READ notificationSoundEnabled WRITE setNotificationSoundEnabled NOTIFY
                   notificationSoundEnabledChanged)
    Q_PROPERTY(bool systemNotificationsAvailable READ isSystemNotificationAvailable CONSTANT)
    Q_PROPERTY(bool systemNotificationsEnabled READ systemNotificationsEnabled WRITE setSystemNotificationsEnabled
                   NOTIFY systemNotificationsEnabledChanged)
public:
    static constexpr int maxNotifications = 200;
    static constexpr qint64 expirySeconds = 604800;  // seven days

    // The desktop's notification service; tests put a fake in its place.
    struct SystemNotifier {
        std::function<bool()> isAvailable;
        std::function<void(const Gui::SystemNotification&)> deliver;
    };
    // An empty notifier restores the desktop's. Set it before the centre is made.
    static void setSystemNotifier(SystemNotifier notifier);

    // The process-wide centre is made by instance(); tests make their own.
    explicit Center(QObject* parent = nullptr);
    ~Center() override;

    void pushNotification(const QSharedPointer<Notification>& notification, const QString& id = {},
                          const QPointer<QObject>& owner = {}, bool irrelevant = false);
    void pushNotification(Params&& params, const QString& id = {}, const QPointer<QObject>& owner = {},
                          bool irrelevant = false);
    // Notifications come in the order pushed: one whose outside text is being measured (a
    // message, pictures with captions) holds back those pushed after it until it is shown.
    //
    // An in-app message as a pinned notification, always shown. Its title, text and button title
    // come from the network: each is rebuilt from the allowed set of outside rich text
    // (Base::RichText) and shown in the fullest form whose layout was measured within the card's
    // budget (Base::OutsideText), its toast once they are; the store keeps the fullest form with
    // the forms shown beside it.
    void showMessage(const Feedback::Message& message);
    // Reloads the full list from the store. A stored title or text (which an earlier version may
    // have stored as the feed gave it) is rebuilt as a new message's is and shown in the forms
    // kept beside its row for this program; a row without them is measured again first and joins
    // the list when it has been.
    void setStorage(const boost::shared_ptr<Storage>& storage);
    // A relative name is taken inside the sound folder of the data folder; the file is logged.
    void setAudioFilePath(const QString& path);
    QString audioFilePath() const { return audioFilePath_; }
    // The file the sound plays from.
    QString soundPath() const;

    bool contains(const QString& id) const { return registry_.contains(id) || measuring_.contains(id); }
    void closeNotification(const QString& id);

    Base::NotifyList* notifications() const { return notifications_; }
    NotificationsFilter* userNotificationList() const { return userNotificationList_; }
    NewNotificationsFilter* newNotifications() const { return newNotifications_; }

    int unseenNotificationsCount() const { return unseenNotificationsCount_; }
    void setUnseenNotificationsCount(int count);
    bool notificationSoundEnabled() const { return notificationSoundEnabled_; }
    void setNotificationSoundEnabled(bool enabled);
    bool systemNotificationsEnabled() const { return systemNotificationsEnabled_; }
    void setSystemNotificationsEnabled(bool enabled);
    static bool isSystemNotificationAvailable();

    Q_INVOKABLE void clearNotifications(bool clearDbEntries = true);
    Q_INVOKABLE void pushShortTermNotification(const QString& message,
                                               NotificationType::Type type = NotificationType::Done);
    Q_INVOKABLE void pushTestNotification(bool pin) { Q_UNUSED(pin); }

signals:
    void notificationSoundEnabledChanged();
    void notificationPushed(QSharedPointer<Notification> notification);
    void systemNotificationsEnabledChanged();
    void unseenNotificationsCountChanged();

protected slots:
    void notificationAboutToClose(QString reason);
    void notificationCloseTriggered();
    void notificationActionTriggered(QString actionId);
    void notificationRemoveRequested();
    void onNotificationListChanged(Base::ListChangedSignalArgs args);

private:
    struct Pending;
    // A stored title and text as a start shows them: their fields, and the digest forms kept for
    // them hold for.
    struct Stored {
        Base::OutsideText::Field title;
        Base::OutsideText::Field text;
        std::string digest;
    };
    static Stored stored(const QString& title, const QString& text);
    // A notification shown with its excerpts while measured, in the forms its verdict chose; the
    // forms are kept beside its row when the texts' own costs decided them.
    void showMeasured(Notification& notification, const Base::OutsideText::Verdict& verdict, const Stored& fields);
    void deliver();
    void pushNow(const QSharedPointer<Notification>& notification, const QString& id, const QPointer<QObject>& owner,
                 bool irrelevant);
    // A default that follows the desktop service's availability, while the user has stored none.
    void followAvailability();
    QString createNotificationAnalytics(const Notification& notification) const;
    void saveNotificationToDB(Notification& notification);
    void deleteStoredRow(const Notification& notification);
    bool removeNotification(int index);
    void markIrrelevant(Notification& notification);
    void startClosingTimer(const QSharedPointer<Notification>& notification);
    void playSound();
    // The listed notification that sent the current signal, or null.
    Notification* listedSender() const;
    void connectNotification(QObject* item);
    void disconnectNotification(QObject* item);

    Base::NotifyList* notifications_;
    Base::NotifyListModel* model_;
    NotificationsFilter* userNotificationList_;
    NewNotificationsFilter* newNotifications_;
    QHash<QString, QWeakPointer<Notification>> registry_;
    boost::shared_ptr<Storage> storage_;
    bool systemNotificationsEnabled_ = false;
    bool notificationSoundEnabled_ = false;
    QString audioFilePath_;
    int unseenNotificationsCount_ = 0;
    std::map<quint64, std::unique_ptr<Feedback::SingleShotTimer>> timers_;
    std::deque<std::shared_ptr<Pending>> pending_;
    QSet<QString> measuring_;  // the ids of messages being measured
    quint64 reloads_ = 0;      // stored rows measured for an earlier reload join no list
    quint64 nextTimerId_ = 0;
};

// Registers the library's meta types and its QML module "velmora.notification" when the
// application object is made.
struct MetaTypeInit {
    MetaTypeInit();
};

}  // namespace Notification
