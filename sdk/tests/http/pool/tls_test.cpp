// TLS through the pool with a test CA: against openssl s_server the right host, a certificate for
// another name, an untrusted authority, TLS 1.2-only and 1.3-only servers; nginx over TLS reached
// through a CONNECT tunnel (tinyproxy) and through SOCKS5 (microsocks); reuse of cached TLS
// connections until the server ends them; a bounded shutdown against a peer that never answers
// the close; the TLS connector on its own with ALPN, its close and its host-name check.
#include "velmora/http/pool/pool.h"
#include "velmora/tcp/connection_impl.h"
#include "velmora/tcp/direct.h"
#include "velmora/tcp/ssl.h"

#include "log_capture.h"
#include "nginx_server.h"
#include "proxy_servers.h"
#include "run_until.h"
#include "scripted_server.h"
#include "tls_peer.h"

#include <boost/asio/ssl/error.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/string_body.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

namespace http = boost::beast::http;
using boost::system::error_code;
using connection_ptr = std::shared_ptr<velmora::http::connection>;
using velmora::test::OpenSslServer;
using velmora::test::TestCa;

// The test CA becomes OpenSSL's default trust store for this process.
class TlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ca = new TestCa();
    ::setenv("SSL_CERT_FILE", ca->caFile().c_str(), 1);
  }
  static void TearDownTestSuite() {
    ::unsetenv("SSL_CERT_FILE");
    delete ca;
    ca = nullptr;
  }
  static TestCa* ca;
};
TestCa* TlsTest::ca = nullptr;

struct Fetched {
  error_code connectError;
  error_code transactError;
  int status = 0;
  std::string body;
};

// One GET of https://<host>:<port>/ through the pool; s_server -www answers with a status page.
Fetched fetch(const std::string& host, std::uint16_t port, const velmora::proxy_settings& proxy = {}) {
  boost::asio::io_context context;
  velmora::http::pool pool(context.get_executor());
  pool.proxy_settings(proxy).connect_timeout(std::chrono::seconds(10));
  Fetched fetched;
  std::optional<error_code> connected;
  connection_ptr conn;
  pool.async_connect("https://" + host + ":" + std::to_string(port) + "/", true, {},
                     [&](error_code ec, connection_ptr c) {
                       conn = std::move(c);
                       connected = ec;
                     });
  EXPECT_TRUE(velmora::test::runUntil(context, [&] { return connected.has_value(); }));
  fetched.connectError = connected.value_or(error_code());
  if (!conn) return fetched;
  http::request<http::empty_body> request(http::verb::get, "/", 11);
  request.set(http::field::host, host);
  http::response<http::string_body> response;
  std::optional<error_code> done;
  conn->async_transact(request, response, {}, [&](error_code ec) { done = ec; });
  EXPECT_TRUE(velmora::test::runUntil(context, [&] { return done.has_value(); }));
  fetched.transactError = done.value_or(error_code());
  fetched.status = response.result_int();
  fetched.body = response.body();
  return fetched;
}

TEST_F(TlsTest, VerificationAndVersionsThroughThePool) {
  OpenSslServer right(ca->issue("localhost"));
  OpenSslServer otherName(ca->issue("other.example"));
  OpenSslServer untrusted(ca->selfSigned("localhost"));
  OpenSslServer tls12(ca->issue("localhost"), {"-tls1_2"});
  OpenSslServer tls13(ca->issue("localhost"), {"-tls1_3"});
  struct Case {
    const char* what;
    std::uint16_t port;
    bool succeeds;
  } cases[] = {
      {"right host", right.port(), true},
      {"certificate for another name", otherName.port(), false},
      {"untrusted authority", untrusted.port(), false},
      {"TLS 1.2-only server", tls12.port(), true},
      {"TLS 1.3-only server", tls13.port(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    velmora::test::LogCapture log;
    const auto fetched = fetch("localhost", c.port);
    if (c.succeeds) {
      EXPECT_FALSE(fetched.connectError) << fetched.connectError.message();
      EXPECT_FALSE(fetched.transactError) << fetched.transactError.message();
      EXPECT_EQ(fetched.status, 200);
      EXPECT_NE(fetched.body.find("s_server"), std::string::npos) << fetched.body;
    } else {
      EXPECT_EQ(&fetched.connectError.category(), &boost::asio::error::get_ssl_category())
          << fetched.connectError.message();
      EXPECT_EQ(log.count("making handshake"), 1u);  // no second handshake
    }
  }
}

TEST_F(TlsTest, ThroughProxyTunnelsToNginx) {
  const auto certificate = ca->issue("localhost");
  const auto tlsPort = velmora::test::unusedLoopbackPort();
  velmora::test::NginxServer nginx("listen 127.0.0.1:" + std::to_string(tlsPort) + " ssl;\n" +
                                   "ssl_certificate " + certificate.certificate + ";\n" +
                                   "ssl_certificate_key " + certificate.key + ";\n" +
                                   "location / { return 200 \"tls ok\"; }");
  velmora::test::TinyproxyServer tinyproxy("tester", "s3cret");
  velmora::test::MicrosocksServer microsocks("tester", "s3cret");
  const velmora::proxy_credentials credentials("tester", "s3cret");
  struct Case {
    const char* what;
    velmora::proxy_settings proxy;
  } cases[] = {
      {"HTTP CONNECT", {velmora::proxy_type::http, "127.0.0.1", tinyproxy.port(), credentials}},
      {"SOCKS5", {velmora::proxy_type::socks5, "127.0.0.1", microsocks.port(), credentials}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto fetched = fetch("localhost", tlsPort, c.proxy);
    EXPECT_FALSE(fetched.connectError) << fetched.connectError.message();
    EXPECT_FALSE(fetched.transactError) << fetched.transactError.message();
    EXPECT_EQ(fetched.status, 200);
    EXPECT_EQ(fetched.body, "tls ok");
  }
}

TEST_F(TlsTest, ConnectorNegotiatesTheOfferedProtocolAndCloses) {
  OpenSslServer server(ca->issue("localhost"), {"-alpn", "http/1.1"});
  struct Case {
    int offered;
    int selected;
  } cases[] = {{velmora::tcp::alp::http_1_1, velmora::tcp::alp::http_1_1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offered);
    boost::asio::io_context context;
    velmora::tcp::ssl connector(std::make_unique<velmora::tcp::direct>(context.get_executor()), c.offered);
    std::optional<error_code> connected, closed;
    int protocol = -1;
    connector.async_connect({boost::asio::ip::make_address("127.0.0.1"), server.port()}, "localhost",
                            [&](error_code ec, int p) {
                              connected = ec;
                              protocol = p;
                            });
    ASSERT_TRUE(velmora::test::runUntil(context, [&] { return connected.has_value(); }));
    ASSERT_FALSE(*connected) << connected->message();
    EXPECT_EQ(protocol, c.selected);
    connector.async_shutdown(false, [&](error_code ec) { closed = ec; });
    ASSERT_TRUE(velmora::test::runUntil(context, [&] { return closed.has_value(); }));
    EXPECT_FALSE(*closed) << closed->message();
    EXPECT_TRUE(connector.is_open());
  }
}

TEST_F(TlsTest, HostNameIsCheckedNotTheAddress) {
  OpenSslServer server(ca->issue("localhost"));
  boost::asio::io_context context;
  velmora::tcp::ssl connector(std::make_unique<velmora::tcp::direct>(context.get_executor()), 0);
  std::optional<error_code> connected;
  // The endpoint is right, the name is not the certificate's.
  connector.async_connect({boost::asio::ip::make_address("127.0.0.1"), server.port()}, "127.0.0.1",
                          [&](error_code ec, int) { connected = ec; });
  ASSERT_TRUE(velmora::test::runUntil(context, [&] { return connected.has_value(); }));
  EXPECT_EQ(&connected->category(), &boost::asio::error::get_ssl_category()) << connected->message();
  EXPECT_FALSE(connector.is_open());
}

TEST_F(TlsTest, CachedTlsConnectionsAreReusedUntilTheServerEndsThem) {
  // Keep-alive answers, then the server closes the TCP connection.
  velmora::test::TlsScriptedServer server(ca->issue("localhost"), "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
                                          velmora::test::TlsScriptedServer::Ending::TcpClose);
  boost::asio::io_context context;
  velmora::http::pool pool(context.get_executor());
  const auto url = "https://localhost:" + std::to_string(server.port()) + "/";
  auto connect = [&] {
    std::optional<error_code> connected;
    connection_ptr conn;
    pool.async_connect(url, true, {}, [&](error_code ec, connection_ptr c) {
      conn = std::move(c);
      connected = ec;
    });
    EXPECT_TRUE(velmora::test::runUntil(context, [&] { return connected.has_value(); }));
    EXPECT_FALSE(connected.value_or(error_code())) << connected->message();
    return conn;
  };
  auto first = connect();
  ASSERT_TRUE(first);
  // TLS 1.3 session tickets wait unread on a fresh connection; they don't make it unusable.
  EXPECT_EQ(connect(), first);

  http::request<http::empty_body> request(http::verb::get, "/", 11);
  http::response<http::string_body> response;
  std::optional<error_code> done;
  first->async_transact(request, response, {}, [&](error_code ec) { done = ec; });
  ASSERT_TRUE(velmora::test::runUntil(context, [&] { return done.has_value(); }));
  ASSERT_FALSE(*done) << done->message();
  EXPECT_FALSE(first->closing());
  // The server ends the connection right after its answer; once that has arrived, the pool makes
  // a new connection instead of handing out the ended one.
  connection_ptr next;
  ASSERT_TRUE(velmora::test::runUntil(context, [&] {
    next = connect();
    return next != first;
  }, std::chrono::seconds(5)));
  EXPECT_EQ(pool.size(), 1u);
}

TEST_F(TlsTest, PoolShutdownIsBoundedWhenThePeerNeverAnswersTheClose) {
  velmora::test::TlsScriptedServer silent(ca->issue("localhost"), {}, velmora::test::TlsScriptedServer::Ending::StaySilent);
  boost::asio::io_context context;
  velmora::http::pool pool(context.get_executor());
  pool.transact_timeout(std::chrono::milliseconds(200));
  std::optional<error_code> connected, shut;
  connection_ptr conn;
  pool.async_connect("https://localhost:" + std::to_string(silent.port()) + "/", true, {},
                     [&](error_code ec, connection_ptr c) {
                       conn = std::move(c);
                       connected = ec;
                     });
  ASSERT_TRUE(velmora::test::runUntil(context, [&] { return connected.has_value(); }));
  ASSERT_FALSE(*connected) << connected->message();
  // The TLS close waits for the peer's answer at most for the connection's time limit.
  velmora::http::pool::run_shutdown{}([&](error_code ec) { shut = ec; }, &pool);
  ASSERT_TRUE(velmora::test::runUntil(context, [&] { return shut.has_value(); }, std::chrono::seconds(5)));
  EXPECT_FALSE(*shut);
  EXPECT_TRUE(conn->closing());
}

}  // namespace
