// The statistics sender: every event becomes one hit in the query format of version 1 of the
// measurement protocol, sent by GET to every collector that is switched on. A collector whose
// host is empty in the build settings is off, so a default build sends nothing. Collectors are
// reached over HTTPS: the hits carry the client id.
#pragma once

#include "base/Logger.h"
#include "base/SafeSingleton.h"
#include "feedback/AnalyticsEvent.h"

#include <QFlags>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <boost/optional.hpp>

#include <memory>

namespace velmora::http {
class HttpRequestsPool;
}

namespace Feedback {

class RequestSender;

struct FeedbackChannel {
    static constexpr const char* name = Base::LogChannel::feedback;
};

class Analytics : public Base::SafeSingletonWithArgs<Analytics>, Base::Logger<FeedbackChannel, Analytics> {
    Q_OBJECT
public:
    enum Backend { VelmoraBackend = 1, GoogleBackend = 2 };
    Q_ENUM(Backend)
    Q_DECLARE_FLAGS(Backends, Backend)
    Q_FLAG(Backends)

    Analytics(std::shared_ptr<RequestSender> sender, const QString& trackingId, const QString& clientId,
              const QString& applicationName, const QString& applicationVersion,
              Backends backends = VelmoraBackend);
    Analytics(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool, const QString& trackingId,
              const QString& clientId, const QString& applicationName, const QString& applicationVersion,
              Backends backends = VelmoraBackend);

    // The base URL of a collector from the build settings ("https://host:port/path"); empty when
    // its host is not set.
    static QString collectorUrl(Backend backend);
    QStringList collectors() const { return collectors_; }
    void setCollectors(const QStringList& collectors) { collectors_ = collectors; }

    // Events need the instance; without it they are dropped.
    Q_INVOKABLE static void addEvent(const QString& category, const QString& action, const QString& label = {},
                                     const boost::optional<int>& value = {}, const QVariantMap& userProperties = {},
                                     bool async = true);
    Q_INVOKABLE static void addEvent(const QString& category, const QString& action, const QString& label, int value,
                                     const QVariantMap& userProperties = {}, bool async = true) {
        addEvent(category, action, label, boost::optional<int>(value), userProperties, async);
    }
    template <typename Kind>
    static void addEvent(const QString& label = {}, const boost::optional<int>& value = {},
                         const QVariantMap& userProperties = {}, bool async = true) {
        const AnalyticsEvent event = Kind::event();
        addEvent(event.category, event.action, label, value, userProperties, async);
    }
    Q_INVOKABLE static void scheduleUserProperties(const QVariantMap& propertiesJson);

    // The longest a synchronous send waits for one collector before it gives up.
    static int syncTimeLimitMs();
    static void setSyncTimeLimitMs(int milliseconds);

    static QByteArray encodeUrl(const QString& text);

private:
    QString queryHead() const;
    QString queryTail() const;
    void performRequest(const QString& query, bool async);
    void request(const QString& url, bool async);
    QString buildQuery(const QString& category, const QString& action, const QString& label,
                       const boost::optional<int>& value, const QVariantMap& userProperties);

    QString trackingId_;
    QString clientId_;
    QString applicationName_;
    QString applicationVersion_;
    QStringList collectors_;
    QVariantMap pendingUserProperties_;
    std::shared_ptr<RequestSender> sender_;
};

}  // namespace Feedback

Q_DECLARE_OPERATORS_FOR_FLAGS(Feedback::Analytics::Backends)
