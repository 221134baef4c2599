// The advertisement feed read into places for one audience, the filters, comments in the feed,
// the weighted draw, and the feed download with its failures and its cancellation.
#include "velmora/advertisement/provider.h"

#include "log_capture.h"
#include "scripted_server.h"

#include "velmora/http/HttpApplicationContext.h"

#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

#include <future>
#include <map>

namespace {

using velmora::advertisement::provider;
namespace details = velmora::advertisement::details;

provider::audience gb() { return {"imagecompressor", "linux-64", "26.0.0.100", "GB", "en"}; }

// Ids come back in feed order, so comparing with a vector checks the order of the places as well
// as their selection.
std::vector<std::string> placeIds(const provider& feed) {
  std::vector<std::string> ids;
  for (const auto& context : feed.application().contexts) ids.push_back(context->id);
  return ids;
}

// Most place ids name the rule under test. "26.0.0" has three parts and does not parse, so that
// bound excludes nobody. os="linux" does not match "linux-64", so "os-first-word" is expected in
// none of the cases.
const std::string filtered = R"(<?xml version="1.0" encoding="utf-8"?>
<advertisements>
  <group region="us, GB" locale="en">
    <application id="imagecompressor" min-version="26.0.0.0" max-version="26.0.0.299" os="linux-64">
      <place id="main"/>
    </application>
    <application id="imagecompressor" os="linux"><place id="os-first-word"/></application>
    <application id="othertool"><place id="other-app"/></application>
    <application id="imagecompressor" min-version="27.0.0.0"><place id="too-old"/></application>
    <application max-version="26.0.0"><place id="three-part-bound"/></application>
  </group>
  <group region="de"><application><place id="german"/></application></group>
  <group locale="fr"><application><place id="french"/></application></group>
  <group region="*" locale=""><application><place id="everywhere"/></application></group>
</advertisements>)";

TEST(AdvertisementFeed, FiltersKeepThePlacesOfThisAudience) {
  struct Case {
    const char* what;
    provider::audience who;
    std::vector<std::string> places;
  };
  const Case cases[] = {
      {"in range, listed region", gb(), {"main", "three-part-bound", "everywhere"}},
      {"fourth part above the bound",
       {"imagecompressor", "linux-64", "26.0.0.0300", "GB", "en"},
       {"three-part-bound", "everywhere"}},
      {"version that does not parse passes",
       {"imagecompressor", "linux-64", "dev", "gb", "en"},
       {"main", "too-old", "three-part-bound", "everywhere"}},
      {"other region and language", {"imagecompressor", "linux-64", "26.0.0.100", "DE", "de"}, {"german", "everywhere"}},
      {"no region: every region list accepts",
       {"imagecompressor", "linux-64", "26.0.0.100", "", "fr"},
       {"german", "french", "everywhere"}},
      {"other architecture", {"imagecompressor", "linux-armv8", "26.0.0.100", "GB", "en"}, {"three-part-bound", "everywhere"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    provider feed(filtered, c.who);
    // The constructor prints the audience, here "ADVERTISEMENT: GB:en" for the first case. The
    // comparison is exact, so extra output fails too; an empty region leaves nothing before the
    // second colon.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ADVERTISEMENT: " + c.who.region + ":" + c.who.language + "\n");
    EXPECT_EQ(placeIds(feed), c.places);
  }
}

// Lists are split at commas, trimmed and compared without regard to case. "*" accepts anyone, a
// list of blank items counts as no list, and an empty audience value passes. A space inside an
// item does not split it, so "g b" does not accept "g".
TEST(AdvertisementFeed, FilterRules) {
  EXPECT_TRUE(details::checkRegionAndLocale("us, GB", "gb"));
  EXPECT_TRUE(details::checkRegionAndLocale("de,*", "gb"));
  EXPECT_TRUE(details::checkRegionAndLocale(" , ", "gb"));
  EXPECT_TRUE(details::checkRegionAndLocale("de", ""));
  EXPECT_FALSE(details::checkRegionAndLocale("de, fr", "gb"));
  EXPECT_FALSE(details::checkRegionAndLocale("g b", "g"));

  // Four parts are packed into 16 bits each, the first one highest, so comparing two packed
  // numbers compares versions part by part. 26 is 0x1a and 299 is 0x12b. A comma separates like a
  // dot, leading zeros stay decimal, and -1 wraps to 0xffff. 65536 does not fit, and a missing,
  // extra or empty part gives no value.
  const std::map<std::string, std::optional<std::uint64_t>> versions{
      {"26.0.0.299", 0x001a'0000'0000'012bull},
      {"26,0.0,0300", 0x001a'0000'0000'012cull},
      {"+1.0.0.0", 0x0001'0000'0000'0000ull},
      {"-1.0.0.0", 0xffff'0000'0000'0000ull},
      {"1.0.0", std::nullopt},
      {"1.0.0.0.0", std::nullopt},
      {"1.0.0.65536", std::nullopt},
      {"1..0.0", std::nullopt},
      {"1.0.0.x", std::nullopt},
  };
  for (const auto& [text, packed] : versions) EXPECT_EQ(details::parseVersion(text), packed) << text;

  // A rate must be an unsigned 32-bit integer over its whole text. Anything else becomes 0, which
  // takes the ad out of the draw instead of failing the feed. A leading plus is accepted, a
  // leading blank is not.
  const std::map<std::string, std::uint32_t> rates{
      {"3", 3},  {"+7", 7}, {"4294967295", 4294967295u}, {"4294967296", 0}, {"-1", 0}, {"", 0},
      {"NaN", 0}, {"1.5", 0}, {" 2", 0},
  };
  for (const auto& [text, rate] : rates) EXPECT_EQ(details::parseRate(text), rate) << text;
}

TEST(AdvertisementFeed, CommentsAreNoPlacesAndTextsStayAsWritten) {
  // Comments stand at each level where the reader walks child elements, from the root down to the
  // ad, so a walk that took them for elements would show up as extra or lost places.
  const std::string feed = R"(<feed><!-- top -->
  <group><!-- group -->
    <application><!-- before the places -->
      <place id="banner"><!-- inside a place -->
        <ad id="x" rate="2"><!-- inside an ad --><url>
  https://x.test/a?b=1&amp;c=2
</url><text>Gr&#xfc;n</text><bannerurl>https://x.test/x.png</bannerurl></ad>
      </place>
    </application>
  </group>
</feed>)";
  testing::internal::CaptureStdout();
  provider ads(feed, gb());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(placeIds(ads), std::vector<std::string>{"banner"});
  // This feed has no place without an id, so an unknown name finds nothing.
  EXPECT_EQ(ads.advertise("other"), nullptr);
  const auto ad = ads.advertise("banner");
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->id(), "x");
  // The line breaks and the indentation around the address are kept; only the entity is resolved,
  // from &amp; to a plain ampersand.
  EXPECT_EQ(ad->url(), "\n  https://x.test/a?b=1&c=2\n");
  // The character reference 0xfc is one wide character here and the two bytes c3 bc in the UTF-8
  // form below.
  EXPECT_EQ(ad->text(), L"Gr\u00fcn");
  EXPECT_EQ(ad->text_utf8(), "Gr\xc3\xbcn");
  EXPECT_EQ(ad->banner_url(), "https://x.test/x.png");
  EXPECT_TRUE(ad->data().empty());
}

TEST(AdvertisementFeed, PlacesAndWeights) {
  // In "nothing" the rates are negative, not a number and absent, so all three count as 0. The
  // place without an id stands before "hidden" on purpose, to show that places are tried in feed
  // order.
  const std::string feed = R"(<feed><group><application>
    <place id="weighted"><ad id="one" rate="1"/><ad id="three" rate="3"/><ad id="never" rate="0"/></place>
    <place id="nothing"><ad id="a" rate="-5"/><ad id="b" rate="NaN"/><ad id="c"/></place>
    <place id="empty"/>
    <place id="huge"><ad id="big" rate="4294967295"/><ad id="small" rate="1"/></place>
    <place><ad id="catch-all" rate="1"/></place>
    <place id="hidden"><ad id="h" rate="1"/></place>
  </application></group></feed>)";
  testing::internal::CaptureStdout();
  provider ads(feed, gb());
  testing::internal::GetCapturedStdout();

  // A place whose rates add up to 0 gives no ad, just like a place without ads.
  EXPECT_EQ(ads.advertise("nothing"), nullptr);
  EXPECT_EQ(ads.advertise("empty"), nullptr);
  // The catch-all answers every other name, also the empty one, and shadows later places.
  for (const char* place : {"", "unknown", "hidden"}) {
    const auto ad = ads.advertise(place);
    ASSERT_NE(ad, nullptr) << place;
    EXPECT_EQ(ad->id(), "catch-all");
  }
  // A 32-bit sum of these rates would be 0.
  ASSERT_NE(ads.advertise("huge"), nullptr);

  // A fixed seed makes the draws repeatable, so the bounds on the ratio cannot fail by chance from
  // run to run.
  ads.seed(20261213);
  std::map<std::string, int> drawn;
  const int draws = 40000;
  // The result is used without a null check because the rates 1 + 3 + 0 give a positive sum.
  for (int i = 0; i < draws; ++i) ++drawn[ads.advertise("weighted")->id()];
  EXPECT_EQ(drawn.count("never"), 0u);
  EXPECT_EQ(drawn["one"] + drawn["three"], draws);
  // With rates 1 and 3 about 10000 and 30000 of the 40000 draws are expected. The limits 2.85 and
  // 3.15 allow "one" roughly 10390 down to 9640 draws, about four standard deviations either way.
  const double ratio = static_cast<double>(drawn["three"]) / drawn["one"];
  EXPECT_GT(ratio, 2.85);
  EXPECT_LT(ratio, 3.15);
}

TEST(AdvertisementFeed, BrokenXmlThrows) {
  testing::internal::CaptureStdout();
  EXPECT_ANY_THROW(provider("<feed><group>", gb()));
  testing::internal::GetCapturedStdout();
}

// The feed downloads of get_async against a local server.
struct FeedDownload : ::testing::Test {
  // The feed is set only together with Ready; the failure states are expected to carry a null
  // pointer.
  struct Result {
    provider::State state;
    boost::shared_ptr<provider> feed;
  };

  // Turns the asynchronous download into a blocking call. The callback must come exactly once:
  // without it the wait would not end, and a second set_value would throw.
  Result fetch(const std::string& url) {
    std::promise<Result> done;
    // The returned object has to be held while waiting, because destroying it cancels the
    // download.
    auto running = provider::get_async(context, url, gb(), [&done](provider::State state, boost::shared_ptr<provider> feed) {
      done.set_value({state, std::move(feed)});
    });
    auto result = done.get_future().get();
    running.reset();
    return result;
  }

  // Declared before the context that is built on its executor, so it is destroyed after it. No
  // test here runs this io_context, so the downloads must complete without it.
  boost::asio::io_context io;
  velmora::http::HttpApplicationContext context{io.get_executor()};
};

TEST_F(FeedDownload, ResultsOfTheDownload) {
  const std::string good = R"(<feed><group><application><place id="p"><ad id="a" rate="1"/></place></application></group></feed>)";
  struct Case {
    const char* what;
    std::string response;
    provider::State state;
  };
  // "body cut short" sends a whole, readable feed but announces 500 bytes, so it must fail as a
  // download and not be parsed. In "no xml" the 9 announced bytes all arrive, so that failure
  // belongs to the parser.
  const Case cases[] = {
      {"feed", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(good.size()) + "\r\n\r\n" + good, provider::Ready},
      {"error status", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", provider::DownloadFailed},
      {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n" + good, provider::DownloadFailed},
      {"no xml", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n<feed><a>", provider::ParseFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The script refers to the case of this iteration, and the server is local to the loop body,
    // so it is gone before the next case starts.
    velmora::test::ScriptedServer server([&c](velmora::test::ScriptedSession& session) {
      session.readRequest();
      session.send(c.response);
      session.close();
    });
    velmora::test::LogCapture capture;
    testing::internal::CaptureStdout();
    const Result result = fetch("http://127.0.0.1:" + std::to_string(server.port()) + "/ads.xml");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.state, c.state);
    EXPECT_EQ(result.feed != nullptr, c.state == provider::Ready);
    // A feed the reader cannot read fails without a line of its own.
    EXPECT_EQ(capture.count("advertisement feed refused"), 0u);
    if (result.feed) EXPECT_NE(result.feed->advertise("p"), nullptr);
  }
  // Nobody listens on this port, so there is no HTTP answer at all; the state is the same as for
  // an error status.
  const Result refused = fetch("http://127.0.0.1:" + std::to_string(velmora::test::unusedLoopbackPort()) + "/ads.xml");
  EXPECT_EQ(refused.state, provider::DownloadFailed);
}

// Hostile feeds: one nested deeper than the reader may go (50 000 levels in 350 KB would exhaust the
// feed thread's stack) and one larger than a feed may be are refused with an error line; the
// process goes on. A feed as deep as allowed is still read.
TEST_F(FeedDownload, DeepOrLargeFeedsAreRefused) {
  // The five elements feed, group, application, place and ad count as levels, so 64 levels mean 59
  // nested x elements inside the ad. The ad stays usable, which lets the accepted case be checked
  // with advertise().
  auto nested = [](int levels) {
    std::string text = "<feed><group><application><place id=\"p\"><ad id=\"a\" rate=\"1\">";
    for (int i = 0; i < levels - 5; ++i) text += "<x>";
    for (int i = 0; i < levels - 5; ++i) text += "</x>";
    return text + "</ad></place></application></group></feed>";
  };
  struct Case {
    const char* what;
    std::string body;
    // When set, the response has no Content-Length and ends with the connection, so the size limit
    // can only act on the bytes as they arrive.
    bool framedByClose;
    provider::State state;
    const char* error;
  };
  // 64 and 65 levels sit on both sides of the limit. The two cases with quotes put an apostrophe
  // where it opens no attribute value; a depth count that took it for one would overlook the
  // levels behind it. 5 MiB is 5242880 bytes, above the limit of 4194304, and fails as a download,
  // whereas excess depth fails as a parse error.
  const Case cases[] = {
      {"64 levels", nested(64), false, provider::Ready, nullptr},
      {"65 levels", nested(65), false, provider::ParseFailed, "advertisement feed refused: document nests deeper than 64"},
      {"50000 levels", nested(50000), false, provider::ParseFailed,
       "advertisement feed refused: document nests deeper than 64"},
      {"50000 levels after a quote in <!...>", "<feed><!x '>" + nested(50000) + "'></feed>", false,
       provider::ParseFailed, "advertisement feed refused: document nests deeper than 64"},
      {"50000 levels in element names with quotes", [] {
         std::string text = "<feed>";
         for (int i = 0; i < 50000; ++i) text += "<x'>";
         for (int i = 0; i < 50000; ++i) text += "</x'>";
         return text + "</feed>";
       }(), false, provider::ParseFailed, "advertisement feed refused: document nests deeper than 64"},
      {"5 MiB announced", "<feed>" + std::string(5 << 20, ' ') + "</feed>", false, provider::DownloadFailed,
       "advertisement feed refused: larger than 4194304 bytes"},
      {"5 MiB until the close", "<feed>" + std::string(5 << 20, ' ') + "</feed>", true, provider::DownloadFailed,
       "advertisement feed refused: larger than 4194304 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    velmora::test::ScriptedServer server([&c](velmora::test::ScriptedSession& session) {
      session.readRequest();
      const std::string framing =
          c.framedByClose ? "Connection: close" : "Content-Length: " + std::to_string(c.body.size());
      session.send("HTTP/1.1 200 OK\r\n" + framing + "\r\n\r\n" + c.body);
      session.close();
    });
    velmora::test::LogCapture capture;
    testing::internal::CaptureStdout();
    const Result result = fetch("http://127.0.0.1:" + std::to_string(server.port()) + "/ads.xml");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.state, c.state);
    if (result.feed) {
      EXPECT_NE(result.feed->advertise("p"), nullptr);
    }
    if (c.error) {
      // Exactly one line is expected, so a refusal must not be reported again further up.
      const auto lines = capture.withPrefix(c.error);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].level, velmora::log::error);
    }
  }
  // Read directly, a refused document throws like any unreadable one.
  testing::internal::CaptureStdout();
  // The constructor passes the exception to its caller, while get_async turns the same refusal
  // into ParseFailed.
  EXPECT_THROW(provider(nested(50000), gb()), std::length_error);
  testing::internal::GetCapturedStdout();
}

TEST_F(FeedDownload, DestroyingTheFetchCancelsADownloadInFlight) {
  // Set once the request has reached the server, so the reset below meets a download that is
  // waiting for its answer and not one that has yet to start.
  std::promise<void> asked;
  velmora::test::ScriptedServer server([&asked](velmora::test::ScriptedSession& session) {
    session.readRequest();
    asked.set_value();
    session.readUntilClosed();  // never answers
  });
  velmora::test::LogCapture capture;
  // Declared before the fetch because the callback still writes to it while the fetch is being
  // destroyed.
  std::promise<provider::State> done;
  auto running = provider::get_async(context, "http://127.0.0.1:" + std::to_string(server.port()) + "/ads.xml", gb(),
                                     [&done](provider::State state, boost::shared_ptr<provider>) { done.set_value(state); });
  asked.get_future().wait();
  running.reset();  // returns once the thread has ended
  auto state = done.get_future();
  // A wait of zero seconds proves that the callback had already run when reset() returned.
  ASSERT_EQ(state.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_EQ(state.get(), provider::DownloadFailed);
  EXPECT_GE(capture.count("cancel"), 1u);  // cancelled, not given up after a time-out
  // The session ends only when the client closes, so an idle server shows that the cancelled
  // download let go of its connection.
  EXPECT_TRUE(server.waitIdle());
}

}  // namespace
