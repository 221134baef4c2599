/*
 * Checks how recommendation requests are addressed and sent, and how the service's on/off switch
 * behaves. Recording senders stand in for the network, so each test reads back the URLs it caused.
 * The server address comes from the RECO_TEST_SERVER environment variable, which each test sets
 * before building anything and unsets at its end. The service test is one sequence over
 * process-wide state, namely the service, the analytics object and QSettings, so its steps depend
 * on their order.
 */
#include "recommendation/RecommendationService.h"

#include "feedback/Analytics.h"
#include "fakes.h"
#include "log_capture.h"

#include "velmora/http/UrlCoding.h"

#include <QSettings>

#include <boost/asio/error.hpp>

#include <gtest/gtest.h>

#include <map>

using namespace Recommendation;

namespace {

struct Event : EventBase {
    Parameters values;
    Parameters parameters() const override { return values; }
};

// Without a '?', find gives npos, and npos + 1 wraps to 0, so the whole string is decoded. A
// repeated key counts once in the map's size.
std::map<std::string, std::string> query(const std::string& url) {
    const auto parts = velmora::http::DecodeParameters(url.substr(url.find('?') + 1));
    return {parts.begin(), parts.end()};
}

}  // namespace

TEST(RequestPerformer, AddressAndParameters) {
    auto sender = std::make_shared<feedback_test::RecordingSender>();
    EXPECT_EQ(RequestPerformer::builtInServer(), "");  // a default build has no server
    // Clears a value inherited from the shell, which could make the null check below fail.
    unsetenv("RECO_TEST_SERVER");
    EXPECT_EQ(RequestPerformer::create(sender, "c", "a", "v"), nullptr);
    setenv("RECO_TEST_SERVER", "https://reco.test/api?k=1", 1);
    EXPECT_EQ(RequestPerformer::create(nullptr, "c", "a", "v"), nullptr);
    auto performer = RequestPerformer::create(sender, "client 1", "Image Compressor", "26.1/b");
    ASSERT_NE(performer, nullptr);
    // rfind with position 0 is a prefix test. This server address already has a '?', so the pairs
    // continue with '&'.
    EXPECT_EQ(performer->baseAddress().rfind("https://reco.test/api?k=1/vdr&", 0), 0u)
        << performer->baseAddress();

    performer->perform({{"event", "open & close"}});
    performer->performAsync({});
    ASSERT_EQ(sender->requests.size(), 2u);
    EXPECT_EQ(sender->asyncFlags, std::vector<bool>({false, true}));
    const auto sent = query(sender->requests[0].url);
    EXPECT_EQ(sent.at("cid"), "client 1");
    EXPECT_EQ(sent.at("an"), "Image Compressor");
    EXPECT_EQ(sent.at("av"), "26.1/b");
    EXPECT_EQ(sent.at("_os_name"), "linux");
    EXPECT_EQ(sent.at("event"), "open & close");
    EXPECT_EQ(sent.size(), 8u);  // k, six fixed pairs, the event's one
    // An empty parameter set adds nothing to the address, not even a trailing separator.
    EXPECT_EQ(sender->requests[1].url, performer->baseAddress());
    unsetenv("RECO_TEST_SERVER");
}

TEST(RecommendationService, SwitchAndEvents) {
    // Holds only while nothing earlier in this process has initialized the service.
    EXPECT_THROW(RecommendationService::instance(), std::runtime_error);
    // Drops a stored switch value from an earlier run, so the enabled state checked below is the
    // default.
    QSettings().clear();
    setenv("RECO_TEST_SERVER", "https://reco.test", 1);
    auto sender = std::make_shared<feedback_test::RecordingSender>();
    sender->respond = [](const velmora::http::HttpSimpleRequest&) {
        velmora::http::HttpSimpleResponse response;
        response.error = boost::asio::error::connection_refused;
        return response;
    };
    auto analyticsSender = std::make_shared<feedback_test::RecordingSender>();
    Feedback::Analytics::initialize(std::static_pointer_cast<Feedback::RequestSender>(analyticsSender), QString(),
                                    QString(), QString(), QString());
    Feedback::Analytics::instance()->setCollectors({QStringLiteral("https://c.test/collect")});

    RecommendationService& service = RecommendationService::initialize(sender, QStringLiteral("c"),
                                                                       QStringLiteral("a"), QStringLiteral("v"));
    // A second initialize returns the existing object, and its null sender does not displace the
    // performer.
    EXPECT_EQ(&RecommendationService::initialize(std::shared_ptr<Feedback::RequestSender>(), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")),
              &service);
    EXPECT_TRUE(service.hasPerformer());
    EXPECT_TRUE(service.isStatisticsSendingEnabled());

    velmora::test::LogCapture capture;
    service.sendEvent(Event{});
    ASSERT_EQ(sender->requests.size(), 1u);
    EXPECT_EQ(sender->requests[0].url.rfind("https://reco.test/vdr?", 0), 0u);
    EXPECT_EQ(capture.count("Recommendation service event sending failed. "), 1u);

    // Sends one analytics event and cuts out the still percent-encoded text between "&cprop=" (7
    // characters) and "&z=". With these at 30 and 80, it takes 43 characters from 37.
    auto sentProperty = [&] {
        Feedback::Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"));
        const std::string url = analyticsSender->requests.back().url;
        const auto at = url.find("&cprop=");
        return at == std::string::npos ? std::string() : url.substr(at + 7, url.find("&z=") - at - 7);
    };
    service.setStatisticsSendingEnabled(false);
    EXPECT_FALSE(QSettings().value(QStringLiteral("Settings/recoStatSendingEnabled")).toBool());
    // Decoded, this is {"recommendations-enabled":false}.
    EXPECT_EQ(sentProperty(), "%7B%22recommendations-enabled%22%3Afalse%7D");
    service.sendEvent(Event{});
    EXPECT_EQ(sender->requests.size(), 1u);  // switched off: nothing sent
    service.setStatisticsSendingEnabled(false);
    EXPECT_EQ(sentProperty(), "");  // the same value changes nothing
    service.setStatisticsSendingEnabled(true);
    EXPECT_TRUE(QSettings().value(QStringLiteral("Settings/recoStatSendingEnabled")).toBool());
    EXPECT_EQ(sentProperty(), "%7B%22recommendations-enabled%22%3Atrue%7D");
    // Comes after the last sentProperty call, which still needs the analytics object.
    delete Feedback::Analytics::instance();
    unsetenv("RECO_TEST_SERVER");
}
