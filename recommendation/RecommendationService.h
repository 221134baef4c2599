// Usage events of the product family sent to the recommendation server as GET requests with
// URL-encoded parameters. The server address is a build setting (empty: no sending) that the
// environment variable RECO_TEST_SERVER overrides; the user's switch is kept in the settings.
#pragma once

#include "base/Logger.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace Feedback {
class RequestSender;
}
namespace velmora::http {
struct HttpSimpleResponse;
class HttpRequestsPool;
}

namespace Recommendation {

using Parameters = std::unordered_map<std::string, std::string>;

class EventBase {
public:
    virtual ~EventBase() = default;
    virtual Parameters parameters() const = 0;
};

class RequestPerformer {
public:
    // None without a sender or without a server address.
    static std::unique_ptr<RequestPerformer> create(const std::shared_ptr<Feedback::RequestSender>& sender,
                                                    std::string&& clientId, std::string&& applicationName,
                                                    std::string&& applicationVersion);
    // The server's built-in address from the build settings (empty when not set).
    static std::string builtInServer();

    const std::string& baseAddress() const { return baseAddress_; }

    velmora::http::HttpSimpleResponse perform(Parameters&& parameters);
    void performAsync(Parameters&& parameters);
    void performAsync(Parameters&& parameters, std::function<void(velmora::http::HttpSimpleResponse)> callback);

private:
    RequestPerformer(std::string baseAddress, std::shared_ptr<Feedback::RequestSender> sender);
    void send(Parameters&& parameters, bool async, std::function<void(velmora::http::HttpSimpleResponse&&)> callback);

    std::string baseAddress_;
    std::shared_ptr<Feedback::RequestSender> sender_;
};

struct RecommendationChannel {
    static constexpr const char* name = Base::LogChannel::recommendation;
};

class RecommendationService : Base::Logger<RecommendationChannel, RecommendationService, false, true> {
public:
    // Makes the instance on the first call; later calls return it unchanged.
    static RecommendationService& initialize(const std::shared_ptr<Feedback::RequestSender>& sender,
                                             const QString& clientId, const QString& applicationName,
                                             const QString& applicationVersion);
    static RecommendationService& initialize(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool,
                                             const QString& clientId, const QString& applicationName,
                                             const QString& applicationVersion);
    // Throws std::runtime_error before initialize.
    static RecommendationService& instance();

    bool isStatisticsSendingEnabled() const { return enabled_.load(); }
    void setStatisticsSendingEnabled(bool enabled);
    void sendEvent(EventBase&& event);
    bool hasPerformer() const { return performer_ != nullptr; }

private:
    RecommendationService(const std::shared_ptr<Feedback::RequestSender>& sender, const QString& clientId,
                          const QString& applicationName, const QString& applicationVersion);
    void onHttpResponse(velmora::http::HttpSimpleResponse response);

    std::unique_ptr<RequestPerformer> performer_;
    std::atomic<bool> enabled_{true};
};

}  // namespace Recommendation
