// Request writing as it reaches the server: field order, the Host rule, defaults, bodies, and
// requests refused before anything is sent; the option rules of the download stream; the
// caller's credentials going to their own origin only (also after a detour and a restart), and no
// password of a URL reaching the log, however it is spelt.
#include "download_support.h"
#include "log_capture.h"
#include "scripted_server.h"

#include "DownloadStream.h"
#include "velmora/http/HttpDownloaderMulti.h"
#include "velmora/http/HttpRequest.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/http/HttpSimpleRequest.h"

#include <boost/asio/error.hpp>
#include <boost/beast/http/error.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

using boost::system::error_code;
using velmora::http::HttpDownloaderEvent;
using velmora::http::HttpDownloaderImpl;

struct Case {
  const char* name;
  std::string path;
  std::function<void(HttpDownloaderImpl&)> setup;
  std::string expected;  // "{host}" stands for 127.0.0.1:<port>; empty: nothing may be sent
  error_code open;       // the code of the Open event
};

std::string replaceHost(std::string text, const std::string& host) {
  for (auto at = text.find("{host}"); at != std::string::npos; at = text.find("{host}"))
    text.replace(at, 6, host);
  return text;
}

TEST(RequestWriting, ExactBytesOnTheWire) {
  const Case cases[] = {
      {"defaults", "/p/a%20b?q=1&r", {},
       "GET /p/a%20b?q=1&r HTTP/1.1\r\nHost: {host}\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\n\r\n", {}},
      {"empty path", "", {}, "GET / HTTP/1.1\r\nHost: {host}\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\n\r\n", {}},
      {"post with body, HTTP/1.0, keep-alive", "/form",
       [](HttpDownloaderImpl& d) {
         d.method(boost::beast::http::verb::post);
         d.setHttpVersion(10);
         d.setOption("keep_alive", "true");
         d.SetContent("a=1&b=2");
       },
       "POST /form HTTP/1.0\r\nConnection: keep-alive\r\nHost: {host}\r\nAccept: */*\r\nAccept-Encoding: gzip, "
       "deflate\r\nContent-Length: 7\r\n\r\na=1&b=2",
       {}},
      {"post without body has length 0, keep-alive false closes", "/",
       [](HttpDownloaderImpl& d) {
         d.method(boost::beast::http::verb::post);
         d.setOption("keep_alive", "false");
       },
       "POST / HTTP/1.1\r\nConnection: close\r\nHost: {host}\r\nAccept: */*\r\nAccept-Encoding: gzip, "
       "deflate\r\nContent-Length: 0\r\n\r\n",
       {}},
      {"additional fields in order, own Accept and Host replace the defaults", "/",
       [](HttpDownloaderImpl& d) {
         d.SetHeaders({{"accept", "text/html"}, {"X-Twice", "1"}, {"X-Twice", "2"}, {"Host", "other.example"}});
       },
       "GET / HTTP/1.1\r\naccept: text/html\r\nX-Twice: 1\r\nX-Twice: 2\r\nHost: other.example\r\nAccept-Encoding: "
       "gzip, deflate\r\n\r\n",
       {}},
      {"a method number unknown to the writer", "/", [](HttpDownloaderImpl& d) { d.setOption("method", "99"); }, "",
       boost::beast::http::error::bad_method},
      {"a method that is not a number is GET", "/", [](HttpDownloaderImpl& d) { d.setOption("method", "POST"); },
       "GET / HTTP/1.1\r\nHost: {host}\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\n\r\n", {}},
      {"line break in a value", "/", [](HttpDownloaderImpl& d) { d.SetHeaders({{"X-A", "1\r\nX-Injected: 1"}}); }, "",
       boost::beast::http::error::bad_value},
      {"line break in a name", "/", [](HttpDownloaderImpl& d) { d.SetHeaders({{"X-A\r\nX-B", "1"}}); }, "",
       boost::beast::http::error::bad_field},
      {"NUL in a value", "/", [](HttpDownloaderImpl& d) { d.SetHeaders({{"X-A", std::string("a\0b", 3)}}); }, "",
       boost::beast::http::error::bad_value},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mutex guard;
    std::string seen;
    velmora::test::ScriptedServer server([&](velmora::test::ScriptedSession& session) {
      const auto request = session.readRequest();
      {
        std::lock_guard lock(guard);
        seen = request;
      }
      if (!request.empty()) session.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
      session.readUntilClosed();
    });
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    const auto run = velmora::test::download("http://" + host + c.path, velmora::test::quickSettings(), c.setup);
    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.events.front(), std::make_pair(HttpDownloaderEvent::Open, c.open));
    EXPECT_EQ(run.count(HttpDownloaderEvent::Finish), 1);
    EXPECT_TRUE(server.waitIdle());
    std::lock_guard lock(guard);
    EXPECT_EQ(seen, replaceHost(c.expected, host));
    if (!c.open) EXPECT_EQ(run.output->text, "ok");
  }
}

TEST(RequestWriting, RedirectsKeepOrDropTheMethodAndBody) {
  struct Case {
    const char* name;
    int status;
    std::string followUp;  // the request line and body of the second request
  };
  const Case cases[] = {
      {"302 keeps POST and its body", 302, "POST /next HTTP/1.1|a=1"},
      {"307 keeps POST and its body", 307, "POST /next HTTP/1.1|a=1"},
      {"303 turns it into GET without body", 303, "GET /next HTTP/1.1|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mutex guard;
    std::vector<std::string> requests;
    velmora::test::ScriptedServer server([&](velmora::test::ScriptedSession& session) {
      const auto request = session.readRequest();
      {
        std::lock_guard lock(guard);
        requests.push_back(request);
      }
      if (session.index() == 0)
        session.send("HTTP/1.1 " + std::to_string(c.status) + " Moved\r\nLocation: /next\r\nContent-Length: 0\r\n\r\n");
      else
        session.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
      session.readUntilClosed();
    });
    const auto run = velmora::test::download("http://127.0.0.1:" + std::to_string(server.port()) + "/first",
                                             velmora::test::quickSettings(), [](HttpDownloaderImpl& d) {
                                               d.method(boost::beast::http::verb::post);
                                               d.SetContent("a=1");
                                             });
    EXPECT_EQ(run.finish(), boost::asio::error::eof);
    EXPECT_EQ(run.output->text, "ok");
    EXPECT_TRUE(server.waitIdle());
    std::lock_guard lock(guard);
    ASSERT_EQ(requests.size(), 2u);
    const auto& second = requests[1];
    const auto body = second.substr(second.find("\r\n\r\n") + 4);
    EXPECT_EQ(second.substr(0, second.find("\r\n")) + "|" + body, c.followUp);
    EXPECT_EQ(second.find("Content-Length") != std::string::npos, !body.empty()) << second;
  }
}

TEST(RequestWriting, TraceDumpHidesCredentialsButTheWireCarriesThem) {
  std::mutex guard;
  std::string seen;
  velmora::test::ScriptedServer server([&](velmora::test::ScriptedSession& session) {
    const auto request = session.readRequest();
    {
      std::lock_guard lock(guard);
      seen = request;
    }
    session.send("HTTP/1.1 200 OK\r\nSet-Cookie: sid=s3cret; Path=/\r\nContent-Length: 0\r\n\r\n");
    session.readUntilClosed();
  });
  velmora::test::LogCapture log;
  const auto run = velmora::test::download(
      "http://user:pa55word@127.0.0.1:" + std::to_string(server.port()) + "/", velmora::test::quickSettings(),
      [](HttpDownloaderImpl& d) {
        d.SetHeaders({{"Authorization", "Bearer s3cret"}, {"cookie", "sid=s3cret"}, {"Proxy-Authorization", "Basic s3cret"}});
      });
  EXPECT_EQ(run.finish(), boost::asio::error::eof);
  const auto dumps = log.withPrefix("emitting request");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps.front().message.find("s3cret"), std::string::npos) << dumps.front().message;
  EXPECT_NE(dumps.front().message.find("Authorization: <redacted>\r\ncookie: <redacted>\r\nProxy-Authorization: <redacted>"),
            std::string::npos)
      << dumps.front().message;
  const auto responses = log.withPrefix("got response");
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses.front().message.find("s3cret"), std::string::npos) << responses.front().message;
  EXPECT_NE(responses.front().message.find("Set-Cookie: <redacted>"), std::string::npos) << responses.front().message;
  const auto starts = log.withPrefix("Start http downloader");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts.front().message, "Start http downloader http://127.0.0.1:" + std::to_string(server.port()) + "/");
  for (const auto& record : log.records()) EXPECT_EQ(record.message.find("pa55word"), std::string::npos) << record.message;
  EXPECT_TRUE(server.waitIdle());
  std::lock_guard lock(guard);
  EXPECT_NE(seen.find("cookie: sid=s3cret\r\n"), std::string::npos);
}

TEST(RequestWriting, SplitUrlTakesHostServiceAndTarget) {
  auto stream = velmora::http::DownloadStream::make(boost::asio::system_executor(), nullptr);
  stream->splitUrl("https://user:pw@example.com/a/b?x=1#frag");
  EXPECT_EQ(stream->getOption("host"), "example.com");
  EXPECT_EQ(stream->getOption("service"), "https");
  EXPECT_EQ(stream->getOption("target"), "/a/b?x=1");
  EXPECT_EQ(stream->getOption("original_url"), "https://user:pw@example.com/a/b?x=1#frag");
  stream->splitUrl("http://[::1]:8080");
  EXPECT_EQ(stream->getOption("host"), "::1");
  EXPECT_EQ(stream->getOption("service"), "8080");
  EXPECT_EQ(stream->getOption("target"), "/");
}

TEST(DownloadStreamOptions, ReservedNamesAndKeysAreRefused) {
  auto stream = velmora::http::DownloadStream::make(boost::asio::system_executor(), nullptr);
  const auto message = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const std::logic_error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { stream->addHeader("a.b", "1"); }), "header name shouldn't contain dots");
  EXPECT_EQ(message([&] { stream->addHeader("Content-Length", "1"); }), "unexpected header Content-Length");
  EXPECT_EQ(message([&] { stream->addHeader("UPGRADE", "1"); }), "unexpected header UPGRADE");
  EXPECT_EQ(message([&] { stream->setOption("Host", std::string("x")); }), "reserved option Host");
  EXPECT_EQ(message([&] { stream->addOption("original_url", "x"); }), "reserved option original_url");
  EXPECT_EQ(message([&] { stream->setOption("version", 10); }), "no error");
  stream->addHeader("Cookie", "a=1");
  stream->addHeader("X", "2");
  stream->removeHeader("cookie");
  ASSERT_EQ(stream->options().get_child("additional").size(), 1u);
  EXPECT_EQ(stream->options().get<std::string>("additional.x"), "2");
}

// A server that records each request and answers by the path of its target (an absolute target,
// as a proxy gets it, is reduced to its path): "/first" redirects to `location`, "/refused" to a
// file URL, "/nowhere" is a 302 without Location, "/missing" a 404, "/drop" closes at once;
// anything else is a small document. Each answer is followed by the server's close.
class RecordingServer {
 public:
  explicit RecordingServer(std::string location = "/next")
      : location_(std::move(location)), server_([this](velmora::test::ScriptedSession& session) { serve(session); }) {}
  std::uint16_t port() const { return server_.port(); }
  std::vector<std::string> requests() {
    server_.waitIdle();
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void serve(velmora::test::ScriptedSession& session) {
    const std::string request = session.readRequest();
    if (request.empty()) return;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    std::string target = request.substr(request.find(' ') + 1);
    target = target.substr(0, target.find(' '));
    if (const auto scheme = target.find("://"); scheme != std::string::npos) {
      const auto path = target.find('/', scheme + 3);
      target = path == std::string::npos ? "/" : target.substr(path);
    }
    const std::string empty = "Content-Length: 0\r\n\r\n";
    if (target == "/first") session.send("HTTP/1.1 302 Found\r\nLocation: " + location_ + "\r\n" + empty);
    else if (target == "/refused") session.send("HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n" + empty);
    else if (target == "/nowhere") session.send("HTTP/1.1 302 Found\r\n" + empty);
    else if (target == "/missing") session.send("HTTP/1.1 404 Not Found\r\n" + empty);
    else if (target != "/drop") session.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    session.close();
  }

  std::string location_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  velmora::test::ScriptedServer server_;
};

// The value of the request's header field `name` (case ignored), if it has one.
std::optional<std::string> field(const std::string& request, std::string name) {
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  const std::string header = lower(request.substr(0, request.find("\r\n\r\n") + 2));
  const auto at = header.find("\r\n" + lower(name) + ":");
  if (at == std::string::npos) return std::nullopt;
  const auto start = request.find_first_not_of(' ', at + name.size() + 3);
  return request.substr(start, request.find("\r\n", start) - start);
}

std::shared_ptr<velmora::http::HttpConnectionSettings> throughProxy(std::uint16_t port) {
  auto settings = velmora::test::quickSettings();
  settings->proxy.enabled = true;
  settings->proxy.type = velmora::http::ProxyType::Http;
  settings->proxy.host = "127.0.0.1";
  settings->proxy.port = std::to_string(port);
  settings->proxy.user = "proxyuser";
  settings->proxy.password = "proxypass";
  return settings;
}

// A server that answers its connections in turn with the given answers ("{A}" and "{B}" stand for
// the two servers' origins) and records each request; the answer "tls-garbage" reads a TLS
// ClientHello, answers with a TLS 1.2 ServerHello and then sends application data in the middle of
// the handshake ("unexpected record"), which the downloader meets by starting the whole download
// again.
class AnsweringServer {
 public:
  explicit AnsweringServer(std::vector<std::string> answers)
      : answers_(std::move(answers)), server_([this](velmora::test::ScriptedSession& session) { serve(session); }) {}
  std::uint16_t port() const { return server_.port(); }
  std::string origin() const { return "127.0.0.1:" + std::to_string(port()); }
  void origins(const std::string& a, const std::string& b) {
    std::lock_guard lock(mutex_);
    a_ = a;
    b_ = b;
  }
  std::vector<std::string> requests() {
    server_.waitIdle();
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void serve(velmora::test::ScriptedSession& session) {
    const auto index = static_cast<std::size_t>(session.index());
    const std::string answer = index < answers_.size() ? answers_[index] : "HTTP/1.1 500 Unplanned\r\n\r\n";
    if (answer == "tls-garbage") {
      const std::string header = session.readExactly(5);
      if (header.size() < 5) return;
      session.readExactly((static_cast<unsigned char>(header[3]) << 8) | static_cast<unsigned char>(header[4]));
      // ServerHello: TLS 1.2, a zero random, no session, ECDHE-RSA-AES256-GCM-SHA384, no
      // compression, an empty renegotiation_info; then a record of application data.
      std::string hello = std::string("\x03\x03", 2) + std::string(32, '\0') + std::string("\x00\xc0\x30\x00", 4) +
                          std::string("\x00\x05\xff\x01\x00\x01\x00", 7);
      hello = std::string("\x02\x00", 2) + static_cast<char>(hello.size() >> 8) + static_cast<char>(hello.size()) + hello;
      session.send(std::string("\x16\x03\x03", 3) + static_cast<char>(hello.size() >> 8) + static_cast<char>(hello.size()) +
                   hello + std::string("\x17\x03\x03\x00\x05hello", 10));
      session.readUntilClosed();
      return;
    }
    const std::string request = session.readRequest();
    if (request.empty()) return;
    std::string text = answer;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      text = replaceAll(replaceAll(text, "{A}", a_), "{B}", b_);
    }
    session.send(text);
    session.close();
  }
  static std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
      text.replace(at, what.size(), with);
    return text;
  }

  std::vector<std::string> answers_;
  std::mutex mutex_;
  std::string a_, b_;
  std::vector<std::string> requests_;
  velmora::test::ScriptedServer server_;
};

// The caller's Authorization and Cookie go with every request to the origin the download began
// at, and with none to another origin: after a detour through another origin, and after the
// downloader starts again (a TLS failure at the other origin) as well. The proxy's own login is
// not the caller's and goes with every request through it.
TEST(RequestWriting, TheCallersCredentialsGoToTheirOriginOnly) {
  const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
  const auto redirect = [](const std::string& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
  };
  struct Case {
    const char* name;
    std::vector<std::string> a, b;      // the answers of the first origin and of the second
    std::vector<bool> credentialsA, credentialsB;  // whether each request there carried them
    bool proxy;                         // through an HTTP proxy: the first server is the proxy
  };
  const Case cases[] = {
      {"another port", {redirect("http://{B}/next")}, {ok}, {true}, {false}, false},
      {"the same origin keeps them", {redirect("/next"), ok}, {}, {true, true}, {}, false},
      {"another port through an HTTP proxy: the proxy's own login stays", {redirect("http://{B}/next"), ok}, {},
       {true, false}, {}, true},
      {"there and back", {redirect("http://{B}/away"), ok}, {redirect("http://{A}/back")}, {true, true}, {false},
       false},
      {"there and back, the way back spelt with the scheme in capitals and no path",
       {redirect("http://{B}/away"), ok}, {redirect("HTTP://{A}")}, {true, true}, {false}, false},
      {"a TLS failure at the other origin starts the download again at the first",
       {redirect("https://{B}/tls"), ok}, {"tls-garbage", "tls-garbage"}, {true, true}, {}, false},
  };
  const velmora::http::HttpHeaders credentials{
      {"Authorization", "Bearer t0ken"}, {"Cookie", "sid=c00kie"}, {"Proxy-Authorization", "Basic c2VjcmV0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnsweringServer a(c.a), b(c.b);
    for (auto* server : {&a, &b}) server->origins(a.origin(), b.origin());
    // Through the proxy every request reaches it, whatever its URL says.
    const auto settings = c.proxy ? throughProxy(a.port()) : velmora::test::quickSettings();
    const auto run = velmora::test::download("http://" + a.origin() + "/first", settings,
                                             [&](HttpDownloaderImpl& d) { d.SetHeaders(credentials); });
    EXPECT_EQ(run.finish(), boost::asio::error::eof);
    EXPECT_EQ(run.output->text, "ok");
    const auto check = [&](const std::vector<std::string>& requests, const std::vector<bool>& expected) {
      ASSERT_EQ(requests.size(), expected.size());
      for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& request = requests[i];
        EXPECT_EQ(field(request, "Authorization"), expected[i] ? std::optional<std::string>("Bearer t0ken") : std::nullopt)
            << request;
        EXPECT_EQ(field(request, "Cookie"), expected[i] ? std::optional<std::string>("sid=c00kie") : std::nullopt)
            << request;
        if (c.proxy)
          EXPECT_EQ(field(request, "Proxy-Authorization"), "Basic cHJveHl1c2VyOnByb3h5cGFzcw==") << request;
        else
          EXPECT_EQ(field(request, "Proxy-Authorization"),
                    expected[i] ? std::optional<std::string>("Basic c2VjcmV0") : std::nullopt)
              << request;
      }
    };
    check(a.requests(), c.credentialsA);
    check(b.requests(), c.credentialsB);
  }
}

// Every path that logs a URL or puts one in ErrorMessage, run with a URL that holds a password:
// the whole run's log never shows it.
TEST(SecretsStayInTheirRequest, NoLogLineOrErrorMessageShowsTheUrlsPassword) {
  RecordingServer server;
  const std::string base = "http://user:s3cret@127.0.0.1:" + std::to_string(server.port());
  velmora::test::LogCapture log;

  // The download stream's warnings and the downloader's redirect trace.
  for (const char* path : {"/refused", "/nowhere", "/first"}) velmora::test::download(base + path);
  {
    boost::asio::io_context io;
    auto stream = velmora::http::DownloadStream::make(io.get_executor(), nullptr);
    int opens = 0;
    stream->asyncOpen(base + "/ok", [&](error_code) { ++opens; });
    io.run();
    io.restart();
    // Opening again while the first answer's stream is still open.
    stream->asyncOpen(base + "/ok", [&](error_code) { ++opens; });
    io.run();
    EXPECT_EQ(opens, 2);
  }

  // The transport's traces through an HTTP proxy: a request, one refused before sending, one
  // whose connection closes without an answer.
  velmora::test::download(base + "/ok", throughProxy(server.port()));
  velmora::test::download(base + "/ok", throughProxy(server.port()),
                          [](HttpDownloaderImpl& d) { d.SetHeaders({{"X-A", "1\r\nX-B: 2"}}); });
  velmora::test::download(base + "/drop", throughProxy(server.port()));

  // The multi-part downloader's warnings (three 404 answers).
  {
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    velmora::test::IoThread io;
    auto downloader = velmora::http::CreateDownloaderMulti(
        io.context, base + "/missing", velmora::http::HttpCookies(), velmora::http::HttpHeaders(),
        boost::make_shared<velmora::test::StringOutput>(),
        [&](velmora::http::DownloadFileEvent event) {
          std::lock_guard lock(mutex);
          ended = ended || event >= velmora::http::Finish;
          changed.notify_all();
        },
        {}, 0, velmora::http::MaxUint64);
    std::unique_lock lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return ended; }));
  }

  // ErrorMessage of a failed request.
  velmora::http::HttpDownloaderHelper helper(velmora::test::quickSettings(), {}, nullptr);
  EXPECT_FALSE(helper.DownloadPage(base + "/missing", false));
  const std::string message = ErrorMessage(helper.GetResponse());
  EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
  EXPECT_NE(message.find("'http://127.0.0.1:" + std::to_string(server.port()) + "/missing'"), std::string::npos)
      << message;

  // Each path did log its line, and no line shows the password.
  for (const char* prefix : {"redirect refused from", "redirect to nowhere from", "expected closed stream",
                             "handleRedirect", "emitting request", "reading headers, url = ", "request refused",
                             "coro finished with ec", "HttpDownloaderMulti::onEvent"})
    EXPECT_GE(log.count(prefix), 1u) << prefix;
  for (const auto& record : log.records())
    EXPECT_EQ(record.message.find("s3cret"), std::string::npos) << record.className << ": " << record.message;
}

// A password may hold "/", "?" or "#" unescaped (and an "@" after them): where the user information
// ends cannot be told from the text, and the URL may not even parse. No log line of the download
// and no ErrorMessage shows any of it.
TEST(SecretsStayInTheirRequest, APasswordWithADelimiterIsHiddenToo) {
  RecordingServer server;
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  for (const std::string password : {"s3c/ret", "s3c?ret", "s3c#ret", "s3c/ret@x"}) {
    SCOPED_TRACE(password);
    velmora::test::LogCapture log;
    const std::string url = "http://user:" + password + "@" + host + "/missing";
    velmora::http::HttpDownloaderHelper helper(velmora::test::quickSettings(), {}, nullptr);
    EXPECT_FALSE(helper.DownloadPage(url, false));
    const std::string message = ErrorMessage(helper.GetResponse());
    EXPECT_EQ(message.find("s3c"), std::string::npos) << message;
    EXPECT_NE(message.find("'http://" + host + "/missing'"), std::string::npos) << message;
    EXPECT_GE(log.count("Start http downloader http://" + host + "/missing"), 1u);
    for (const auto& record : log.records())
      EXPECT_EQ(record.message.find("s3c"), std::string::npos) << record.className << ": " << record.message;
  }
}

}  // namespace
