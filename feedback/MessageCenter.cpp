/*
 * Fetches a feed of messages, picks those meant for this program and this run, and emits the new
 * ones one per round. start arms a single-shot timer, reload sends the request, and handleResponse
 * hands a good body to a pool thread, where extractMessages reads it through MessageFeed and drops
 * what excluded rules out. The list then returns to the centre's thread, where processMessages
 * emits messages and marks them as shown in QSettings. The timer is started again only when a
 * reply has been dealt with, and how soon depends on whether new messages may still be waiting.
 */
#include "feedback/MessageCenter.h"

#include "feedback/Advertisement.h"

#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/Version.h"
#include "feedback/Clock.h"
#include "feedback/PoolSender.h"
#include "feedback/RequestSender.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/http/HttpSimpleRequest.h"
#include "velmora/util/document_limits.h"
#include "velmora/util/xml_reader.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QSettings>
#include <QUrl>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Feedback {

namespace {

QString decoded(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// The value of an attribute, empty when the tag has none.
QString attribute(const velmora::xml::Attributes& attributes, std::string_view name) {
    const auto value = attributes.find(name);
    return value ? decoded(*value) : QString();
}

// One "message" element of the feed as the centre reads it: of each child it looks at, only the
// first of that name counts. A missing element is an empty optional.
struct MessageRecord {
    // The "name" of every "platform" child of "platforms", the "code" of every "country" child of
    // "countries".
    std::optional<QStringList> platforms;
    std::optional<QStringList> countries;
    // The attributes of "date" ("from", "to"), "version" ("exact", "minimum", "maximum") and "launch"
    // ("exact", "minimum", "maximum", "each").
    std::optional<QMap<QString, QString>> date;
    std::optional<QMap<QString, QString>> version;
    std::optional<QMap<QString, QString>> launch;
    // The whole text of these elements.
    std::optional<std::string> id;
    std::optional<std::string> permanent;
    std::optional<std::string> title;
    std::optional<std::string> analyticsId;
    std::optional<std::string> content;
    // The "title" and "url" of every "action" child of "actions", the "name" and "value" of every
    // "attribute" child of "attributes".
    std::optional<QList<MessageAction>> actions;
    std::optional<QList<QPair<QString, QString>>> attributes;
};

// Builds the records of a message feed from the reader's events, one message at a time: the root's
// "message" children (level 2), their children (level 3) and the entries of the lists (level 4).
class MessageFeed final : public velmora::xml::Handler {
public:
    explicit MessageFeed(std::function<void(const MessageRecord&)> onMessage) : onMessage_(std::move(onMessage)) {}

    // The root is level 1 and its name is not tested. What lies inside other level 2 elements is
    // passed over, because inMessage_ is then false.
    void startElement(int depth, std::string_view name, const velmora::xml::Attributes& attributes) override {
        if (depth == 2) {
            inMessage_ = name == "message";
            if (inMessage_)
                record_ = {};
        } else if (inMessage_ && depth == 3) {
            open(name, attributes);
        } else if (inMessage_ && depth == 4) {
            addEntry(name, attributes);
        }
    }

    // Leaving a level 3 element ends its text or list, so stray text between the children is not
    // collected. Leaving the message hands over the record, which is complete by then.
    void endElement(int depth, std::string_view) override {
        if (depth == 3) {
            text_ = nullptr;
            list_ = List::None;
        } else if (depth == 2 && inMessage_) {
            inMessage_ = false;
            onMessage_(record_);
        }
    }

    // Pieces are joined in the order they arrive. Since text_ is cleared only at the end of level
    // 3, text reported from deeper elements is added too.
    void text(std::string_view piece) override {
        if (text_)
            text_->append(piece);
    }

private:
    enum class List { None, Platforms, Countries, Actions, Attributes };

    // Claims a field for the first element of its name by creating it empty. For a repeated
    // element the field already exists, so it is left as it is and the result is false.
    template <typename T>
    static bool first(std::optional<T>& field) {
        if (field)
            return false;
        field.emplace();
        return true;
    }

    // The result means that the name was recognised, not that text will be collected. For a second
    // "title" in one message text_ stays null, so that element's text is dropped.
    bool openText(std::optional<std::string>& field) {
        if (first(field))
            text_ = &*field;
        return true;
    }

    bool openAttributes(std::optional<QMap<QString, QString>>& field, const velmora::xml::Attributes& attributes,
                        std::initializer_list<std::string_view> names) {
        // Each listed name gets an entry, empty when the attribute is missing, so later tests
        // treat a missing and an empty attribute alike.
        if (first(field))
            for (std::string_view name : names)
                field->insert(decoded(name), attribute(attributes, name));
        return true;
    }

    template <typename T>
    bool openList(std::optional<T>& field, List list) {
        // For a repeated list list_ stays None, so its entries are ignored rather than merged into
        // the first.
        if (first(field))
            list_ = list;
        return true;
    }

    // Works as a lookup table: && calls the opener only for the matching name, and the true it
    // returns stops the || chain. An unknown name matches nothing and is ignored.
    void open(std::string_view name, const velmora::xml::Attributes& attributes) {
        (name == "platforms" && openList(record_.platforms, List::Platforms)) ||
            (name == "countries" && openList(record_.countries, List::Countries)) ||
            (name == "date" && openAttributes(record_.date, attributes, {"from", "to"})) ||
            (name == "version" && openAttributes(record_.version, attributes, {"exact", "minimum", "maximum"})) ||
            (name == "launch" && openAttributes(record_.launch, attributes, {"exact", "minimum", "maximum", "each"})) ||
            (name == "id" && openText(record_.id)) || (name == "permanent" && openText(record_.permanent)) ||
            (name == "title" && openText(record_.title)) ||
            (name == "analyticsId" && openText(record_.analyticsId)) ||
            (name == "content" && openText(record_.content)) ||
            (name == "actions" && openList(record_.actions, List::Actions)) ||
            (name == "attributes" && openList(record_.attributes, List::Attributes));
    }

    // The lists are dereferenced without a test because list_ leaves None only after openList has
    // created the matching one.
    void addEntry(std::string_view name, const velmora::xml::Attributes& attributes) {
        switch (list_) {
        case List::Platforms:
            if (name == "platform")
                record_.platforms->append(attribute(attributes, "name"));
            break;
        case List::Countries:
            if (name == "country")
                record_.countries->append(attribute(attributes, "code"));
            break;
        case List::Actions:
            if (name == "action")
                record_.actions->append({attribute(attributes, "title"), attribute(attributes, "url")});
            break;
        case List::Attributes:
            if (name == "attribute")
                record_.attributes->append({attribute(attributes, "name"), attribute(attributes, "value")});
            break;
        case List::None:
            break;
        }
    }

    std::function<void(const MessageRecord&)> onMessage_;
    MessageRecord record_;
    bool inMessage_ = false;
    // Points into record_ while a collected text element is open, else null. record_ must not be
    // replaced meanwhile; that happens only at the start of a level 2 element.
    std::string* text_ = nullptr;
    List list_ = List::None;
};

QString textOf(const std::optional<std::string>& field) { return field ? decoded(*field) : QString(); }

// Texts that are no whole number in the 32-bit range read as 0.
int number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Invalid dates count as earlier than every valid one.
bool earlier(const QDateTime& a, const QDateTime& b) {
    // Two invalid dates count as equal: neither is earlier than the other.
    if (!a.isValid())
        return b.isValid();
    if (!b.isValid())
        return false;
    return a < b;
}

// A missing or empty list sets no limit. With the names "Linux" and "Windows", the value "linux"
// passes and "macos" is excluded.
bool namesExclude(const std::optional<QStringList>& names, const QString& value) {
    return names && !names->isEmpty() && !names->contains(value, Qt::CaseInsensitive);
}

// A message has to pass all the conditions it states; a condition that is missing or empty does
// not limit it.
bool excluded(const MessageRecord& message, const MessageProcessParams& params) {
    const MessageCenterLaunchParams& launch = params.launchParams;
    if (namesExclude(message.platforms, launch.platform))
        return true;
    if (namesExclude(message.countries, launch.countryCode))
        return true;
    if (message.date) {
        const QString from = message.date->value(QStringLiteral("from"));
        const QString to = message.date->value(QStringLiteral("to"));
        // Both ends are inclusive: a moment equal to "from" or "to" passes. By the rule of
        // earlier, a "from" that cannot be parsed hides nothing, while a "to" that cannot be
        // parsed hides the message.
        if (!from.isEmpty() && earlier(params.now, QDateTime::fromString(from, Qt::RFC2822Date)))
            return true;
        if (!to.isEmpty() && earlier(QDateTime::fromString(to, Qt::RFC2822Date), params.now))
            return true;
    }
    if (message.version) {
        const QString exact = message.version->value(QStringLiteral("exact"));
        const QString minimum = message.version->value(QStringLiteral("minimum"));
        const QString maximum = message.version->value(QStringLiteral("maximum"));
        // The exact version is compared as text, so "2.0" does not match "2.0.0". The two limits
        // compare as versions and exclude only what lies beyond them.
        if (!exact.isEmpty() && exact != launch.applicationVersion)
            return true;
        if (!minimum.isEmpty() && Base::Version::isLess(launch.applicationVersion, minimum))
            return true;
        if (!maximum.isEmpty() && Base::Version::isLess(maximum, launch.applicationVersion))
            return true;
    }
    if (message.launch) {
        const QString exact = message.launch->value(QStringLiteral("exact"));
        const QString minimum = message.launch->value(QStringLiteral("minimum"));
        const QString maximum = message.launch->value(QStringLiteral("maximum"));
        const QString each = message.launch->value(QStringLiteral("each"));
        if (!exact.isEmpty() && launch.runCount != number(exact))
            return true;
        if (!minimum.isEmpty() && launch.runCount < number(minimum))
            return true;
        // Unlike the minimum, this limit is exclusive: with a maximum of 5, run 4 passes and run 5
        // is excluded.
        if (!maximum.isEmpty() && launch.runCount >= number(maximum))
            return true;
        if (!each.isEmpty()) {
            // With 3, runs 3, 6 and 9 pass. A text such as "x" reads as 0 and hides the message;
            // testing the divisor first keeps the remainder from dividing by zero.
            const int divisor = number(each);
            if (divisor <= 0 || launch.runCount % divisor != 0)
                return true;
        }
    }
    return false;
}

}  // namespace

MetaTypeInit::MetaTypeInit() {
    // The routine must be added only once, however many of these objects are made.
    static bool added = false;
    if (added)
        return;
    added = true;
    qAddPreRoutine([] {
        qRegisterMetaType<Feedback::Ad>("Feedback::Ad");
        qRegisterMetaType<Feedback::MessageAction>("Feedback::MessageAction");
        qRegisterMetaType<Feedback::Message>("Feedback::Message");
    });
}

namespace {
// Constructed during static initialisation, so the routine is in place when main makes the
// application object.
const MetaTypeInit metaTypeInit;
}

// The timer has this object as its owner and calls reload, but nothing is fetched until start is
// called.
MessageCenter::MessageCenter(const std::shared_ptr<RequestSender>& sender, MessageCenterLaunchParams&& params,
                             QObject* parent)
    : QObject(parent), sender_(sender), params_(std::move(params)), timer_(makeTimer(this, [this] { reload(); })) {
    // Lets messageReceived carry a Message over a queued connection. Registering the same type
    // again is harmless.
    qRegisterMetaType<Feedback::Message>("Feedback::Message");
}

MessageCenter::MessageCenter(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool,
                             MessageCenterLaunchParams&& params, QObject* parent)
    : MessageCenter(poolSender(pool), std::move(params), parent) {}

// The watchers are found as children of the centre. Waiting in the destructor's body matters: the
// members that the pool task uses are destroyed only after it.
MessageCenter::~MessageCenter() {
    // A feed still being read uses the centre's logger: wait for it (the reading is bounded).
    for (auto* reading : findChildren<QFutureWatcherBase*>())
        reading->waitForFinished();
}

void MessageCenter::start() {
    // An empty feed address switches the centre off.
    if (params_.url.isEmpty())
        return;
    timer_->start(firstFetchMs);
}

// Without a sender or an address this returns without starting the timer again, so no further
// round follows.
void MessageCenter::reload() {
    if (!sender_ || params_.url.isEmpty())
        return;
    velmora::http::HttpSimpleRequest request;
    request.url = params_.url.toStdString();
    request.version = 11;
    // extractMessages tests the body against the same bound again.
    request.maxContentSize = velmora::feedDocumentMaxBytes;
    // handleResponse starts the timer and makes a child watcher, which must happen on the centre's
    // own thread, so the reply goes through a wrapper bound to it.
    auto handle = Base::Dispatch::executableInContextThread(
        this, [this](velmora::http::HttpSimpleResponse response) { handleResponse(response); });
    sender_->performRequest(request, true,
                            [handle](velmora::http::HttpSimpleResponse&& response) { handle(std::move(response)); });
}

// Failed replies are reported and logged too, before the status is tested. A failure starts the
// timer at once; a success leaves that to the watcher's handler, so the next fetch waits until the
// feed has been read.
void MessageCenter::handleResponse(const velmora::http::HttpSimpleResponse& response) {
    Analytics::addEvent<AnalyticsEvents::Request::ConfigDownloadResult>(
        AnalyticsEvents::Request::ConfigDownloadResult::label(response));
    Base::Log::writeHttpRequestResult(response);
    if (!velmora::http::IsOk(response)) {
        timer_->start(fetchIntervalMs);
        return;
    }
    // The task gets its own copy of the launch parameters and one fixed moment, so all messages of
    // a feed are judged against the same time.
    MessageProcessParams params{QByteArray::fromStdString(response.content), params_, currentDateTime()};
    // The feed is read on the pool, never on the window's thread; delivery comes back here.
    auto* reading = new QFutureWatcher<QList<Message>>(this);
    // Connected before setFuture, so that a task that ends quickly cannot finish unnoticed.
    connect(reading, &QFutureWatcherBase::finished, this, [this, reading] {
        const QList<Message> messages = reading->result();
        // The watcher is still emitting its signal here, so it is deleted later from the event
        // loop.
        reading->deleteLater();
        const bool all = processMessages(messages);
        timer_->start(all ? fetchIntervalMs : pendingFetchIntervalMs);
    });
    // mutable lets the task move its parameters on instead of copying them. The task also holds
    // this, which must therefore outlive it.
    reading->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [this, params = std::move(params)]() mutable {
        return extractMessages(std::move(params));
    }));
}

QList<Message> MessageCenter::extractMessages(MessageProcessParams&& params) const {
    // The cast is there for logging only; nothing else is changed through self.
    auto* self = const_cast<MessageCenter*>(this);
    QList<Message> result;
    self->write(velmora::log::info, "extracting messages");
    // Each message is made as soon as its element ends; a document that is refused or cannot be read
    // gives none of them.
    QList<Message> gathered;
    // Called by the feed during the read below, at the end of each message element, so capturing
    // local variables by reference is enough.
    const auto take = [&](const MessageRecord& record) {
        if (excluded(record, params))
            return;
        Message message;
        message.id = textOf(record.id);
        // The id is needed because processMessages builds the settings key from it.
        if (message.id.isEmpty())
            return;
        // Upper and lower case are alike, but nothing is trimmed here; a missing element means
        // false.
        message.permanent = textOf(record.permanent).toLower() == QStringLiteral("true");
        message.title = textOf(record.title);
        // The title stands in only when the element is missing; an empty element gives an empty
        // analytics id.
        message.analyticsId = record.analyticsId ? decoded(*record.analyticsId) : message.title;
        message.content = textOf(record.content);
        if (message.content.isEmpty())
            return;
        for (const MessageAction& action : record.actions.value_or(QList<MessageAction>())) {
            // Only the action is dropped, the message stays. An address without a scheme, such as
            // "example/page", gives an empty one and is dropped as well.
            const QString scheme = QUrl(action.url).scheme().toLower();
            if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
                self->write(velmora::log::warning,
                            "ignored action of message " + message.id.toStdString() + ": not a web address");
                continue;
            }
            message.actions.append(action);
        }
        // For a repeated name the last value wins: "a" with 1 and then "a" with 2 leaves 2.
        for (const auto& [name, value] : record.attributes.value_or(QList<QPair<QString, QString>>()))
            message.attributes.insert(name, value);
        // Held back here rather than put in the result, because a later part of the document may
        // still prove unreadable.
        gathered.append(message);
    };
    try {
        if (static_cast<std::size_t>(params.body.size()) > velmora::feedDocumentMaxBytes) {
            self->write(velmora::log::error, "message feed refused: document of " + std::to_string(params.body.size()) +
                                                 " bytes is larger than " +
                                                 std::to_string(velmora::feedDocumentMaxBytes) + " bytes");
        } else {
            // The feed is read as UTF-8 text, whatever its declaration or byte-order mark says.
            const QByteArray utf8 = QString::fromUtf8(params.body).toUtf8();
            MessageFeed feed(take);
            // The reader gets a view into utf8, not a copy, so utf8 has to live until the call
            // returns.
            const velmora::xml::Outcome outcome = velmora::xml::read(
                std::string_view(utf8.constData(), std::size_t(utf8.size())), velmora::xml::Input::Utf8, feed);
            // A document that cannot be read gives no messages and no error line, as any that is no XML.
            if (outcome.status == velmora::xml::Outcome::Status::Refused)
                self->write(velmora::log::error, "message feed refused: " + outcome.reason);
            if (outcome.status == velmora::xml::Outcome::Status::Read) {
                // What the feed declares but the reader did not take changes what it says.
                for (const std::string& note : outcome.notes)
                    self->write(velmora::log::warning, "message feed: " + note);
                result = std::move(gathered);
            }
        }
    } catch (const std::exception& error) {
        // Unlike a refused or unreadable document, an exception keeps the messages completed
        // before it. Catching it here also keeps it out of the future, whose result call would
        // throw it again on the centre's thread.
        self->write(velmora::log::error, std::string("xml parse exception: ") + error.what());
        result = std::move(gathered);
    } catch (...) {
        self->write(velmora::log::error, "xml parse exception: unknown exception");
        result = std::move(gathered);
    }
    self->write(velmora::log::info, "extracted " + std::to_string(result.size()) + " messages");
    return result;
}

// Returns false when it stops after a new message that is not the last in the list, and true when
// it reaches the end, also for an empty list. With new messages A, B and C, the first round emits
// A and returns false, the second filters A and emits B, and the third emits C and returns true.
// If A is permanent, it is emitted again in each of these rounds.
bool MessageCenter::processMessages(const QList<Message>& messages) {
    QSettings settings;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const Message& message = messages[i];
        const QString key = QStringLiteral("MessageCenter/%1").arg(message.id);
        const bool shown = settings.value(key, false).toBool();
        if (shown && !message.permanent) {
            write(velmora::log::info, QStringLiteral("Filtered message \"%1\" (shown=%2 && !message.permanent=%3)")
                                          .arg(message.title, QStringLiteral("1"), QStringLiteral("1"))
                                          .toStdString());
            continue;
        }
        // Stored before the signal, so a slot that looks at the settings already finds the message
        // marked.
        settings.setValue(key, true);
        emit messageReceived(message);
        // A permanent message shown before does not end the round, so a new one after it still
        // gets its turn. The rest of the list is not examined: a new message followed only by
        // filtered ones also gives false, and the next round then returns true.
        if (!shown && i != messages.size() - 1)
            return false;
    }
    return true;
}

}  // namespace Feedback
