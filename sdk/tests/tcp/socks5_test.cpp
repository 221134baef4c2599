// SOCKS5 connector against a scripted proxy: exact octets of greeting, authentication and CONNECT
// (IPv4, IPv6), the method choices accepted and refused, failed authentication, refusing reply
// codes, bound addresses of every form (also one octet at a time) followed at once by tunnelled
// bytes, credential length limits, and a proxy that hangs up. The password never reaches the log.
#include "velmora/tcp/proxy_connection.h"
#include "velmora/tcp/connection_impl.h"

#include "log_capture.h"
#include "run_until.h"
#include "scripted_server.h"

#include <boost/asio/read.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace {

using boost::system::error_code;
using velmora::test::ScriptedServer;
using velmora::test::ScriptedSession;
namespace ip = boost::asio::ip;
namespace tcp_error = velmora::tcp::error;

// Takes ints so that octets above 0x7F can be written without a cast, and builds the string octet
// by octet so that zeros are kept; a literal converted to a string would end at the first one.
std::string bytes(std::initializer_list<int> octets) {
  std::string out;
  for (int o : octets) out.push_back(static_cast<char>(o));
  return out;
}

// The defaults describe a successful exchange without authentication, so a case states only what
// differs. Cases fill the fields by position, as in {selection, authStatus, reply}, so a change in
// their order changes what the tables mean.
struct Script {
  std::string selection = bytes({5, 0});
  std::optional<std::string> authStatus;  // read the authentication request, answer this
  std::string reply = bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x1F, 0x90});
  bool trickle = false;        // send the reply one octet at a time
  std::string afterReply;      // tunnelled bytes sent right behind the reply
  bool hangUpAfterGreeting = false;
};

// The script fills in the first texts while the client runs; they are complete once waitIdle() has
// returned.
struct Outcome {
  error_code ec;
  std::string greeting, auth, request;  // what the proxy received
  std::string tunnelled;                // what the client read after connecting
  int accepted = 0;
};

Outcome run(const Script& script, velmora::proxy_credentials credentials = {},
            ip::tcp::endpoint target = {ip::make_address("192.0.2.1"), 443}) {
  Outcome outcome;
  ScriptedServer proxy([&](ScriptedSession& session) {
    outcome.greeting = session.readExactly(4);
    // The greeting has been read in full by now. Closing with unread input could make the system
    // reset the connection, and the client would not see a plain end of stream.
    if (script.hangUpAfterGreeting) return session.close();
    session.send(script.selection);
    if (script.authStatus) {
      auto head = session.readExactly(2);
      // The length goes through unsigned char because char may be signed: 0xFF would become -1 and
      // then a huge size instead of 255.
      auto user = session.readExactly(static_cast<unsigned char>(head[1]));
      auto passwordLength = session.readExactly(1);
      auto password = session.readExactly(static_cast<unsigned char>(passwordLength[0]));
      outcome.auth = head + user + passwordLength + password;
      session.send(*script.authStatus);
    }
    auto head = session.readExactly(4);
    // A client that gave up after the selection or the authentication sends no request. The short
    // read ends the script here, before head[3] would be read past the end.
    if (head.size() < 4) return;
    // Address type 4 means 16 octets. The other type a target can have here is IPv4 with 4, since
    // targets are given as endpoints, never as names.
    auto address = session.readExactly(head[3] == 4 ? 16 : 4);
    outcome.request = head + address + session.readExactly(2);
    if (script.trickle) {
      for (char octet : script.reply) session.send(std::string(1, octet));
    } else {
      // One send for both parts, so the tunnelled bytes may reach the client together with the
      // reply. A connector that reads more than the reply would take bytes that belong to its
      // owner.
      session.send(script.reply + script.afterReply);
    }
    if (script.trickle) session.send(script.afterReply);
    session.readUntilClosed();
  });
  boost::asio::io_context context;
  velmora::tcp::socks5_proxy connector(context.get_executor());
  connector.proxy({ip::make_address("127.0.0.1"), proxy.port()}).credentials(std::move(credentials));
  std::optional<error_code> result;
  connector.async_connect(target, "destination.example", [&](error_code ec, int) { result = ec; });
  EXPECT_FALSE(result.has_value());  // never inside the call
  EXPECT_TRUE(velmora::test::runUntil(context, [&] { return result.has_value(); }));
  outcome.ec = result.value_or(error_code());
  if (!outcome.ec && !script.afterReply.empty()) {
    // The buffer has exactly the size of what was sent. If the connector had swallowed even one
    // octet, this read could not fill it.
    std::string read(script.afterReply.size(), '\0');
    std::optional<error_code> done;
    boost::asio::async_read(connector, boost::asio::buffer(read), [&](error_code ec, std::size_t) { done = ec; });
    EXPECT_TRUE(velmora::test::runUntil(context, [&] { return done.has_value(); }));
    outcome.tunnelled = read;
  }
  // The script sits in readUntilClosed() after a successful exchange, so the socket has to be
  // closed before waiting for the proxy to become idle.
  connector.close();
  proxy.waitIdle();
  outcome.accepted = proxy.accepted();
  return outcome;
}

// Version 5 and two methods, 0 and 2. Both are offered even without credentials, so the proxy
// makes the choice.
const std::string greeting = bytes({5, 2, 0, 2});

TEST(Socks5, ExchangeBytesAreExact) {
  const auto v4Request = bytes({5, 1, 0, 1, 0xC0, 0, 2, 1, 1, 0xBB});
  std::string v6Request = bytes({5, 1, 0, 4, 0x20, 0x01, 0x0d, 0xb8});
  // Four octets above, eleven zeros and the 7 make the 16 of 2001:db8::7. The port is 0x20 * 256 +
  // 0xFB = 8443.
  v6Request += std::string(11, '\0') + bytes({7, 0x20, 0xFB});
  // Credentials are sent only when the proxy selects method 2, so the first case expects no
  // authentication although it has some. If the proxy asks and there are none, the client still
  // answers, with two zero lengths: {1, 0, 0}.
  struct Case {
    const char* what;
    Script script;
    velmora::proxy_credentials credentials;
    ip::tcp::endpoint target;
    std::string auth;
    std::string request;
  } cases[] = {
      {"no authentication", {}, {"user", "pass"}, {ip::make_address("192.0.2.1"), 443}, "", v4Request},
      {"user and password", {bytes({5, 2}), bytes({1, 0})}, {"user", "pass"}, {ip::make_address("192.0.2.1"), 443},
       bytes({1, 4}) + "user" + bytes({4}) + "pass", v4Request},
      {"empty credentials asked for", {bytes({5, 2}), bytes({1, 0})}, {}, {ip::make_address("192.0.2.1"), 443},
       bytes({1, 0, 0}), v4Request},
      {"IPv6 target", {}, {}, {ip::make_address("2001:db8::7"), 8443}, "", v6Request},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    velmora::test::LogCapture log;
    const auto outcome = run(c.script, c.credentials, c.target);
    EXPECT_FALSE(outcome.ec) << outcome.ec.message();
    EXPECT_EQ(outcome.greeting, greeting);
    EXPECT_EQ(outcome.auth, c.auth);
    EXPECT_EQ(outcome.request, c.request);
    // Checks the table itself: 4 octets of header, 4 or 16 of address and 2 of port make 10 or 22.
    ASSERT_EQ(c.request.size(), c.target.address().is_v4() ? 10u : 22u);
    // The text searched for is the password, but it would also match the word "password", so no
    // record may contain that either.
    for (const auto& record : log.records()) EXPECT_EQ(record.message.find("pass"), std::string::npos) << record.message;
  }
}

TEST(Socks5, RefusalsEndTheConnect) {
  // The two refusing replies stop after four octets, without a bound address, and the script then
  // waits for the client to close. The connector therefore has to decide from the reply code
  // alone. An empty message means the text isn't checked.
  struct Case {
    const char* what;
    Script script;
    error_code expected;
    std::string message;
  } cases[] = {
      {"no acceptable method", {bytes({5, 0xFF})}, tcp_error::unsupported_protocol_option, ""},
      {"a method that was not offered", {bytes({5, 1})}, tcp_error::unsupported_protocol_option, ""},
      {"a selection of another version", {bytes({4, 0})}, tcp_error::unsupported_protocol_option, ""},
      {"authentication refused", {bytes({5, 2}), bytes({1, 1})}, tcp_error::bad_credentials, ""},
      {"connection refused", {bytes({5, 0}), std::nullopt, bytes({5, 5, 0, 1})},
       error_code(5, tcp_error::tcp_socks5_category()), "connection refused"},
      {"unknown reply code", {bytes({5, 0}), std::nullopt, bytes({5, 9, 0, 1})},
       error_code(9, tcp_error::tcp_socks5_category()), "unknown socks5 proxy error"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto outcome = run(c.script, {"user", "pass"});
    EXPECT_EQ(outcome.ec, c.expected) << outcome.ec.message();
    if (!c.message.empty()) EXPECT_EQ(outcome.ec.message(), c.message);
  }
}

TEST(Socks5, BoundAddressIsReadByItsLengthAndTunnelledBytesStayForTheOwner) {
  // After the four octets of header come 4 octets for IPv4, 16 for IPv6, or a length octet and
  // that many for a domain, then 2 for the port. The domain "host" makes 4 + 1 + 4 + 2 = 11
  // octets, the empty one 7. Sent one at a time, they also test that a partial read is continued.
  struct Case {
    const char* what;
    std::string reply;
    bool trickle;
  } cases[] = {
      {"IPv4", bytes({5, 0, 0, 1, 10, 0, 0, 1, 0, 80}), false},
      {"IPv4, one octet at a time", bytes({5, 0, 0, 1, 10, 0, 0, 1, 0, 80}), true},
      {"IPv6", bytes({5, 0, 0, 4}) + std::string(16, '\1') + bytes({0, 80}), false},
      {"domain", bytes({5, 0, 0, 3, 4}) + "host" + bytes({0, 80}), false},
      {"domain, one octet at a time", bytes({5, 0, 0, 3, 4}) + "host" + bytes({0, 80}), true},
      {"empty domain", bytes({5, 0, 0, 3, 0, 0, 80}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Script script;
    script.reply = c.reply;
    script.trickle = c.trickle;
    script.afterReply = "tunnel-first-bytes";
    const auto outcome = run(script);
    EXPECT_FALSE(outcome.ec) << outcome.ec.message();
    EXPECT_EQ(outcome.tunnelled, "tunnel-first-bytes");
  }
}

TEST(Socks5, CredentialLimits) {
  // 255 is the largest length one octet can hold, so 256 is the first that can't be sent.
  const std::string longest(255, 'u'), tooLong(256, 'u');
  // When both texts are too long, the user name is the one reported.
  struct Case {
    velmora::proxy_credentials credentials;
    error_code expected;
  } cases[] = {
      {{longest, longest}, {}},
      {{tooLong, "p"}, tcp_error::user_name_too_long},
      {{"u", tooLong}, tcp_error::password_too_long},
      {{tooLong, tooLong}, tcp_error::user_name_too_long},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.expected.message());
    velmora::test::LogCapture log;
    const auto outcome = run({bytes({5, 2}), bytes({1, 0})}, c.credentials);
    EXPECT_EQ(outcome.ec, c.expected);
    if (c.expected) {
      EXPECT_EQ(outcome.accepted, 0);  // nothing was sent, no connection was made
      EXPECT_EQ(log.count("can't establish connection: host = 192.0.2.1:443"), 1u);
    } else {
      EXPECT_EQ(outcome.auth.substr(0, 2), bytes({1, 0xFF}));
      // Three octets besides the texts: the version and one length for each, 513 in all.
      EXPECT_EQ(outcome.auth.size(), 3u + 255 + 255);
    }
  }
}

// The end of stream reaches the caller as Asio's own eof, not as an error of the SOCKS5 category,
// and the failed connect is logged once.
TEST(Socks5, ProxyHangingUpAfterGreetingEndsWithEndOfStream) {
  velmora::test::LogCapture log;
  Script script;
  script.hangUpAfterGreeting = true;
  const auto outcome = run(script);
  EXPECT_EQ(outcome.ec, boost::asio::error::eof);
  EXPECT_EQ(log.count("can't establish connection: host = 192.0.2.1:443"), 1u);
}

}  // namespace
