// The value types of the in-app notifications: the construction record Params, the shared
// Notification object that the views bind to, its buttons (Action), its pictures (Thumbnail) and
// the two enumerations of kind and emphasis. Producers fill a Params and hand it to the centre.
#pragma once

#include "base/Action.h"
#include "base/SystemNotificationCenter.h"

#include <QDateTime>
#include <QEnableSharedFromThis>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Notification {

namespace NotificationType {
Q_NAMESPACE
// The number is what the store keeps in its "type" column; 2 and 3 are not assigned.
enum Type { Web = 0, Information = 1, Settings = 4, Done = 5, Error = 6, Download = 7, Feature = 8, AI = 9 };
Q_ENUM_NS(Type)
}  // namespace NotificationType

namespace NotificationHighlight {
Q_NAMESPACE
enum Highlight { None = 0, Primary = 1, AI = 2 };
Q_ENUM_NS(Highlight)
}  // namespace NotificationHighlight

// One button: a title and the command it runs. The closing function says whether the
// notification closes after the button ran.
class Action : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(Base::Action* action READ action CONSTANT)
public:
    // Takes the command over (it becomes a child of this object).
    Action(const QString& title, Base::Action* action, std::function<bool()> closeOnTrigger,
           QObject* parent = nullptr);
    ~Action() override;

    QString title() const { return title_; }
    Base::Action* action() const { return action_; }
    bool closeOnTrigger() const { return closeOnTrigger_ && closeOnTrigger_(); }
    // An outside title shown in another form once it was measured.
    void setTitle(const QString& title);

signals:
    void actionTriggered();
    void titleChanged();

private:
    QString title_;
    Base::Action* action_;
    std::function<bool()> closeOnTrigger_;
};

// A picture with a caption and its own button.
class Thumbnail {
    Q_GADGET
    Q_PROPERTY(QString image READ image CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(Base::Action* action READ action CONSTANT)
public:
    Thumbnail() = default;
    Thumbnail(const QString& image, const QString& description, QSharedPointer<Action> action)
        : image_(image), description_(description), action_(std::move(action)) {}

    QString image() const { return image_; }
    QString description() const { return description_; }
    Base::Action* action() const;
    Action* notificationAction() const { return action_.data(); }
    // The same picture and button with another caption.
    Thumbnail withDescription(const QString& description) const { return Thumbnail(image_, description, action_); }

private:
    QString image_;
    QString description_;
    QSharedPointer<Action> action_;
};

using ThumbnailList = QList<Thumbnail>;

qint64 currentSecondsSinceEpoch();

// The construction record; move-only, as it owns its two buttons.
struct Params {
    NotificationType::Type type = NotificationType::Information;
    NotificationHighlight::Highlight highlight = NotificationHighlight::None;
    QString title;        // may hold markup
    QString description;  // rich text
    QString analyticsId;  // empty: no statistics for this notification
    bool pinned = false;  // never closed by the timer
    qint64 duration = 10; // seconds until an unpinned notification closes itself
    bool preserved = true;  // stored, counted as unseen and in the full list; otherwise a passing toast
    QString metaInfo;       // "irrelevant" keeps it out of the toasts
    QString databaseId;     // lower-case UUID text of its stored row; empty while unsaved
    qint64 timestamp = currentSecondsSinceEpoch();
    ThumbnailList thumbnails;
    std::unique_ptr<Action> firstAction;
    std::unique_ptr<Action> secondAction;  // destroyed before the first
    // Outside text: the title and text as they are stored (their fullest form, which a later start
    // shows again in the forms kept beside the row, or measures again), and those forms; empty
    // where the shown ones are stored.
    QString storedTitle;
    QString storedDescription;
    std::optional<std::pair<int, int>> forms;

    Params() = default;
    Params(Params&&) = default;
    Params& operator=(Params&&) = default;
    Params(const Params&) = delete;
    Params& operator=(const Params&) = delete;
};

class Notification : public QObject, public QEnableSharedFromThis<Notification> {
    Q_OBJECT
    Q_PROPERTY(NotificationType::Type type READ type CONSTANT)
    Q_PROPERTY(NotificationHighlight::Highlight highlight READ highlight CONSTANT)
    // The title and description change only where they are outside text shown in one form until
    // it was measured (base/OutsideText.h), then in the form chosen.
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString description READ description NOTIFY textsChanged)
    // What a toast lays out of the description: its beginning, as much as a toast can show.
    Q_PROPERTY(QString descriptionHead READ descriptionHead NOTIFY textsChanged)
    Q_PROPERTY(bool descriptionCut READ descriptionCut NOTIFY textsChanged)
    // The title and description as they read, without their markup: what the views name them by.
    Q_PROPERTY(QString titleText READ titleText NOTIFY textsChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY textsChanged)
    Q_PROPERTY(ThumbnailList thumbnails READ thumbnails CONSTANT)
    Q_PROPERTY(Action* firstAction READ firstAction CONSTANT)
    Q_PROPERTY(Action* secondAction READ secondAction CONSTANT)
    Q_PROPERTY(QDateTime time READ time CONSTANT)
    Q_PROPERTY(qlonglong timestamp READ timestamp CONSTANT)
    Q_PROPERTY(bool pin READ isPinned CONSTANT)
public:
    explicit Notification(Params&& params, QObject* parent = nullptr);
    ~Notification() override;

    NotificationType::Type type() const { return params_.type; }
    NotificationHighlight::Highlight highlight() const { return params_.highlight; }
    QString title() const { return params_.title; }
    QString description() const { return params_.description; }
    QString descriptionHead() const;
    bool descriptionCut() const;
    QString titleText() const;
    QString descriptionText() const;
    QString storedTitle() const { return params_.storedTitle.isEmpty() ? params_.title : params_.storedTitle; }
    QString storedDescription() const {
        return params_.storedTitle.isEmpty() && params_.storedDescription.isEmpty() ? params_.description : params_.storedDescription;
    }
    std::optional<std::pair<int, int>> forms() const { return params_.forms; }
    ThumbnailList thumbnails() const { return params_.thumbnails; }
    Action* firstAction() const { return params_.firstAction.get(); }
    Action* secondAction() const { return params_.secondAction.get(); }
    QDateTime time() const { return QDateTime::fromSecsSinceEpoch(params_.timestamp); }
    qlonglong timestamp() const { return params_.timestamp; }

    QString analyticsId() const { return params_.analyticsId; }
    QString metaInfo() const { return params_.metaInfo; }
    QString databaseId() const { return params_.databaseId; }
    bool isPinned() const { return params_.pinned; }
    qint64 duration() const { return params_.duration; }
    bool isPreserved() const { return params_.preserved; }
    bool wasClosed() const { return wasClosed_; }

    void setMetaInfo(const QString& value);
    void setThumbnailDescription(qsizetype index, const QString& description);
    // The title and description shown from now on, and the forms they are in (none: not to be
    // kept); what is stored of them stays.
    void setShownTexts(const QString& title, const QString& description, std::optional<std::pair<int, int>> forms);
    void setDatabaseId(const QString& value);
    void setTimestamp(unsigned int value);

    // The explicit one when set; otherwise the plain texts of title and description.
    Gui::SystemNotification systemNotification() const;
    void setSystemNotification(const Gui::SystemNotification& notification) { systemNotification_ = notification; }

    // Each announces aboutToClose again, also when the notification was closed before; none of
    // them takes the notification out of a list.
    Q_INVOKABLE void close();   // the toast's close button
    Q_INVOKABLE void remove();  // the close button in the full list
    void startClosing(const QString& reason);

public slots:
    void forceClose();

signals:
    void textsChanged();
    void actionTriggered(QString actionId);
    void aboutToClose(QString reason);
    // Emitted by the views once their fade-out has ended.
    void closeTriggered();
    void removeRequested();

private slots:
    void actionHasTriggered();

private:
    QList<Action*> buttons() const;

    Params params_;
    mutable std::optional<QString> head_;
    mutable std::optional<QString> titleText_;
    mutable std::optional<QString> descriptionText_;
    bool wasClosed_ = false;
    std::optional<Gui::SystemNotification> systemNotification_;
};

}  // namespace Notification

Q_DECLARE_METATYPE(Notification::Thumbnail)
