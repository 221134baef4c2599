// Synchronous requests, the request performer and the requests pool against nginx and scripted
// servers on 127.0.0.1.
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpConnectionSettings.h"
#include "velmora/http/HttpError.h"
#include "velmora/http/HttpRequest.h"
#include "velmora/http/HttpRequestPerform.h"
#include "velmora/http/HttpRequestsPool.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/util/StringOutputStream.h"

#include "download_support.h"
#include "log_capture.h"
#include "nginx_server.h"
#include "scripted_server.h"
#include "tls_peer.h"

#include <boost/asio/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/optional/optional_io.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <condition_variable>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

using namespace velmora::http;
using boost::system::error_code;
namespace test = velmora::test;

namespace {

error_code status(int code) { return error_code(code, get_http_error_category()); }

using test::IoThread;

class Requests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    nginx = new test::NginxServer(
        "location = /r1 { return 302 /r2; }\n"
        "location = /r2 { return 301 http://127.0.0.1:$server_port/page.txt; }\n"
        "location = /empty { return 204; }\n"
        "error_page 404 /404.html;\n");
    std::ofstream(nginx->root() / "page.txt", std::ios::binary) << "the page";
    std::ofstream(nginx->root() / "404.html", std::ios::binary) << "no such page";
  }
  static void TearDownTestSuite() {
    delete nginx;
    nginx = nullptr;
  }
  static std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(nginx->port()) + path; }
  static test::NginxServer* nginx;
};
test::NginxServer* Requests::nginx = nullptr;

HttpSimpleRequest get(const std::string& url) {
  HttpSimpleRequest request;
  request.url = url;
  return request;
}

// Runs one request through a fresh performer and waits for its one answer.
HttpSimpleResponse performOnce(IoThread& io, const HttpSimpleRequest& request,
                               HttpFactory::RedirectFilter filter = {}, int* answers = nullptr) {
  auto performer = io.context.factory()->createHttpRequestPerformer(io.context, filter, false);
  std::promise<HttpSimpleResponse> promise;
  std::atomic<int> count{0};
  performer->perform(request, [&](HttpSimpleResponse&& response) {
    if (count++ == 0) promise.set_value(std::move(response));
  }, false);
  auto future = promise.get_future();
  EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  auto response = future.get();
  // A second answer would come on the I/O thread right after the first.
  std::promise<void> drained;
  boost::asio::post(io.io, [&] { drained.set_value(); });
  drained.get_future().wait();
  if (answers) *answers = count;
  return response;
}

TEST(StringOutputStreamTest, WritesIntoTheSharedBufferAndZeroBytesChangeNothing) {
  auto buffer = boost::make_shared<std::stringstream>();
  velmora::StringOutputStream stream(buffer);
  char text[] = "abc";
  EXPECT_EQ(stream.write(0, text), 0u);
  EXPECT_EQ(buffer->str(), "");
  EXPECT_EQ(stream.write(3, text), 3u);
  stream.close();
  EXPECT_EQ(buffer->str(), "abc");
}

TEST_F(Requests, SynchronousPageFetchByOutcome) {
  struct Case {
    std::string path;
    bool head;
    bool ok;
    error_code error;
    std::string body;
  };
  const Case cases[] = {
      {"/page.txt", false, true, {}, "the page"},
      {"/page.txt", true, true, {}, ""},
      {"/missing", false, false, status(404), ""},
      {"/r1", false, true, {}, "the page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.head ? " HEAD" : " GET"));
    HttpDownloaderHelper helper(test::quickSettings(), HttpHeaders(), nullptr);
    EXPECT_EQ(helper.DownloadPage(url(c.path), c.head), c.ok);
    auto response = helper.GetResponse();
    EXPECT_EQ(response.error, c.error);
    EXPECT_EQ(response.content, c.body);
    EXPECT_EQ(response.url, url(c.path));
    if (c.head) EXPECT_EQ(response.headers.GetHeader("Content-Length"), "8");
  }
}

TEST_F(Requests, SynchronousFetchOfAnUnreachablePortFails) {
  HttpDownloaderHelper helper(test::quickSettings(), HttpHeaders(), nullptr);
  const std::string target = "http://127.0.0.1:" + std::to_string(test::unusedLoopbackPort()) + "/";
  EXPECT_FALSE(helper.DownloadPage(target, false));
  EXPECT_EQ(helper.GetLastError(), boost::asio::error::connection_refused);
  EXPECT_TRUE(helper.GetResponse().content.empty());
  EXPECT_TRUE(helper.GetResponse().headers.empty());
}

TEST_F(Requests, ErrorPageIsReadOnlyWhenAskedAndASecondPerformStartsAfresh) {
  HttpRequest request(test::quickSettings(), HttpHeaders(), url("/missing"), nullptr, false);
  request.interruptOnError(false);
  EXPECT_EQ(request.Perform(), status(404));
  EXPECT_EQ(request.GetContent(), "no such page");
  EXPECT_EQ(request.Perform(), status(404));
  EXPECT_EQ(request.GetContent(), "no such page");
}

// A body cut short, by an orderly close or a reset, framed by its length or in chunks, is the
// request's failure, never a short success, and every byte that arrived is the caller's beside it:
// more than a read's worth, so the bytes of the read the cut ended count too.
TEST(RequestsCut, BodyCutShortFailsWithTheBytesReceivedSoFar) {
  const std::string sent = [] {
    std::string bytes(100000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
    return bytes;
  }();
  const auto hex = [](std::size_t n) {
    std::ostringstream text;
    text << std::hex << n;
    return text.str();
  };
  struct Case {
    const char* name;
    std::string response;
    bool reset;
    error_code error;
  };
  const std::string byLength = "HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n" + sent;
  // A whole chunk, then a chunk of 100000 cut after 40000 of its bytes.
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + hex(60000) + "\r\n" +
                              sent.substr(0, 60000) + "\r\n" + hex(100000) + "\r\n" + sent.substr(60000);
  const error_code partial = boost::beast::http::error::partial_message;
  const error_code reset = boost::asio::error::connection_reset;
  const Case cases[] = {
      {"length, orderly close", byLength, false, partial},
      {"length, reset", byLength, true, reset},
      {"chunked, orderly close", chunked, false, partial},
      {"chunked, reset", chunked, true, reset},
  };
  IoThread io;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptedServer server([&c](test::ScriptedSession& session) {
      if (session.readRequest().empty()) return;
      session.send(c.response);
      // Every byte at the client's end before the reset, which would otherwise drop those not sent.
      if (c.reset) EXPECT_TRUE(session.waitAcknowledged());
      c.reset ? session.reset() : session.close();
    });
    const std::string target = "http://127.0.0.1:" + std::to_string(server.port()) + "/";

    HttpDownloaderHelper helper(test::quickSettings(), HttpHeaders(), nullptr);
    EXPECT_FALSE(helper.DownloadPage(target, false));
    EXPECT_EQ(helper.GetLastError(), c.error) << helper.GetLastError().message();
    EXPECT_TRUE(helper.GetResponse().content == sent) << helper.GetResponse().content.size() << " bytes";

    const auto response = performOnce(io, get(target));
    EXPECT_EQ(response.error, c.error) << response.error.message();
    EXPECT_FALSE(response.httpError);
    EXPECT_TRUE(response.content == sent) << response.content.size() << " bytes";
    EXPECT_FALSE(IsOk(response));
  }
}

// A request with a ceiling reads the body up to it: a body within it arrives whole, a longer one,
// announced or framed by the close, ends the request with body_limit after at most that many bytes.
TEST(RequestsCeiling, BodyLongerThanTheLimitEndsTheRequest) {
  const std::string body(256 * 1024, 'x');
  test::ScriptedServer server([&body](test::ScriptedSession& session) {
    const std::string request = session.readRequest();
    if (request.empty()) return;
    if (request.find("GET /close ") == 0)
      session.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
    else
      session.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    session.close();
  });
  struct Case {
    const char* path;
    std::uint64_t limit;
    bool ok;
  };
  const Case cases[] = {
      {"/length", 0, true},           {"/length", body.size(), true},    {"/length", body.size() - 1, false},
      {"/length", 4096, false},       {"/close", body.size(), true},     {"/close", 4096, false},
  };
  IoThread io;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
    HttpSimpleRequest request = get("http://127.0.0.1:" + std::to_string(server.port()) + c.path);
    request.maxContentSize = c.limit;
    const error_code expected = c.ok ? error_code() : error_code(boost::beast::http::error::body_limit);

    HttpDownloaderHelper helper(test::quickSettings(), HttpHeaders(), nullptr);
    EXPECT_EQ(helper.DownloadPage(request), c.ok);
    EXPECT_EQ(helper.GetLastError(), expected);
    if (c.ok) EXPECT_EQ(helper.GetResponse().content.size(), body.size());
    else EXPECT_LE(helper.GetResponse().content.size(), c.limit);

    HttpDownloaderHelper limited(test::quickSettings(), HttpHeaders(), nullptr);
    limited.maxContentSize(c.limit);
    EXPECT_EQ(limited.DownloadPage(request.url, false), c.ok);

    const auto response = performOnce(io, request);
    EXPECT_EQ(response.error, expected);
    if (c.ok) EXPECT_EQ(response.content.size(), body.size());
    else EXPECT_LE(response.content.size(), c.limit);
  }
}

// A TLS peer that closes without a close notification: fine for a body framed by the close, a
// failure for a body whose length was announced and not reached.
TEST(RequestsTls, ShortReadCountsOnlyWhenTheCloseFramesTheBody) {
  velmora::test::TestCa ca;
  ::setenv("SSL_CERT_FILE", ca.caFile().c_str(), 1);
  struct Case {
    const char* response;
    bool ok;
    const char* body;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil the close", true, "until the close"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.response);
    velmora::test::TlsScriptedServer server(ca.issue("localhost"), c.response,
                                            velmora::test::TlsScriptedServer::Ending::TcpClose);
    HttpDownloaderHelper helper(test::quickSettings(), HttpHeaders(), nullptr);
    EXPECT_EQ(helper.DownloadPage("https://localhost:" + std::to_string(server.port()) + "/", false), c.ok)
        << helper.GetLastError().message();
    if (c.body) EXPECT_EQ(helper.GetResponse().content, c.body);
  }
}

TEST_F(Requests, PerformerAnswersOnceByOutcome) {
  IoThread io;
  velmora::test::LogCapture logs;
  struct Case {
    std::string path;
    bool refuseRedirects;
    error_code error;
    boost::optional<error_code> httpError;
    std::string body;
    std::string finalPath;
  };
  const Case cases[] = {
      {"/page.txt", false, {}, boost::none, "the page", "/page.txt"},
      {"/missing", false, status(404), status(404), "no such page", "/missing"},
      {"/empty", false, status(204), status(204), "", "/empty"},
      {"/r1", false, {}, boost::none, "the page", "/page.txt"},
      {"/r1", true, status(302), status(302), "", "/r1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HttpFactory::RedirectFilter filter;
    if (c.refuseRedirects) filter = [](const std::string&, const HttpHeaders&) { return false; };
    int answers = 0;
    auto response = performOnce(io, get(url(c.path)), filter, &answers);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(response.error, c.error);
    EXPECT_EQ(response.httpError, c.httpError);
    if (!c.refuseRedirects) {
      EXPECT_EQ(response.content, c.body);
    }
    EXPECT_EQ(response.url, url(c.finalPath));
    EXPECT_FALSE(response.headers.empty());
  }
  const auto redirects = logs.withPrefix("making redirect from", "RequestPerform");
  ASSERT_GE(redirects.size(), 2u);
  EXPECT_NE(redirects[0].message.find("/r1 } to { " + url("/r2")), std::string::npos);
  EXPECT_NE(redirects[1].message.find("/r2 } to { " + url("/page.txt")), std::string::npos);
}

// A Location that resolves to no URL (a raw space, a character a URL may not hold) is refused with
// nothing sent for it, and the failure says why in words; it is still a refused redirect.
TEST(RequestsRedirect, ToAnAddressThatIsNoUrlIsRefusedWithItsCause) {
  for (const std::string location : {"/a b", "http://127.0.0.1:1/a b", "/a<b>"}) {
    SCOPED_TRACE(location);
    std::string more = "(not closed)";
    test::ScriptedServer server([&](test::ScriptedSession& session) {
      if (session.readRequest().empty()) return;
      session.send("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n");
      more = session.readUntilClosed();
    });
    IoThread io;
    const std::string target = "http://127.0.0.1:" + std::to_string(server.port()) + "/from";
    const auto response = performOnce(io, get(target));
    EXPECT_EQ(response.error, velmora::http::error::redirect::target_not_a_url);
    EXPECT_EQ(response.error, boost::system::errc::operation_not_permitted);
    EXPECT_NE(ErrorMessage(response).find("(The server redirected to an address that is not a valid URL)."),
              std::string::npos)
        << ErrorMessage(response);
    EXPECT_FALSE(response.httpError);
    EXPECT_EQ(response.url, target);
    ASSERT_TRUE(server.waitIdle(std::chrono::seconds(20)));
    EXPECT_EQ(server.accepted(), 1);
    EXPECT_EQ(more, "");
  }
}

TEST(RequestsLog, PerformerLinesCarryNoPasswordOfTheUrl) {
  IoThread io;
  velmora::test::LogCapture logs;
  // Port 1 on the loopback refuses at once, so the open fails and its line names the URL.
  const auto response = performOnce(io, get("http://user:pa55word@127.0.0.1:1/x"));
  EXPECT_TRUE(response.error.failed());
  const auto failed = logs.withPrefix("open event failed", "RequestPerform");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_NE(failed.front().message.find("url = http://127.0.0.1:1/x"), std::string::npos) << failed.front().message;
  for (const auto& record : logs.records()) EXPECT_EQ(record.message.find("pa55word"), std::string::npos) << record.message;
}

TEST(RequestsCancel, CancelMidBodyAnswersOnceWithThePartialBody) {
  std::promise<void> taken, released;
  auto releasedFuture = released.get_future().share();
  test::ScriptedServer server([&taken, releasedFuture](test::ScriptedSession& session) {
    if (session.readRequest().empty()) return;
    session.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part");
    // The cancel comes once the client has read the bytes: they are in its read, not yet written.
    EXPECT_TRUE(session.waitAcknowledged());
    EXPECT_TRUE(session.waitPeerRead());
    taken.set_value();
    releasedFuture.wait_for(std::chrono::seconds(20));
  });
  IoThread io;
  auto performer = io.context.factory()->createHttpRequestPerformer(io.context, {}, false);
  std::promise<HttpSimpleResponse> answer;
  std::atomic<int> answers{0};
  performer->perform(get("http://127.0.0.1:" + std::to_string(server.port()) + "/"),
                     [&](HttpSimpleResponse&& response) {
                       if (answers++ == 0) answer.set_value(std::move(response));
                     },
                     false);
  ASSERT_EQ(taken.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  performer->cancel();
  auto future = answer.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  released.set_value();
  auto response = future.get();
  EXPECT_EQ(response.error, boost::asio::error::operation_aborted);
  EXPECT_EQ(response.content, "first part");
  EXPECT_EQ(answers, 1);
}

// A server that holds every request open until released, and counts how many it holds at once.
struct HoldingServer {
  std::mutex mutex;
  std::condition_variable changed;
  int open = 0;
  int most = 0;
  bool released = false;
  test::ScriptedServer server{[this](test::ScriptedSession& session) {
    if (session.readRequest().empty()) return;
    std::unique_lock lock(mutex);
    most = std::max(most, ++open);
    changed.notify_all();
    changed.wait(lock, [this] { return released; });
    --open;
    lock.unlock();
    session.send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
  }};
  std::string url() { return "http://127.0.0.1:" + std::to_string(server.port()) + "/"; }
  bool waitOpen(int n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [&] { return open >= n; });
  }
  void release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

struct Answers {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<error_code> codes;
  HttpRequestsPool::Callback callback() {
    return [this](HttpSimpleResponse&& response) {
      std::lock_guard lock(mutex);
      codes.push_back(response.error);
      changed.notify_all();
    };
  }
  bool waitFor(std::size_t n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [&] { return codes.size() >= n; });
  }
};

TEST(RequestsPool, NeverMoreThanTwentyAtOnceAndABlockingRequestGoesPastTheLimit) {
  HoldingServer holding;
  IoThread io;
  auto pool = HttpRequestsPool::create(io.context, 20);
  Answers answers;
  for (int i = 0; i < 25; ++i) pool->performRequest(get(holding.url()), true, answers.callback());
  ASSERT_TRUE(holding.waitOpen(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a 21st would have arrived by now
  {
    std::lock_guard lock(holding.mutex);
    EXPECT_EQ(holding.most, 20);
  }
  // A blocking request to another server is served while the queue is full.
  test::ScriptedServer quick([](test::ScriptedSession& session) {
    if (!session.readRequest().empty()) session.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  });
  std::string body;
  pool->performRequest(get("http://127.0.0.1:" + std::to_string(quick.port()) + "/"), false,
                       [&](HttpSimpleResponse&& response) { body = response.content; });
  EXPECT_EQ(body, "ok");
  holding.release();
  ASSERT_TRUE(answers.waitFor(25));
  for (const auto& code : answers.codes) EXPECT_FALSE(code.failed()) << code.message();
  std::lock_guard lock(holding.mutex);
  EXPECT_EQ(holding.most, 20);
}

TEST(RequestsPool, StopWithAShortLimitAnswersEveryCallerOnceAndRefusesLater) {
  HoldingServer holding;
  IoThread io;
  velmora::test::LogCapture logs;
  auto pool = HttpRequestsPool::create(io.context, 2, std::chrono::milliseconds(300));
  Answers answers;
  for (int i = 0; i < 4; ++i) pool->performRequest(get(holding.url()), true, answers.callback());
  ASSERT_TRUE(holding.waitOpen(2));
  // A blocking caller on a thread of its own; it must return once the pool stops.
  std::promise<error_code> blocking;
  std::thread caller([&] {
    pool->performRequest(get(holding.url()), false,
                         [&](HttpSimpleResponse&& response) { blocking.set_value(response.error); });
  });
  ASSERT_TRUE(holding.waitOpen(3));
  const auto started = std::chrono::steady_clock::now();
  pool->stop();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  auto blockingFuture = blocking.get_future();
  ASSERT_EQ(blockingFuture.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  caller.join();
  EXPECT_TRUE(blockingFuture.get().failed());
  ASSERT_TRUE(answers.waitFor(4));
  for (const auto& code : answers.codes) EXPECT_TRUE(code.failed());
  // A request after the stop is refused with operation_canceled, on the executor.
  pool->performRequest(get(holding.url()), true, answers.callback());
  ASSERT_TRUE(answers.waitFor(5));
  EXPECT_EQ(answers.codes.back(), boost::system::errc::operation_canceled);
  holding.release();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::lock_guard lock(answers.mutex);
  EXPECT_EQ(answers.codes.size(), 5u);  // nobody answered twice
}

// A performer that never answers, so only the stop's time limit ends the wait.
class SilentPerformer : public HttpRequestPerform {
 public:
  void perform(const HttpSimpleRequest&, const Callback&, bool) override { ++started; }
  void cancel() override { ++cancels; }
  static inline std::atomic<int> started{0};
  static inline std::atomic<int> cancels{0};
};

TEST(RequestsQueue, StopAfterItsLimitAnswersDroppedRequestsAsCanceledOnce) {
  Answers answers;
  velmora::test::LogCapture logs;
  {
    HttpRequestsPerformerQueue queue([] { return std::make_shared<SilentPerformer>(); }, 1);
    for (int i = 0; i < 3; ++i) queue.perform(get("http://127.0.0.1:1/"), answers.callback(), false);
    for (int i = 0; i < 200 && SilentPerformer::started == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto started = std::chrono::steady_clock::now();
    queue.stop(200ul);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, std::chrono::milliseconds(150));
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_EQ(SilentPerformer::started, 1);
    EXPECT_EQ(SilentPerformer::cancels, 1);
    ASSERT_TRUE(answers.waitFor(3));
    EXPECT_EQ(logs.count("stop: stopped by timeout"), 1u);
    queue.stop(200ul);  // a second stop returns at once, without a line
    EXPECT_EQ(logs.count("stop: stopped by timeout"), 1u);
  }
  std::lock_guard lock(answers.mutex);
  ASSERT_EQ(answers.codes.size(), 3u);
  for (const auto& code : answers.codes) EXPECT_EQ(code, boost::system::errc::operation_canceled);
}

}  // namespace
