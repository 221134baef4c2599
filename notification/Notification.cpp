/*
 * Holds one notification's content and turns button presses and close calls into signals, leaving
 * removal from lists to whoever listens. A press travels from the command through its Action to
 * the notification, which emits an action id and then, if the button asks for it, announces
 * closing. Plain texts and the shortened description are computed on first read and kept until the
 * shown texts change.
 */
#include "notification/Notification.h"

#include "base/Action.h"
#include "base/RichText.h"
#include "feedback/Clock.h"

namespace Notification {

namespace {

// The text of markup without the markup, read by the rebuild, in time linear in its length: a
// description may be outside markup that Qt's own reader takes far longer over.
QString plainText(const QString& markup) { return Base::RichText::rebuild(markup).plain; }

// A toast shows a few lines of its text: it lays out no more of it than this.
constexpr qsizetype headCharacters = 1200;
constexpr int headBlocks = 12;

}  // namespace

qint64 currentSecondsSinceEpoch() { return Feedback::currentDateTime().toSecsSinceEpoch(); }

Action::Action(const QString& title, Base::Action* action, std::function<bool()> closeOnTrigger, QObject* parent)
    : QObject(parent), title_(title), action_(action), closeOnTrigger_(std::move(closeOnTrigger)) {
    // A button may have no command; it then never emits actionTriggered from here.
    if (action_ != nullptr) {
        action_->setParent(this);
        connect(action_, &Base::Action::triggered, this, &Action::actionTriggered);
    }
}

Action::~Action() = default;  // the command goes with its parent

void Action::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    emit titleChanged();
}

Base::Action* Thumbnail::action() const { return action_ ? action_->action() : nullptr; }

Notification::Notification(Params&& params, QObject* parent) : QObject(parent), params_(std::move(params)) {
    // The buttons are read from params_, which already owns them, as the argument has been moved
    // from.
    for (Action* button : buttons()) connect(button, &Action::actionTriggered, this, &Notification::actionHasTriggered);
}

Notification::~Notification() {
    // Done while params_ still exists. A thumbnail's action is shared and may outlive this
    // notification.
    for (Action* button : buttons())
        disconnect(button, &Action::actionTriggered, this, &Notification::actionHasTriggered);
}

// The pointers are borrowed: params_ keeps ownership, and absent buttons are left out.
QList<Action*> Notification::buttons() const {
    QList<Action*> result;
    if (params_.firstAction) result.append(params_.firstAction.get());
    if (params_.secondAction) result.append(params_.secondAction.get());
    for (const Thumbnail& thumbnail : params_.thumbnails)
        if (thumbnail.notificationAction() != nullptr) result.append(thumbnail.notificationAction());
    return result;
}

QString Notification::descriptionHead() const {
    // The optional tells "not computed yet" from an empty result, so an empty description is not
    // processed again.
    if (!head_) head_ = Base::RichText::head(params_.description, headCharacters, headBlocks);
    return *head_;
}

bool Notification::descriptionCut() const { return descriptionHead().size() != params_.description.size(); }

QString Notification::titleText() const {
    if (!titleText_) titleText_ = plainText(params_.title);
    return *titleText_;
}

QString Notification::descriptionText() const {
    if (!descriptionText_) descriptionText_ = plainText(params_.description);
    return *descriptionText_;
}

void Notification::setThumbnailDescription(qsizetype index, const QString& description) {
    // An index out of range is ignored. The replacement shares the same action, so the connection
    // made in the constructor still holds; no signal is emitted.
    if (index >= 0 && index < params_.thumbnails.size())
        params_.thumbnails[index] = params_.thumbnails[index].withDescription(description);
}

void Notification::setShownTexts(const QString& title, const QString& description, std::optional<std::pair<int, int>> forms) {
    // Recorded before the early return, since the forms can change while the texts stay the same.
    params_.forms = forms;
    if (title == params_.title && description == params_.description) return;
    // What is stored stays what it was.
    if (params_.storedTitle.isEmpty() && params_.storedDescription.isEmpty()) {
        // Only the first change saves the originals: title A shown as B and later as C still has A
        // stored.
        params_.storedTitle = params_.title;
        params_.storedDescription = params_.description;
    }
    params_.title = title;
    params_.description = description;
    // The cached texts must be dropped before the signal, or views reading them in response would
    // get the old ones.
    head_.reset();
    titleText_.reset();
    descriptionText_.reset();
    emit textsChanged();
}

void Notification::setMetaInfo(const QString& value) {
    if (params_.metaInfo != value) params_.metaInfo = value;
}

void Notification::setDatabaseId(const QString& value) {
    if (params_.databaseId != value) params_.databaseId = value;
}

void Notification::setTimestamp(unsigned int value) {
    // Widened to 64 bits before comparing. No signal follows, so bindings to time and timestamp
    // are not refreshed.
    if (params_.timestamp != static_cast<qint64>(value)) params_.timestamp = value;
}

Gui::SystemNotification Notification::systemNotification() const {
    if (systemNotification_) return *systemNotification_;
    Gui::SystemNotification notification;
    notification.title = titleText();
    notification.body = descriptionText();
    return notification;
}

void Notification::close() { startClosing(QStringLiteral("CloseClicked")); }

void Notification::remove() { startClosing(QStringLiteral("RemoveClicked")); }

void Notification::forceClose() { startClosing(QStringLiteral("ForceClosed")); }

void Notification::startClosing(const QString& reason) {
    // Set before the signal so that directly connected slots already see wasClosed() as true.
    wasClosed_ = true;
    emit aboutToClose(reason);
}

void Notification::actionHasTriggered() {
    // sender() is null when this is called other than through a signal, and nothing happens then.
    auto* button = qobject_cast<Action*>(sender());
    if (button == nullptr) return;
    QString actionId;
    if (button == params_.firstAction.get()) {
        actionId = QStringLiteral("button-1");
    } else if (button == params_.secondAction.get()) {
        actionId = QStringLiteral("button-2");
    } else {
        for (int i = 0; i < params_.thumbnails.size(); ++i) {
            if (params_.thumbnails[i].notificationAction() == button) {
                // The number is the zero-based position, so the third picture's button gives
                // "thumbnail-2".
                actionId = QStringLiteral("thumbnail-%1").arg(i);
                break;
            }
        }
    }
    emit actionTriggered(actionId);
    // The closing function is asked only after the action signal, so it can take into account what
    // directly connected slots did.
    if (button->closeOnTrigger()) startClosing(QStringLiteral("ActionTriggered"));
}

}  // namespace Notification
