// HTTP CONNECT connector against a scripted proxy: the exact request (authorisation, IPv6 target),
// the answers that open the tunnel and those that refuse it, a proxy that hangs up, an oversized
// answer, and the tunnel carrying bytes both ways afterwards. The trace never shows the token.
#include "velmora/tcp/proxy_connection.h"
#include "velmora/tcp/connection_impl.h"

#include "log_capture.h"
#include "run_until.h"
#include "scripted_server.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace {

using boost::system::error_code;
using velmora::test::ScriptedServer;
using velmora::test::ScriptedSession;
namespace ip = boost::asio::ip;

// What one run through the scripted proxy gave. `ec` is the connector's result, and `open` is
// taken as soon as that result is in, before any bytes pass through the tunnel.
struct Outcome {
  error_code ec;
  std::string request;  // what the proxy received
  bool open = false;
};

// Connects through a scripted proxy that reads the CONNECT request, sends `answer` and, when the
// tunnel is expected to stand, echoes one line back with a prefix.
Outcome connectThrough(const std::string& answer, velmora::proxy_credentials credentials = {},
                       ip::tcp::endpoint target = {ip::make_address("10.1.2.3"), 443}, bool echo = false) {
  // Filled by the proxy's script while the client runs, and therefore read only after waitIdle().
  std::string received;
  ScriptedServer proxy([&](ScriptedSession& session) {
    received = session.readRequest();
    // With an empty answer nothing is sent, and the session closes right after the request: the
    // hang-up case.
    if (!answer.empty()) session.send(answer);
    if (echo) session.send("echo:" + session.readExactly(5));
    else session.close();
  });
  boost::asio::io_context context;
  velmora::tcp::http_proxy connector(context.get_executor());
  connector.proxy({ip::make_address("127.0.0.1"), proxy.port()}).credentials(std::move(credentials));
  std::optional<error_code> result;
  connector.async_connect(target, "destination.example", [&](error_code ec, int protocol) {
    EXPECT_EQ(protocol, 0);
    result = ec;
  });
  EXPECT_TRUE(velmora::test::runUntil(context, [&] { return result.has_value(); }));
  // An unfinished connect has already failed the expectation above; value_or keeps the read of the
  // optional defined in that case.
  Outcome outcome{result.value_or(error_code()), {}, connector.is_open()};
  if (echo && !outcome.ec) {
    // Ten octets, the exact length of "echo:" plus "hello". async_read completes only when the
    // buffer is full or an error occurs, so a reply that arrives in pieces is still compared
    // whole.
    std::string reply(10, '\0');
    std::optional<error_code> wrote, read;
    boost::asio::async_write(connector, boost::asio::buffer(std::string("hello")), [&](error_code ec, std::size_t) { wrote = ec; });
    boost::asio::async_read(connector, boost::asio::buffer(reply), [&](error_code ec, std::size_t) { read = ec; });
    EXPECT_TRUE(velmora::test::runUntil(context, [&] { return wrote && read; }));
    EXPECT_EQ(reply, "echo:hello");
  }
  proxy.waitIdle();
  outcome.request = received;
  return outcome;
}

TEST(HttpProxy, RequestBytesAreExact) {
  // The third case has a password but no user name. That counts as empty credentials, so no
  // Proxy-Authorization line is sent. An IPv6 target is put in brackets in both the request line
  // and Host, which keeps its colons apart from the one before the port.
  struct Case {
    velmora::proxy_credentials credentials;
    ip::tcp::endpoint target;
    std::string request;
  } cases[] = {
      {{}, {ip::make_address("10.1.2.3"), 443}, "CONNECT 10.1.2.3:443 HTTP/1.1\r\nHost: 10.1.2.3:443\r\n\r\n"},
      {{"user", "pass"},
       {ip::make_address("10.1.2.3"), 443},
       "CONNECT 10.1.2.3:443 HTTP/1.1\r\nHost: 10.1.2.3:443\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n"},
      {{"", "only-password"}, {ip::make_address("10.1.2.3"), 80}, "CONNECT 10.1.2.3:80 HTTP/1.1\r\nHost: 10.1.2.3:80\r\n\r\n"},
      {{}, {ip::make_address("2001:db8::7"), 8443}, "CONNECT [2001:db8::7]:8443 HTTP/1.1\r\nHost: [2001:db8::7]:8443\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    velmora::test::LogCapture log;
    const auto outcome = connectThrough("HTTP/1.1 200 Connection established\r\n\r\n", c.credentials, c.target);
    EXPECT_FALSE(outcome.ec) << outcome.ec.message();
    EXPECT_EQ(outcome.request, c.request);
    for (const auto& record : log.records()) {
      // Checked for every record of every case, so the token may not turn up in any message, not
      // just in the one that shows the request.
      EXPECT_EQ(record.message.find("dXNlcjpwYXNz"), std::string::npos) << record.message;
      // rfind with position 0 tests whether the message starts with this text. Such records must
      // show the placeholder when credentials were sent; the password-only case is exempt, because
      // its request has no authorisation line.
      if (!c.credentials.empty() && record.message.rfind("asking for connection:", 0) == 0)
        EXPECT_NE(record.message.find("Proxy-Authorization: <hidden>"), std::string::npos) << record.message;
    }
  }
}

TEST(HttpProxy, AnswersDecideTheTunnel) {
  // Error categories are compared by address, so the test keeps a pointer and checks it separately
  // from the value.
  const auto category = &velmora::tcp::error::tcp_http_category();
  const auto protocolError = make_error_code(boost::system::errc::protocol_error);
  // The class of the status doesn't decide: 226 opens the tunnel, yet 299 ends in an error with
  // the fallback text. 100 is final too, and no further answer is awaited. 000 has to become
  // protocol_error, because an error_code with value 0 would read as success.
  struct Case {
    std::string answer;
    int value;  // 0: the tunnel stands; -1: the answer is no status at all (protocol_error)
    std::string message;
  } cases[] = {
      {"HTTP/1.1 200 Connection established\r\n\r\n", 0, ""},
      {"HTTP/1.0 200 OK\r\nVia: test\r\n\r\n", 0, ""},
      {"HTTP/1.1 226 IM Used\r\n\r\n", 0, ""},
      {"HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n", 407, "proxy authentication required"},
      {"HTTP/1.1 299 Odd\r\n\r\n", 299, "unknown http proxy error"},
      {"HTTP/1.1 100 Continue\r\n\r\n", 100, "continue"},
      {"HTTP/1.1 502 Bad Gateway\r\n\r\n", 502, "bad gateway"},
      {"HTTP/1.1 000 Zero\r\n\r\n", -1, protocolError.message()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The echo is requested only where the tunnel should stand. After a refusal the client sends
    // nothing more, and the script would be waiting for five octets that never come.
    const auto outcome = connectThrough(c.answer, {}, {ip::make_address("10.1.2.3"), 443}, c.value == 0);
    if (c.value == 0) {
      EXPECT_FALSE(outcome.ec) << outcome.ec.message();
      EXPECT_TRUE(outcome.open);
    } else {
      if (c.value < 0) {
        EXPECT_EQ(outcome.ec, protocolError);
      } else {
        EXPECT_EQ(outcome.ec.value(), c.value);
        EXPECT_EQ(&outcome.ec.category(), category);
      }
      EXPECT_EQ(outcome.ec.message(), c.message);
      EXPECT_FALSE(outcome.open);
    }
  }
}

TEST(HttpProxy, BrokenAnswersFailAndAreLogged) {
  // The three failures arise in different ways, so the test asks only for some error, a closed
  // socket and a single log record. The second answer starts with a valid 200 line but carries
  // 9000 octets in one header, which takes it past the limit of 8192.
  struct Case {
    std::string answer;
    const char* what;
  } cases[] = {
      {"", "hang-up without an answer"},
      {"HTTP/1.1 200 OK\r\nX-Big: " + std::string(9000, 'x') + "\r\n\r\n", "answer header over 8192 bytes"},
      {"garbage\r\n\r\n", "no status line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    velmora::test::LogCapture log;
    const auto outcome = connectThrough(c.answer);
    EXPECT_TRUE(outcome.ec);
    EXPECT_FALSE(outcome.open);
    // The proxy's port changes from run to run, so the expected text ends before it. The host
    // shown is the target, not the proxy.
    EXPECT_EQ(log.count("can't establish connection: host = 10.1.2.3:443, proxy = 127.0.0.1:"), 1u);
  }
}

// A failure to reach the proxy itself arrives as the system's own error, not as one of the HTTP
// category.
TEST(HttpProxy, UnreachableProxyFails) {
  boost::asio::io_context context;
  velmora::tcp::http_proxy connector(context.get_executor());
  connector.proxy({ip::make_address("127.0.0.1"), velmora::test::unusedLoopbackPort()});
  std::optional<error_code> result;
  connector.async_connect({ip::make_address("10.1.2.3"), 443}, "x", [&](error_code ec, int) { result = ec; });
  ASSERT_TRUE(velmora::test::runUntil(context, [&] { return result.has_value(); }));
  EXPECT_EQ(*result, boost::asio::error::connection_refused);
}

}  // namespace
