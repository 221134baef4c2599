/*
 * Drives Analytics through a RecordingSender and compares the recorded URLs, headers and log lines
 * with fixed expectations. The fixture builds the Analytics instance and gives it two collectors,
 * so one event makes two requests. The static addEvent works on that instance, which is why it is
 * deleted at the end of a test, before the next one builds its own. The last two tests do without
 * the fixture: one covers missing collectors and a missing instance, the other the label texts for
 * download results.
 */
#include "feedback/Analytics.h"

#include "fakes.h"
#include "log_capture.h"

#include "velmora/http/HttpError.h"

#include <QRegularExpression>

#include <boost/asio/error.hpp>

#include <gtest/gtest.h>

using Feedback::Analytics;
using feedback_test::RecordingSender;

namespace {

struct AnalyticsFixture : ::testing::Test {
    void SetUp() override {
        sender = std::make_shared<RecordingSender>();
        Analytics::initialize(std::static_pointer_cast<Feedback::RequestSender>(sender), QString(),
                              QStringLiteral("client-1"), QStringLiteral("Image Compressor"),
                              QStringLiteral("26.1/beta"), Analytics::Backends(Analytics::VelmoraBackend));
        // The default build names no collector, so without this call no event would reach the
        // sender.
        Analytics::instance()->setCollectors(
            {QStringLiteral("https://one.test:8018/collect"), QStringLiteral("https://two.test/collect")});
    }
    void TearDown() override { delete Analytics::instance(); }

    // The query of the n-th request without its varying z value, which is checked apart.
    std::string query(std::size_t n) const {
        std::string url = sender->requests.at(n).url;
        const auto at = url.find('?');
        std::string q = url.substr(at);
        // z is the last parameter, so the search runs from the end, and everything before it is
        // the fixed part to compare.
        const auto z = q.rfind("&z=");
        EXPECT_NE(z, std::string::npos);
        const int value = std::stoi(q.substr(z + 3));
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 65535);
        return q.substr(0, z);
    }

    std::shared_ptr<RecordingSender> sender;
};

// Builds long expected values. A label of 500 bytes holds 250 letters of two bytes; of U+FFFD,
// three bytes each, 166 fit (498 bytes) and one more would make 501.
std::string repeated(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

}  // namespace

TEST_F(AnalyticsFixture, HitsAreByteExact) {
    const std::string head = "?v=1&tid=&cid=client-1&t=event&an=Image%20Compressor&av=26.1/beta";
    struct Case {
        const char* what;
        std::function<void()> send;
        std::string query;
    };
    // The cases share one instance and depend on this order: "pending properties ride only once"
    // needs the case before it to have used up the scheduled ones.
    const Case cases[] = {
        {"nothing optional", [] { Analytics::addEvent(QStringLiteral("Onboarding"), QStringLiteral("Skip")); },
         head + "&ec=Onboarding&ea=Skip"},
        {"empty label, value 0",
         [] { Analytics::addEvent(QStringLiteral("Application"), QStringLiteral("Run"), QString(), 0); },
         head + "&ec=Application&ea=Run&ev=0"},
        {"ampersand in category, negative value",
         [] { Analytics::addEvent(QStringLiteral("a &"), QStringLiteral("x"), QStringLiteral("\u00e9 1"), -3); },
         head + "&ec=a%20%26&ea=x&el=%C3%A9%201&ev=-3"},
        {"merged user properties",
         [] {
             // For the same key the later value wins: b goes from 1 to 2, and the event's own
             // segment 5 replaces the scheduled 3. The expected cprop is the encoded JSON {"a":"x
             // y","b":2,"segment":5}, with its keys in sorted order.
             Analytics::scheduleUserProperties({{QStringLiteral("segment"), 3}, {QStringLiteral("b"), 1}});
             Analytics::scheduleUserProperties({{QStringLiteral("b"), 2}});
             Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"), QString(), boost::none,
                                 {{QStringLiteral("segment"), 5}, {QStringLiteral("a"), QStringLiteral("x y")}});
         },
         head + "&ec=c&ea=a&cprop=%7B%22a%22%3A%22x%20y%22%2C%22b%22%3A2%2C%22segment%22%3A5%7D"},
        {"pending properties ride only once", [] { Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a")); },
         head + "&ec=c&ea=a"},
        {"a percent sign is no placeholder",
         [] { Analytics::addEvent(QStringLiteral("%1%2"), QStringLiteral("%3")); }, head + "&ec=%251%252&ea=%253"},
        // A label is kept to the 500 bytes a collector keeps, cut after a whole character.
        {"a label of exactly 500 bytes",
         [] { Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"), QString(250, QChar(0xe9))); },
         head + "&ec=c&ea=a&el=" + repeated("%C3%A9", 250)},
        {"a 256 Ki title as label",
         [] { Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"), QString(256 * 1024, QChar(0xfffd))); },
         head + "&ec=c&ea=a&el=" + repeated("%EF%BF%BD", 166)},
        {"a letter of three bytes past the end",
         [] { Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"), QString(499, u'x') + QChar(0x0e01)); },
         head + "&ec=c&ea=a&el=" + std::string(499, 'x')},
        {"a character of two units past the end",
         [] {
             // 497 letters and a character of four bytes make 501, so the whole character goes,
             // and the yy behind it too, although it would fit. With 496 letters the sum is
             // exactly 500 and the character stays.
             Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"),
                                 QString(497, u'x') + QString::fromUcs4(U"\U0001F600", 1) + QStringLiteral("yy"));
         },
         head + "&ec=c&ea=a&el=" + std::string(497, 'x')},
        {"a character of two units at the end",
         [] { Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"), QString(496, u'x') + QString::fromUcs4(U"\U0001F600", 1) + u'y'); },
         head + "&ec=c&ea=a&el=" + std::string(496, 'x') + "%F0%9F%98%80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sender->requests.clear();
        c.send();
        ASSERT_EQ(sender->requests.size(), 2u);  // both collectors, in order
        EXPECT_EQ(sender->requests[0].url.rfind("https://one.test:8018/collect?", 0), 0u);
        EXPECT_EQ(sender->requests[1].url.rfind("https://two.test/collect?", 0), 0u);
        EXPECT_EQ(query(0), c.query);
        EXPECT_EQ(query(1), c.query);
        for (const auto& request : sender->requests) {
            ASSERT_EQ(request.headers.size(), 2u);
            EXPECT_EQ(request.headers[0].name, "User-Agent");
            EXPECT_EQ(request.headers[0].value, "velmora-analytics");
            EXPECT_EQ(request.headers[1].name, "Cache-Control");
            EXPECT_EQ(request.headers[1].value, "no-cache, no-store");
            EXPECT_TRUE(request.content.empty());
        }
    }
}

TEST_F(AnalyticsFixture, SendersMadeInTheSameSecondDrawTheSameValues) {
    feedback_test::FixedClock clock(QDateTime::fromSecsSinceEpoch(1700000000));
    // Rebuilds the instance, so its z values start afresh, and returns four of them: two events,
    // each sent to two collectors.
    auto zValues = [this] {
        delete Analytics::instance();
        SetUp();
        sender->requests.clear();
        Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"));
        Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"));
        std::vector<std::string> values;
        for (const auto& r : sender->requests)
            values.push_back(r.url.substr(r.url.rfind("&z=")));
        return values;
    };
    const auto first = zValues();
    EXPECT_EQ(zValues(), first);
    // Indexes 0 and 2 are the same collector in the first and the second hit.
    EXPECT_NE(first[0], first[2]);  // a new draw per hit
}

TEST_F(AnalyticsFixture, FailuresAreLoggedAndSynchronousSendsHaveATimeLimit) {
    velmora::test::LogCapture capture;
    sender->respond = [](const velmora::http::HttpSimpleRequest&) {
        velmora::http::HttpSimpleResponse response;
        response.error = boost::asio::error::connection_refused;
        response.content = "down";
        return response;
    };
    Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"));
    QCoreApplication::processEvents();
    EXPECT_EQ(capture.count("request error: "), 2u);
    EXPECT_EQ(sender->asyncFlags, std::vector<bool>({true, true}));

    // From here the sender gives no answer. The false at the end of addEvent makes the send
    // synchronous, so it waits out the limit for each of the two collectors and logs twice.
    sender->answer = false;
    Analytics::setSyncTimeLimitMs(20);
    Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"), QString(), boost::none, {}, false);
    // The limit is set through a static function, not on this test's instance, so the 20 ms must
    // not be left behind for later tests.
    Analytics::setSyncTimeLimitMs(10000);
    EXPECT_EQ(capture.count("request error: no answer within 20 ms"), 2u);
}

TEST(AnalyticsSettings, DefaultBuildHasNoCollectorAndEventsWithoutSenderAreDropped) {
    EXPECT_TRUE(Analytics::collectorUrl(Analytics::VelmoraBackend).isEmpty());
    EXPECT_TRUE(Analytics::collectorUrl(Analytics::GoogleBackend).isEmpty());
    auto sender = std::make_shared<RecordingSender>();
    // Both backends are asked for, but both addresses are empty, so the list of collectors is
    // empty and the event goes nowhere.
    Analytics::initialize(std::static_pointer_cast<Feedback::RequestSender>(sender), QString(), QString(), QString(),
                          QString(), Analytics::Backends(Analytics::VelmoraBackend | Analytics::GoogleBackend));
    EXPECT_TRUE(Analytics::instance()->collectors().isEmpty());
    Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"));
    EXPECT_TRUE(sender->requests.empty());
    delete Analytics::instance();
    Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"));  // no instance: dropped
}

TEST(AnalyticsLabels, DownloadLabelsAndErrorTexts) {
    // Gives errors a known text: spaces at both ends and a | for value 1, and 150 letters with
    // trailing spaces for other values.
    struct Category : boost::system::error_category {
        const char* name() const noexcept override { return "test"; }
        std::string message(int value) const override {
            return value == 1 ? "  left | right  " : std::string(150, 'x') + "  ";
        }
    };
    // Static because an error_code only refers to its category, which must outlive it.
    static const Category category;
    // The | separates the parts of a label, so it is taken out of the message, leaving two spaces,
    // and the ends are trimmed. The second message is cut to 100 characters, not counting "2: ".
    EXPECT_EQ(Feedback::AnalyticsEvents::httpErrorString({1, category}), QStringLiteral("1: left  right"));
    EXPECT_EQ(Feedback::AnalyticsEvents::httpErrorString({2, category}), QStringLiteral("2: ") + QString(100, u'x'));

    velmora::http::HttpSimpleResponse ok;
    ok.url = "https://feed.test/messages.xml";
    EXPECT_EQ(Feedback::AnalyticsEvents::Request::ConfigDownloadResult::label(ok),
              QStringLiteral("https://feed.test/messages.xml | succeeded"));
    velmora::http::HttpSimpleResponse failed = ok;
    failed.error = {1, category};
    EXPECT_EQ(Feedback::AnalyticsEvents::Request::ConfigDownloadResult::label(failed).split(QStringLiteral(" | ")),
              QStringList({QStringLiteral("https://feed.test/messages.xml"), QStringLiteral("failed"),
                           QStringLiteral("1: left  right")}));
    // An httpError adds a fourth part after the address, "failed" and the first error. Counting
    // the parts works because the messages bring no | of their own into the label.
    failed.httpError = boost::system::error_code{2, category};
    EXPECT_EQ(Feedback::AnalyticsEvents::Request::ConfigDownloadResult::label(failed).split(QStringLiteral(" | ")).size(),
              4);
}
