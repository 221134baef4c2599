#include "feedback/MessageCenter.h"

#include "feedback/Advertisement.h"

#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/Version.h"
#include "feedback/Clock.h"
#include "feedback/DocumentLimits.h"
#include "feedback/PoolSender.h"
#include "feedback/RequestSender.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/http/HttpSimpleRequest.h"
#include "velmora/util/document_limits.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QSettings>
#include <QUrl>

#include <exception>

namespace Feedback {

namespace {

QDomElement child(const QDomElement& parent, const QString& name) { return parent.firstChildElement(name); }

// Texts that are no whole number in the 32-bit range read as 0.
int number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Invalid dates count as earlier than every valid one.
bool earlier(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid())
        return b.isValid();
    if (!b.isValid())
        return false;
    return a < b;
}

bool namesExclude(const QDomElement& list, const QString& childName, const QString& attribute, const QString& value) {
    if (list.isNull())
        return false;
    QStringList names;
    for (QDomElement e = list.firstChildElement(childName); !e.isNull(); e = e.nextSiblingElement(childName))
        names << e.attribute(attribute);
    return !names.isEmpty() && !names.contains(value, Qt::CaseInsensitive);
}

bool excluded(const QDomElement& message, const MessageProcessParams& params) {
    const MessageCenterLaunchParams& launch = params.launchParams;
    if (namesExclude(child(message, QStringLiteral("platforms")), QStringLiteral("platform"), QStringLiteral("name"),
                     launch.platform))
        return true;
    if (namesExclude(child(message, QStringLiteral("countries")), QStringLiteral("country"), QStringLiteral("code"),
                     launch.countryCode))
        return true;
    const QDomElement date = child(message, QStringLiteral("date"));
    if (!date.isNull()) {
        const QString from = date.attribute(QStringLiteral("from"));
        const QString to = date.attribute(QStringLiteral("to"));
        if (!from.isEmpty() && earlier(params.now, QDateTime::fromString(from, Qt::RFC2822Date)))
            return true;
        if (!to.isEmpty() && earlier(QDateTime::fromString(to, Qt::RFC2822Date), params.now))
            return true;
    }
    const QDomElement version = child(message, QStringLiteral("version"));
    if (!version.isNull()) {
        const QString exact = version.attribute(QStringLiteral("exact"));
        const QString minimum = version.attribute(QStringLiteral("minimum"));
        const QString maximum = version.attribute(QStringLiteral("maximum"));
        if (!exact.isEmpty() && exact != launch.applicationVersion)
            return true;
        if (!minimum.isEmpty() && Base::Version::isLess(launch.applicationVersion, minimum))
            return true;
        if (!maximum.isEmpty() && Base::Version::isLess(maximum, launch.applicationVersion))
            return true;
    }
    const QDomElement runs = child(message, QStringLiteral("launch"));
    if (!runs.isNull()) {
        const QString exact = runs.attribute(QStringLiteral("exact"));
        const QString minimum = runs.attribute(QStringLiteral("minimum"));
        const QString maximum = runs.attribute(QStringLiteral("maximum"));
        const QString each = runs.attribute(QStringLiteral("each"));
        if (!exact.isEmpty() && launch.runCount != number(exact))
            return true;
        if (!minimum.isEmpty() && launch.runCount < number(minimum))
            return true;
        if (!maximum.isEmpty() && launch.runCount >= number(maximum))
            return true;
        if (!each.isEmpty()) {
            const int divisor = number(each);
            if (divisor <= 0 || launch.runCount % divisor != 0)
                return true;
        }
    }
    return false;
}

}  // namespace

MetaTypeInit::MetaTypeInit() {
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
const MetaTypeInit metaTypeInit;
}

MessageCenter::MessageCenter(const std::shared_ptr<RequestSender>& sender, MessageCenterLaunchParams&& params,
                             QObject* parent)
    : QObject(parent), sender_(sender), params_(std::move(params)), timer_(makeTimer(this, [this] { reload(); })) {
    qRegisterMetaType<Feedback::Message>("Feedback::Message");
}

MessageCenter::MessageCenter(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool,
                             MessageCenterLaunchParams&& params, QObject* parent)
    : MessageCenter(poolSender(pool), std::move(params), parent) {}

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

void MessageCenter::reload() {
    if (!sender_ || params_.url.isEmpty())
        return;
    velmora::http::HttpSimpleRequest request;
    request.url = params_.url.toStdString();
    request.version = 11;
    request.maxContentSize = velmora::feedDocumentMaxBytes;
    auto handle = Base::Dispatch::executableInContextThread(
        this, [this](velmora::http::HttpSimpleResponse response) { handleResponse(response); });
    sender_->performRequest(request, true,
                            [handle](velmora::http::HttpSimpleResponse&& response) { handle(std::move(response)); });
}

void MessageCenter::handleResponse(const velmora::http::HttpSimpleResponse& response) {
    Analytics::addEvent<AnalyticsEvents::Request::ConfigDownloadResult>(
        AnalyticsEvents::Request::ConfigDownloadResult::label(response));
    Base::Log::writeHttpRequestResult(response);
    if (!velmora::http::IsOk(response)) {
        timer_->start(fetchIntervalMs);
        return;
    }
    MessageProcessParams params{QByteArray::fromStdString(response.content), params_, currentDateTime()};
    // The feed is read on the pool, never on the window's thread; delivery comes back here.
    auto* reading = new QFutureWatcher<QList<Message>>(this);
    connect(reading, &QFutureWatcherBase::finished, this, [this, reading] {
        const QList<Message> messages = reading->result();
        reading->deleteLater();
        const bool all = processMessages(messages);
        timer_->start(all ? fetchIntervalMs : pendingFetchIntervalMs);
    });
    reading->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [this, params = std::move(params)]() mutable {
        return extractMessages(std::move(params));
    }));
}

QList<Message> MessageCenter::extractMessages(MessageProcessParams&& params) const {
    QList<Message> result;
    const_cast<MessageCenter*>(this)->write(velmora::log::info, "extracting messages");
    // The check reads the very text the DOM reader gets: the body decoded as UTF-8.
    bool unreadable = false;
    const QString refusal = checkUtf8XmlDocument(params.body, &unreadable);
    if (!refusal.isEmpty()) {
        // A document the DOM reader could not read either gives no messages and no error line, as
        // before the check existed.
        if (!unreadable)
            const_cast<MessageCenter*>(this)->write(velmora::log::error, "message feed refused: " + refusal.toStdString());
        const_cast<MessageCenter*>(this)->write(velmora::log::info, "extracted 0 messages");
        return result;
    }
    try {
        QDomDocument document;
        if (document.setContent(QString::fromUtf8(params.body))) {
            const QDomElement root = document.documentElement();
            for (QDomElement element = root.firstChildElement(QStringLiteral("message")); !element.isNull();
                 element = element.nextSiblingElement(QStringLiteral("message"))) {
                if (excluded(element, params))
                    continue;
                Message message;
                message.id = child(element, QStringLiteral("id")).text();
                if (message.id.isEmpty())
                    continue;
                message.permanent = child(element, QStringLiteral("permanent")).text().toLower() == QStringLiteral("true");
                message.title = child(element, QStringLiteral("title")).text();
                const QDomElement analyticsId = child(element, QStringLiteral("analyticsId"));
                message.analyticsId = analyticsId.isNull() ? message.title : analyticsId.text();
                message.content = child(element, QStringLiteral("content")).text();
                if (message.content.isEmpty())
                    continue;
                const QDomElement actions = child(element, QStringLiteral("actions"));
                for (QDomElement a = actions.firstChildElement(QStringLiteral("action")); !a.isNull();
                     a = a.nextSiblingElement(QStringLiteral("action"))) {
                    MessageAction action{a.attribute(QStringLiteral("title")), a.attribute(QStringLiteral("url"))};
                    const QString scheme = QUrl(action.url).scheme().toLower();
                    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
                        const_cast<MessageCenter*>(this)->write(
                            velmora::log::warning,
                            "ignored action of message " + message.id.toStdString() + ": not a web address");
                        continue;
                    }
                    message.actions.append(action);
                }
                const QDomElement attributes = child(element, QStringLiteral("attributes"));
                for (QDomElement a = attributes.firstChildElement(QStringLiteral("attribute")); !a.isNull();
                     a = a.nextSiblingElement(QStringLiteral("attribute")))
                    message.attributes.insert(a.attribute(QStringLiteral("name")), a.attribute(QStringLiteral("value")));
                result.append(message);
            }
        }
    } catch (const std::exception& error) {
        const_cast<MessageCenter*>(this)->write(velmora::log::error,
                                                std::string("xml parse exception: ") + error.what());
    }
    const_cast<MessageCenter*>(this)->write(velmora::log::info,
                                            "extracted " + std::to_string(result.size()) + " messages");
    return result;
}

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
        settings.setValue(key, true);
        emit messageReceived(message);
        if (!shown && i != messages.size() - 1)
            return false;
    }
    return true;
}

}  // namespace Feedback
