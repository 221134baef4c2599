// Connections through proxies against a scripted proxy: the exact bytes each protocol sends and
// what every kind of reply makes of the connection; the error categories of the SOCKS refusals;
// no proxy secret in the log.
#include "download_support.h"
#include "log_capture.h"
#include "scripted_server.h"

#include "transport/HttpStream.h"
#include "velmora/http/HttpError.h"

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/http/error.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

using boost::system::error_code;
using velmora::http::iptree;
using velmora::http::detail::HttpBase;
using velmora::http::detail::HttpSStream;
using velmora::http::detail::HttpStream;
using velmora::http::detail::StreamLock;
using velmora::test::ScriptedServer;
using velmora::test::ScriptedSession;

std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += static_cast<char>(v);
  return text;
}

// One step of the fake proxy: read this many bytes (0: one HTTP request header), then answer.
struct Step {
  std::size_t read;
  std::string reply;
  bool byteByByte = false;
  bool closeAfter = false;
};

// A proxy that plays its steps and records what it received; it then holds the connection until
// the client drops it.
class FakeProxy {
 public:
  explicit FakeProxy(std::vector<Step> steps)
      : steps_(std::move(steps)), server_([this](ScriptedSession& session) {
          for (const auto& step : steps_) {
            const std::string got = step.read ? session.readExactly(step.read) : session.readRequest();
            record(got);
            if (got.empty() || (step.read && got.size() < step.read)) return;
            if (step.byteByByte)
              for (char c : step.reply) session.send(std::string(1, c));
            else
              session.send(step.reply);
            if (step.closeAfter) return session.close();
          }
          record(session.readUntilClosed());
        }) {}

  std::uint16_t port() const { return server_.port(); }
  int accepted() const { return server_.accepted(); }
  std::string received() {
    EXPECT_TRUE(server_.waitIdle());
    std::lock_guard lock(guard_);
    return received_;
  }

 private:
  void record(const std::string& text) {
    std::lock_guard lock(guard_);
    received_ += text;
  }
  std::vector<Step> steps_;
  std::mutex guard_;
  std::string received_;
  ScriptedServer server_;
};

iptree proxyOptions(int type, std::uint16_t port, const std::string& user = {}, const std::string& password = {}) {
  iptree options;
  options.put("proxy", true);
  options.put("proxy.type", type);
  options.put("proxy.address", "127.0.0.1");
  options.put("proxy.port", port);
  if (!user.empty() || !password.empty()) {
    options.put("proxy.user", user);
    options.put("proxy.password", password);
  }
  return options;
}

// Connects a fresh stream through the proxy of `options`; the stream is gone when this returns,
// so the fake proxy sees the connection close.
error_code connectThrough(const iptree& options, const std::string& host, const std::string& service, bool tls = false) {
  boost::asio::io_context io;
  boost::shared_ptr<HttpBase> stream;
  if (tls) stream = HttpSStream::make(io.get_executor(), options, nullptr);
  else stream = HttpStream::make(io.get_executor(), options, nullptr);
  std::optional<error_code> result;
  StreamLock lock(stream->mutex());
  stream->asyncConnect(lock, host, service, [&](error_code ec) { result = ec; });
  EXPECT_FALSE(lock.owns_lock());
  EXPECT_FALSE(result) << "completed inside asyncConnect";
  while (!result && io.run_one()) {
  }
  return result.value_or(make_error_code(boost::system::errc::state_not_recoverable));
}

error_code socks4(int code) { return {code, velmora::http::error::get_socks4_error_category()}; }
error_code socks5(int code) { return {code, velmora::http::error::get_socks5_error_category()}; }
error_code httpStatus(int code) { return {code, velmora::http::get_http_error_category()}; }

TEST(Socks4Proxy, RequestBytesAndReplies) {
  const std::string granted = bytes({0, 90, 0, 0, 0, 0, 0, 0});
  const std::string toLoopback443 = bytes({4, 1, 0x01, 0xbb, 127, 0, 0, 1});
  struct Case {
    const char* name;
    std::string user, host, service, reply;
    std::string sent;
    error_code expected;
  };
  const Case cases[] = {
      {"granted, no user", "", "127.0.0.1", "443", granted, toLoopback443 + bytes({0}), {}},
      {"user id sent as it is", "bob", "127.0.0.1", "https", granted, toLoopback443 + "bob" + bytes({0}), {}},
      {"port of a service name", "", "localhost", "http", granted, bytes({4, 1, 0, 80, 127, 0, 0, 1, 0}), {}},
      {"rejected", "", "127.0.0.1", "443", bytes({0, 91, 0, 0, 0, 0, 0, 0}), toLoopback443 + bytes({0}), socks4(91)},
      {"no identd", "", "127.0.0.1", "443", bytes({0, 92, 0, 0, 0, 0, 0, 0}), toLoopback443 + bytes({0}), socks4(92)},
      {"identd mismatch", "", "127.0.0.1", "443", bytes({0, 93, 0, 0, 0, 0, 0, 0}), toLoopback443 + bytes({0}),
       socks4(93)},
      {"unknown code", "", "127.0.0.1", "443", bytes({0, 94, 0, 0, 0, 0, 0, 0}), toLoopback443 + bytes({0}), socks4(94)},
      {"code 0", "", "127.0.0.1", "443", bytes({0, 0, 0, 0, 0, 0, 0, 0}), toLoopback443 + bytes({0}),
       boost::asio::error::no_protocol_option},
      {"reply version 4", "", "127.0.0.1", "443", bytes({4, 90, 0, 0, 0, 0, 0, 0}), toLoopback443 + bytes({0}),
       boost::asio::error::no_protocol_option},
      {"garbage text", "", "127.0.0.1", "443", "HTTP/1.0", toLoopback443 + bytes({0}),
       boost::asio::error::no_protocol_option},
      {"reply cut short", "", "127.0.0.1", "443", bytes({0, 90, 0}), toLoopback443 + bytes({0}), boost::asio::error::eof},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A reply cut short ends with the proxy closing its side.
    FakeProxy proxy({{c.sent.size(), c.reply, false, c.reply.size() < 8}});
    const error_code ec = connectThrough(proxyOptions(1, proxy.port(), c.user), c.host, c.service);
    EXPECT_EQ(proxy.received(), c.sent);
    EXPECT_EQ(ec, c.expected) << ec.message();
  }
}

TEST(Socks4Proxy, DestinationWithoutIpv4IsAnError) {
  FakeProxy proxy({});
  EXPECT_EQ(connectThrough(proxyOptions(1, proxy.port()), "::1", "443"), boost::asio::error::address_family_not_supported);
  EXPECT_EQ(proxy.received(), "") << "no request may reach the proxy";
}

TEST(Socks4Proxy, Category) {
  const auto& category = velmora::http::error::get_socks4_error_category();
  EXPECT_STREQ(category.name(), "velmora.http.socks4");
  const std::pair<int, const char*> messages[] = {
      {90, "request granted"},
      {91, "request rejected or failed"},
      {92, "server can't connect to identd on the client"},
      {93, "client program and identd report different user-ids"},
      {7, "general socks4 error"},
  };
  for (const auto& [value, text] : messages) EXPECT_EQ(category.message(value), text);
  EXPECT_TRUE(socks4(92) == boost::system::errc::permission_denied);
  EXPECT_TRUE(socks4(93) == boost::system::errc::permission_denied);
  EXPECT_FALSE(socks4(91) == boost::system::errc::permission_denied);
  EXPECT_FALSE(category.default_error_condition(90));
}

TEST(Socks5Proxy, ExchangesAndReplies) {
  const std::string greeting = bytes({5, 2, 0, 2});
  const std::string noAuth = bytes({5, 0});
  const std::string connectLoopback443 = bytes({5, 1, 0, 1, 127, 0, 0, 1, 0x01, 0xbb});
  const std::string boundV4 = bytes({5, 0, 0, 1, 10, 0, 0, 1, 0x1f, 0x90});
  auto reply = [](int rep) { return bytes({5, rep, 0, 1, 0, 0, 0, 0, 0, 0}); };
  struct Case {
    const char* name;
    std::string user, password, host;
    std::vector<Step> steps;
    error_code expected;
  };
  const std::vector<Case> cases = {
      {"no authentication", "", "", "127.0.0.1", {{4, noAuth}, {10, boundV4}}, {}},
      {"user and password", "ann", "pw", "127.0.0.1",
       {{4, bytes({5, 2})}, {3 + 3 + 2, bytes({1, 0})}, {10, boundV4}}, {}},
      {"method 02 without a user", "", "", "127.0.0.1", {{4, bytes({5, 2})}, {3, bytes({1, 0})}, {10, boundV4}}, {}},
      {"password refused", "ann", "bad", "127.0.0.1", {{4, bytes({5, 2})}, {3 + 3 + 3, bytes({1, 1})}},
       boost::system::errc::make_error_code(boost::system::errc::permission_denied)},
      {"method 01 not offered", "", "", "127.0.0.1", {{4, bytes({5, 1})}}, boost::asio::error::no_protocol_option},
      {"no acceptable method", "", "", "127.0.0.1", {{4, bytes({5, 0xff})}}, boost::asio::error::no_protocol_option},
      {"method reply version 4", "", "", "127.0.0.1", {{4, bytes({4, 0})}}, boost::asio::error::no_protocol_option},
      {"IPv6 destination", "", "", "::1", {{4, noAuth}, {22, boundV4}}, {}},
      {"name destination", "", "", "localhost", {{4, noAuth}, {7 + 9, boundV4}}, {}},
      {"bound name of length 0", "", "", "127.0.0.1", {{4, noAuth}, {10, bytes({5, 0, 0, 3, 0, 0x1f, 0x90})}}, {}},
      {"bound name", "", "", "127.0.0.1", {{4, noAuth}, {10, bytes({5, 0, 0, 3, 2, 'a', 'b', 0, 80})}}, {}},
      {"bound IPv6", "", "", "127.0.0.1",
       {{4, noAuth}, {10, bytes({5, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 80})}}, {}},
      {"one byte at a time", "ann", "pw", "127.0.0.1",
       {{4, bytes({5, 2}), true}, {8, bytes({1, 0}), true}, {10, boundV4, true}}, {}},
      {"address type 2", "", "", "127.0.0.1", {{4, noAuth}, {10, bytes({5, 0, 0, 2, 0, 0, 0, 0, 0, 0})}},
       boost::asio::error::operation_not_supported},
      {"reply version 4", "", "", "127.0.0.1", {{4, noAuth}, {10, bytes({4, 0, 0, 1, 0, 0, 0, 0, 0, 0})}},
       boost::asio::error::no_protocol_option},
      {"reply code 9", "", "", "127.0.0.1", {{4, noAuth}, {10, reply(9)}}, boost::asio::error::no_protocol_option},
  };
  std::vector<Case> all = cases;
  for (int rep = 1; rep <= 8; ++rep)
    all.push_back({"refusal", "", "", "127.0.0.1", {{4, noAuth}, {10, reply(rep)}}, socks5(rep)});
  for (const auto& c : all) {
    SCOPED_TRACE(c.name + (" " + std::to_string(c.expected.value())));
    FakeProxy proxy(c.steps);
    const error_code ec = connectThrough(proxyOptions(2, proxy.port(), c.user, c.password), c.host, "443");
    EXPECT_EQ(ec, c.expected) << ec.message();
    std::string sent = greeting;
    if (c.steps.size() > 1 && c.steps[0].reply[1] == 2)
      sent += bytes({1, static_cast<int>(c.user.size())}) + c.user + bytes({static_cast<int>(c.password.size())}) +
              c.password;
    if (c.steps.back().read >= 10) {
      if (c.host == "::1")
        sent += bytes({5, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x01, 0xbb});
      else if (c.host == "localhost")
        sent += bytes({5, 1, 0, 3, 9}) + "localhost" + bytes({0x01, 0xbb});
      else
        sent += connectLoopback443;
    }
    EXPECT_EQ(proxy.received(), sent);
  }
}

TEST(Socks5Proxy, NamesOfUpTo255Bytes) {
  // 255 bytes travel with the length byte ff; one more fails before the proxy is contacted.
  const std::string longest(255, 'u');
  FakeProxy proxy({{4, bytes({5, 2})}, {3 + 255, bytes({1, 0})}, {10, bytes({5, 0, 0, 1, 0, 0, 0, 0, 0, 0})}});
  EXPECT_EQ(connectThrough(proxyOptions(2, proxy.port(), longest), "127.0.0.1", "443"), error_code());
  EXPECT_EQ(proxy.received().substr(4, 2 + 255), bytes({1, 0xff}) + longest);

  FakeProxy untouched({});
  for (const auto& options : {proxyOptions(2, untouched.port(), longest + "u"),
                              proxyOptions(2, untouched.port(), "ann", std::string(256, 'p'))})
    EXPECT_EQ(connectThrough(options, "127.0.0.1", "443"), boost::asio::error::no_protocol_option);
  EXPECT_EQ(connectThrough(proxyOptions(2, untouched.port()), std::string(256, 'h'), "443"),
            boost::asio::error::no_protocol_option);
  EXPECT_EQ(untouched.accepted(), 0);
}

TEST(Socks5Proxy, Category) {
  const auto& category = velmora::http::error::get_socks5_error_category();
  EXPECT_STREQ(category.name(), "velmora.http.socks5");
  EXPECT_EQ(category.message(1), "general server failure");
  EXPECT_EQ(category.message(5), "connection refused");
  EXPECT_EQ(category.message(8), "address type not supported");
  EXPECT_EQ(category.message(9), "socks5 error");
  EXPECT_EQ(category.message(-1), "socks5 error");
  EXPECT_EQ(&category.default_error_condition(1).category(), &category);
  const std::pair<int, boost::system::errc::errc_t> conditions[] = {
      {2, boost::system::errc::permission_denied},   {3, boost::system::errc::network_unreachable},
      {4, boost::system::errc::host_unreachable},    {5, boost::system::errc::connection_refused},
      {6, boost::system::errc::stream_timeout},      {7, boost::system::errc::no_protocol_option},
      {8, boost::system::errc::no_protocol_option},
  };
  for (const auto& [value, condition] : conditions) EXPECT_TRUE(socks5(value) == condition) << value;
}

TEST(HttpProxyTunnel, ConnectRequestAndStatuses) {
  const std::string bigHeader = "HTTP/1.1 200 OK\r\nX-Filler: " + std::string(5000, 'x') + "\r\n\r\n";
  struct Case {
    const char* name;
    std::string user, password, host, service, reply;
    std::string sent;
    error_code expected;
  };
  const Case cases[] = {
      {"200 with credentials", "u", "pw", "127.0.0.1", "https", "HTTP/1.1 200 Connection established\r\n\r\n",
       "CONNECT 127.0.0.1:443 HTTP/1.1\r\nHost: 127.0.0.1:443\r\nProxy-Connection: keep-alive\r\n"
       "Proxy-Authorization: Basic dTpwdw==\r\n\r\n",
       {}},
      {"user without password", "u", "", "127.0.0.1", "8443", "HTTP/1.0 200 OK\r\nVia: test\r\n\r\n",
       "CONNECT 127.0.0.1:8443 HTTP/1.1\r\nHost: 127.0.0.1:8443\r\nProxy-Connection: keep-alive\r\n"
       "Proxy-Authorization: Basic dTo=\r\n\r\n",
       {}},
      {"password without user", "", "pw", "::1", "443", "HTTP/1.1 200 OK\r\n\r\n",
       "CONNECT [::1]:443 HTTP/1.1\r\nHost: [::1]:443\r\nProxy-Connection: keep-alive\r\n\r\n", {}},
      {"204", "", "", "localhost", "443", "HTTP/1.1 204 No Content\r\n\r\n", "", httpStatus(417)},
      {"407", "", "", "localhost", "443",
       "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 5\r\n\r\nlogin", "", httpStatus(407)},
      {"520", "", "", "localhost", "443", "HTTP/1.1 520 Odd\r\n\r\n", "", httpStatus(520)},
      {"000", "", "", "localhost", "443", "HTTP/1.1 000 Zero\r\n\r\n", "",
       make_error_code(boost::system::errc::protocol_error)},
      {"header over 4096 bytes", "", "", "localhost", "443", bigHeader, "",
       boost::beast::http::error::buffer_overflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProxy proxy({{0, c.reply}});
    const error_code ec = connectThrough(proxyOptions(0, proxy.port(), c.user, c.password), c.host, c.service, true);
    EXPECT_EQ(ec, c.expected) << ec.message();
    const std::string received = proxy.received();
    if (!c.sent.empty()) EXPECT_EQ(received, c.sent);
    else EXPECT_EQ(received.rfind("CONNECT localhost:443 HTTP/1.1\r\n", 0), 0u) << received;
  }
}

TEST(HttpProxyOpaque, RequestGoesToTheProxyWithAbsoluteTarget) {
  FakeProxy proxy({{0, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}});
  iptree options = proxyOptions(0, proxy.port(), "ann", "secret");
  options.put("host", "origin.test");
  options.put("original_url", "http://origin.test/a?b=1");
  velmora::test::LogCapture log;
  {
    boost::asio::io_context io;
    auto stream = HttpStream::make(io.get_executor(), options, nullptr);
    std::optional<error_code> result;
    StreamLock lock(stream->mutex());
    stream->asyncOpen(lock, "origin.test", "http", "/a?b=1", [&](error_code ec) { result = ec; });
    while (!result && io.run_one()) {
    }
    EXPECT_EQ(result, error_code());
  }
  const std::string received = proxy.received();
  EXPECT_EQ(received.rfind("GET http://origin.test/a?b=1 HTTP/1.1\r\n", 0), 0u) << received;
  EXPECT_NE(received.find("\r\nHost: origin.test\r\n"), std::string::npos) << received;
  EXPECT_NE(received.find("\r\nProxy-Authorization: Basic YW5uOnNlY3JldA==\r\n"), std::string::npos) << received;
  EXPECT_EQ(log.count("opaque connection", "HttpOpen"), 1u);
}

// A download through an HTTP proxy on a plain connection: the request line holds the absolute URL
// without the URL's user information and fragment, and the only login the proxy sees is its own.
TEST(HttpProxyOpaque, TargetCarriesNoUserInformationOrFragment) {
  struct Case {
    const char* name;
    std::string url;
    std::string user, password;
    std::string requestLine;
    std::string proxyAuthorization;  // empty: none may be sent
  };
  const Case cases[] = {
      {"plain URL", "http://origin.test:8080/a?b=1", "ann", "secret", "GET http://origin.test:8080/a?b=1 HTTP/1.1",
       "Basic YW5uOnNlY3JldA=="},
      {"user, password and fragment", "http://bob:s3cret@origin.test:8080/a?b=1#part", "ann", "secret",
       "GET http://origin.test:8080/a?b=1 HTTP/1.1", "Basic YW5uOnNlY3JldA=="},
      {"a URL login, no proxy login", "http://bob:s3cret@origin.test/x#part", "", "", "GET http://origin.test/x HTTP/1.1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProxy proxy({{0, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}});
    auto settings = velmora::test::quickSettings();
    settings->proxy.type = velmora::http::ProxyType::Http;
    settings->proxy.host = "127.0.0.1";
    settings->proxy.port = std::to_string(proxy.port());
    settings->proxy.user = c.user;
    settings->proxy.password = c.password;
    velmora::test::LogCapture log;
    const auto run = velmora::test::download(c.url, settings);
    EXPECT_EQ(run.finish(), boost::asio::error::eof) << run.finish().message();
    EXPECT_EQ(run.output->text, "ok");
    const std::string received = proxy.received();
    EXPECT_EQ(received.rfind(c.requestLine + "\r\n", 0), 0u) << received;
    for (const char* secret : {"s3cret", "bob", "#part", "Authorization: Basic Ym9i"})
      EXPECT_EQ(received.find(secret), std::string::npos) << secret << " in\n" << received;
    const auto auth = received.find("Proxy-Authorization: ");
    if (c.proxyAuthorization.empty()) {
      EXPECT_EQ(auth, std::string::npos) << received;
    } else {
      EXPECT_NE(received.find("\r\nProxy-Authorization: " + c.proxyAuthorization + "\r\n"), std::string::npos) << received;
      EXPECT_EQ(received.find("Proxy-Authorization: ", auth + 1), std::string::npos) << "one login only";
    }
    ASSERT_GE(log.count("reading headers, url = ", "HttpOpen"), 1u);
    for (const auto& record : log.records()) {
      if (record.className != "HttpOpen" && record.className != "ReadHeaders") continue;
      EXPECT_EQ(record.message.find("s3cret"), std::string::npos) << record.message;
      EXPECT_EQ(record.message.find("#part"), std::string::npos) << record.message;
    }
  }
}

TEST(ProxyLog, HoldsNoSecret) {
  // The tunnel's request and the SOCKS5 authentication are dumped at trace; neither shows the
  // password or the token made from it.
  velmora::test::LogCapture log;
  FakeProxy tunnel({{0, "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"}});
  EXPECT_EQ(connectThrough(proxyOptions(0, tunnel.port(), "ann", "s3cr3t-pw"), "localhost", "443", true),
            httpStatus(407));
  FakeProxy socks({{4, bytes({5, 2})}, {3 + 3 + 9, bytes({1, 1})}});
  EXPECT_EQ(connectThrough(proxyOptions(2, socks.port(), "ann", "s3cr3t-pw"), "localhost", "443"),
            boost::system::errc::make_error_code(boost::system::errc::permission_denied));
  ASSERT_GE(log.count("emitting connect request:", "TunnelConnect"), 1u);
  ASSERT_GE(log.count("emitting user/password request: ", "Socks5Connect"), 1u);
  std::string hexPassword;
  for (unsigned char c : std::string("s3cr3t-pw")) {
    static constexpr char digits[] = "0123456789abcdef";
    hexPassword += std::string(hexPassword.empty() ? "" : " ") + digits[c >> 4] + digits[c & 15];
  }
  for (const auto& record : log.records()) {
    EXPECT_EQ(record.message.find("s3cr3t-pw"), std::string::npos) << record.message;
    EXPECT_EQ(record.message.find("YW5uOnMzY3IzdC1wdw=="), std::string::npos) << record.message;
    EXPECT_EQ(record.message.find(hexPassword), std::string::npos) << record.message;
  }
}

}  // namespace
