/*
 * Builds analytics events as query strings and sends them by GET to the configured collectors.
 * addEvent has buildQuery assemble the parameters; performRequest then logs the query and hands it
 * to request once per collector address. Properties given to scheduleUserProperties wait in the
 * instance until the next event is built and leave with it. The random generator and the
 * synchronous time limit are shared by the whole process. The functions in AnalyticsEvents format
 * errors and download results as label text.
 */
#include "feedback/Analytics.h"

#include "base/Dispatch.h"
#include "base/QtUtils.h"
#include "feedback/Clock.h"
#include "feedback/Config.h"
#include "feedback/PoolSender.h"
#include "feedback/RequestSender.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/http/HttpSimpleRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <future>

namespace Feedback {

namespace {

// The generator of the cache-busting value, seeded with 1 at start and again by every sender.
QRandomGenerator& generator() {
    static QRandomGenerator random(1u);
    return random;
}

std::atomic<int> syncTimeLimit{10000};

}  // namespace

Analytics::Analytics(std::shared_ptr<RequestSender> sender, const QString& trackingId, const QString& clientId,
                     const QString& applicationName, const QString& applicationVersion, Backends backends)
    : trackingId_(trackingId), clientId_(clientId), applicationName_(applicationName),
      applicationVersion_(applicationVersion), sender_(std::move(sender)) {
    // A backend that was not asked for, or has no host configured, adds no address; with none at
    // all, events are still built and logged but sent nowhere.
    for (Backend backend : {VelmoraBackend, GoogleBackend}) {
        const QString url = backends.testFlag(backend) ? collectorUrl(backend) : QString();
        if (!url.isEmpty())
            collectors_.append(url);
    }
    const qint64 seconds = currentDateTime().toSecsSinceEpoch();
    generator().seed(static_cast<quint32>(seconds % 2147483647));
}

Analytics::Analytics(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool, const QString& trackingId,
                     const QString& clientId, const QString& applicationName, const QString& applicationVersion,
                     Backends backends)
    : Analytics(poolSender(pool), trackingId, clientId, applicationName, applicationVersion, backends) {}

QString Analytics::collectorUrl(Backend backend) {
    const QString host = QStringLiteral(VELMORA_FEEDBACK_ANALYTICS_HOST);
    const QString googleHost = QStringLiteral(VELMORA_FEEDBACK_GOOGLE_ANALYTICS_HOST);
    if (backend == VelmoraBackend && !host.isEmpty())
        return QStringLiteral("https://%1:%2%3").arg(host, QStringLiteral(VELMORA_FEEDBACK_ANALYTICS_PORT),
                                                     QStringLiteral(VELMORA_FEEDBACK_ANALYTICS_PATH));
    if (backend == GoogleBackend && !googleHost.isEmpty())
        return QStringLiteral("https://%1%2").arg(googleHost, QStringLiteral(VELMORA_FEEDBACK_GOOGLE_ANALYTICS_PATH));
    return {};
}

int Analytics::syncTimeLimitMs() { return syncTimeLimit.load(); }
void Analytics::setSyncTimeLimitMs(int milliseconds) { syncTimeLimit.store(milliseconds); }

// Escapes the separators of a query, so a&b becomes a%26b and does not start a new parameter. The
// result is plain ASCII, which is why callers may convert it with fromLatin1.
QByteArray Analytics::encodeUrl(const QString& text) { return QUrl::toPercentEncoding(text); }

QString Analytics::queryHead() const {
    return QStringLiteral("v=%1&tid=%2&cid=%3").arg(QStringLiteral("1"), trackingId_, clientId_);
}

QString Analytics::queryTail() const {
    QRandomGenerator& random = generator();
    random.generate();
    // The first number drawn is discarded and the low 16 bits of the second are used: 0x12345678
    // gives z=22136.
    const quint32 second = random.generate();
    return QStringLiteral("&z=%1").arg(second & 0xffffu);
}

namespace {

// A collector keeps at most 500 bytes of an event's label. Outside text can make one far longer (a
// message that names no statistics identity is named by its title): a label is cut after its last
// whole character within those bytes, so that what an event costs to build, log and send stays
// bounded.
constexpr qsizetype maxLabelBytes = 500;

QString boundedLabel(const QString& label) {
    // No UTF-16 unit takes more than 3 bytes in UTF-8.
    if (label.size() * 3 <= maxLabelBytes) return label;
    // Reached from 167 units on, as 166 need at most 498 bytes. Of 400 two-byte letters 250 are
    // kept; of 167 three-byte ones 166, because the last would make 501.
    qsizetype bytes = 0;
    qsizetype kept = 0;
    while (kept < label.size()) {
        const char16_t unit = label[kept].unicode();
        // A surrogate pair counts as one 4-byte character and is kept or dropped whole, since a
        // cut between its halves would leave invalid UTF-16.
        const bool pair = QChar::isHighSurrogate(unit) && kept + 1 < label.size() && label[kept + 1].isLowSurrogate();
        const int width = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + width > maxLabelBytes) break;
        bytes += width;
        kept += pair ? 2 : 1;
    }
    return label.left(kept);
}

}  // namespace

QString Analytics::buildQuery(const QString& category, const QString& action, const QString& label,
                              const boost::optional<int>& value, const QVariantMap& userProperties) {
    // All five values go into one arg call, which fills the placeholders in a single pass. With
    // chained calls, an escape such as %20 in an encoded name could be taken for a placeholder by
    // the next one.
    QString query = QStringLiteral("?%1&t=event&an=%2&av=%3&ec=%4&ea=%5")
                        .arg(queryHead(), QString::fromLatin1(encodeUrl(applicationName_)), applicationVersion_,
                             QString::fromLatin1(encodeUrl(category)), QString::fromLatin1(encodeUrl(action)));
    // The bound applies before encoding, so 500 bytes can still become 1500 characters when every
    // byte is escaped.
    if (!label.isEmpty())
        query += QStringLiteral("&el=") + QString::fromLatin1(encodeUrl(boundedLabel(label)));
    if (value)
        query += QStringLiteral("&ev=") + QString::number(*value);
    if (!userProperties.isEmpty() || !pendingUserProperties_.isEmpty()) {
        QVariantMap properties = userProperties;
        if (!pendingUserProperties_.isEmpty()) {
            properties = pendingUserProperties_;
            Base::QtUtils::merge(properties, userProperties);
            // Cleared as soon as they are in a query, so they go out with one event only, whether
            // or not its requests succeed. A query built and not sent would lose them.
            pendingUserProperties_.clear();
        }
        const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(properties)).toJson(QJsonDocument::Compact);
        query += QStringLiteral("&cprop=") + QString::fromLatin1(encodeUrl(QString::fromUtf8(json)));
    }
    query += queryTail();
    return query;
}

void Analytics::addEvent(const QString& category, const QString& action, const QString& label,
                         const boost::optional<int>& value, const QVariantMap& userProperties, bool async) {
    Analytics* self = instance();
    if (!self)
        return;
    self->performRequest(self->buildQuery(category, action, label, value, userProperties), async);
}

void Analytics::scheduleUserProperties(const QVariantMap& propertiesJson) {
    if (Analytics* self = instance())
        Base::QtUtils::merge(self->pendingUserProperties_, propertiesJson);
}

void Analytics::performRequest(const QString& query, bool async) {
    write(velmora::log::trace, query.toStdString());
    // A synchronous event waits for each collector in turn: with two that stay silent and the
    // default limit of 10000 ms, the caller is held for about 20 s.
    for (const QString& collector : collectors_)
        request(collector + query, async);
}

void Analytics::request(const QString& url, bool async) {
    if (!sender_)
        return;
    velmora::http::HttpSimpleRequest request;
    request.url = url.toStdString();
    request.method = boost::beast::http::verb::get;
    request.version = 11;
    request.headers.emplace_back("User-Agent", "velmora-analytics");
    request.headers.emplace_back("Cache-Control", "no-cache, no-store");

    QPointer<Analytics> guard(this);
    auto logFailure = Base::Dispatch::executableInContextThread(this, [guard](std::string error, std::string content) {
        if (guard)
            guard->write(velmora::log::error, QStringLiteral("request error: %1\nContent: %2")
                                                  .arg(QString::fromStdString(error), QString::fromStdString(content))
                                                  .toStdString());
    });
    // Shared with the callback, which can run after this method has returned, when nobody waits or
    // the limit has passed. The callback must run no more than once, since a second set_value
    // throws.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // A synchronous send is an asynchronous one waited for with a time limit, so a collector that
    // does not answer never holds the calling thread for long.
    sender_->performRequest(request, true, [logFailure, done](velmora::http::HttpSimpleResponse&& response) {
        if (response.error)
            logFailure(velmora::http::ErrorMessage(response), response.content);
        done->set_value();
    });
    if (!async && finished.wait_for(std::chrono::milliseconds(syncTimeLimit.load())) != std::future_status::ready)
        write(velmora::log::error, "request error: no answer within " + std::to_string(syncTimeLimit.load()) + " ms");
}

namespace AnalyticsEvents {

QString httpErrorString(const boost::system::error_code& error) {
    QString message = QString::fromStdString(error.message()).left(100).trimmed();
    // The bar separates the parts that ConfigDownloadResult joins into a label, so it may not
    // occur inside a message.
    message.remove(u'|');
    // The number is filled in first, so a percent sign in the message cannot be taken for a
    // placeholder.
    return QStringLiteral("%1: %2").arg(error.value()).arg(message);
}

QString Request::ConfigDownloadResult::label(const velmora::http::HttpSimpleResponse& response) {
    QStringList parts{QString::fromStdString(response.url)};
    if (velmora::http::IsOk(response)) {
        parts << QStringLiteral("succeeded");
    } else {
        // A failed download reads, for example, address | failed | 110: Connection timed out, with
        // one more part when the response also carries an httpError.
        parts << QStringLiteral("failed") << httpErrorString(response.error);
        if (response.httpError)
            parts << httpErrorString(*response.httpError);
    }
    return parts.join(QStringLiteral(" | "));
}

}  // namespace AnalyticsEvents
}  // namespace Feedback
