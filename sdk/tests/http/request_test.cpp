// Request writing as it reaches the server: field order, the Host rule, defaults, bodies, and
// requests refused before anything is sent; the option rules of the download stream.
#include "download_support.h"
#include "log_capture.h"
#include "scripted_server.h"

#include "DownloadStream.h"

#include <boost/asio/error.hpp>
#include <boost/beast/http/error.hpp>

#include <gtest/gtest.h>

#include <mutex>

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

}  // namespace
