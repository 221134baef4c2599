/*
 * Turns usage events into GET-style requests whose parameters travel in the URL. One process-wide
 * service holds the user's switch and, when a sender and a server address exist, a performer that
 * owns the address with the client's fixed parameters already encoded. An event passes the switch,
 * yields its own parameters, and these are added to that address and handed to the shared sender;
 * the reply comes back through a callback and only a failure is logged. The service has to be
 * initialized before it is fetched.
 */
#include "recommendation/RecommendationService.h"

#include "base/Platform.h"
#include "feedback/Analytics.h"
#include "feedback/PoolSender.h"
#include "feedback/RequestSender.h"
#include "recommendation/Config.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/http/HttpSimpleRequest.h"
#include "velmora/http/UrlCoding.h"

#include <QSettings>

#include <cstdlib>
#include <future>
#include <mutex>
#include <stdexcept>

namespace Recommendation {

namespace {

const QString enabledKey = QStringLiteral("Settings/recoStatSendingEnabled");

// A function-local static is built on first use, so the slot does not depend on the initialization
// order of other globals.
std::unique_ptr<RecommendationService>& slot() {
    static std::unique_ptr<RecommendationService> service;
    return service;
}
std::once_flag initialized;

}  // namespace

std::string RequestPerformer::builtInServer() { return VELMORA_RECOMMENDATION_SERVER; }

RequestPerformer::RequestPerformer(std::string baseAddress, std::shared_ptr<Feedback::RequestSender> sender)
    : baseAddress_(std::move(baseAddress)), sender_(std::move(sender)) {}

std::unique_ptr<RequestPerformer> RequestPerformer::create(const std::shared_ptr<Feedback::RequestSender>& sender,
                                                           std::string&& clientId, std::string&& applicationName,
                                                           std::string&& applicationVersion) {
    if (!sender)
        return nullptr;
    // A variable that is set but empty counts as unset and falls back to the built-in address. It
    // is read only here, so changing it after the performer is made has no effect.
    const char* test = std::getenv("RECO_TEST_SERVER");
    const std::string server = test && *test ? std::string(test) : builtInServer();
    if (server.empty())
        return nullptr;
    // These values stay the same for the performer's lifetime, so they are encoded once into the
    // base address.
    const Parameters fixed{{"cid", std::move(clientId)},
                           {"an", std::move(applicationName)},
                           {"av", std::move(applicationVersion)},
                           {"_platform", Base::Platform::buildPlatform().toStdString()},
                           {"_os_name", Base::Platform::os().toStdString()},
                           {"_os_version", Base::Platform::version().toStdString()}};
    return std::unique_ptr<RequestPerformer>(
        new RequestPerformer(velmora::http::UrlEncode(server + "/vdr", fixed), sender));
}

void RequestPerformer::send(Parameters&& parameters, bool async,
                            std::function<void(velmora::http::HttpSimpleResponse&&)> callback) {
    velmora::http::HttpSimpleRequest request;
    // The base address already carries the fixed query, so this relies on UrlEncode extending an
    // existing query.
    request.url = velmora::http::UrlEncode(baseAddress_, parameters);
    request.version = 11;
    sender_->performRequest(request, async, std::move(callback));
}

velmora::http::HttpSimpleResponse RequestPerformer::perform(Parameters&& parameters) {
    // The promise is shared because std::function needs a copyable callable and a promise can only
    // be moved. The sender must call back exactly once: get() blocks until it does, and a second
    // set_value would throw.
    auto result = std::make_shared<std::promise<velmora::http::HttpSimpleResponse>>();
    auto future = result->get_future();
    send(std::move(parameters), false,
         [result](velmora::http::HttpSimpleResponse&& response) { result->set_value(std::move(response)); });
    return future.get();
}

void RequestPerformer::performAsync(Parameters&& parameters) {
    send(std::move(parameters), true, [](velmora::http::HttpSimpleResponse&&) {});
}

void RequestPerformer::performAsync(Parameters&& parameters,
                                    std::function<void(velmora::http::HttpSimpleResponse)> callback) {
    send(std::move(parameters), true,
         [callback = std::move(callback)](velmora::http::HttpSimpleResponse&& response) { callback(response); });
}

RecommendationService::RecommendationService(const std::shared_ptr<Feedback::RequestSender>& sender,
                                             const QString& clientId, const QString& applicationName,
                                             const QString& applicationVersion)
    : performer_(RequestPerformer::create(sender, clientId.toStdString(), applicationName.toStdString(),
                                          applicationVersion.toStdString())) {
    // With nothing stored, the member's initial value, true, stands: sending is on until switched
    // off.
    enabled_.store(QSettings().value(enabledKey, enabled_.load()).toBool());
}

RecommendationService& RecommendationService::initialize(const std::shared_ptr<Feedback::RequestSender>& sender,
                                                         const QString& clientId, const QString& applicationName,
                                                         const QString& applicationVersion) {
    // If the constructor throws, the flag stays unset and the next call tries again.
    std::call_once(initialized, [&] {
        slot().reset(new RecommendationService(sender, clientId, applicationName, applicationVersion));
    });
    return *slot();
}

RecommendationService& RecommendationService::initialize(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool,
                                                         const QString& clientId, const QString& applicationName,
                                                         const QString& applicationVersion) {
    // The pool is wrapped on each call, even when the service already exists and the new sender
    // goes unused.
    return initialize(Feedback::poolSender(pool), clientId, applicationName, applicationVersion);
}

// This bypasses the once flag, so callers must make sure initialize has returned first.
RecommendationService& RecommendationService::instance() {
    if (!slot())
        throw std::runtime_error("Cannot get instance of uninitialized Recommendation Service");
    return *slot();
}

void RecommendationService::setStatisticsSendingEnabled(bool enabled) {
    // An unchanged value is neither stored nor reported: on a first run, setting true leaves the
    // settings without the key.
    if (enabled_.load() == enabled)
        return;
    enabled_.store(enabled);
    QSettings().setValue(enabledKey, enabled);
    Feedback::Analytics::scheduleUserProperties({{QStringLiteral("recommendations-enabled"), enabled}});
}

void RecommendationService::sendEvent(EventBase&& event) {
    // Checked before the parameters are built, so a dropped event costs nothing. Requests already
    // handed over are not recalled by switching off.
    if (!enabled_.load() || !performer_)
        return;
    // The callback keeps a bare this, so the service must outlive its pending requests; it stays
    // in the slot until static destruction.
    performer_->performAsync(event.parameters(),
                             [this](velmora::http::HttpSimpleResponse response) { onHttpResponse(std::move(response)); });
}

// A failed event is not queued or sent again.
void RecommendationService::onHttpResponse(velmora::http::HttpSimpleResponse response) {
    if (!velmora::http::IsOk(response))
        write(velmora::log::warning, "Recommendation service event sending failed. " + velmora::http::ErrorMessage(response));
}

}  // namespace Recommendation
