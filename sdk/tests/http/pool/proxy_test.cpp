// The pool through real proxies to a local nginx: tinyproxy with Basic authorisation (HTTP
// CONNECT) and microsocks with user name and password (SOCKS5), a proxy given by host name, and
// the refusal of wrong credentials by each.
#include "velmora/http/pool/pool.h"

#include "nginx_server.h"
#include "proxy_servers.h"
#include "run_until.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/string_body.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace http = boost::beast::http;
using boost::system::error_code;
using connection_ptr = std::shared_ptr<velmora::http::connection>;

// Connect and transaction errors are kept apart, so a test can tell a refused tunnel from a failed
// request inside it.
struct Fetched {
  error_code connectError;
  error_code transactError;
  std::string body;
};

// Each call has its own context and pool, so no connection made through one proxy can be reused
// for the next case.
Fetched fetchThrough(const velmora::proxy_settings& proxy, std::uint16_t port) {
  boost::asio::io_context context;
  velmora::http::pool pool(context.get_executor());
  // Ten seconds in place of the default 60, so a proxy that does not respond fails the test
  // sooner.
  pool.proxy_settings(proxy).connect_timeout(std::chrono::seconds(10));
  Fetched fetched;
  std::optional<error_code> connected;
  connection_ptr conn;
  pool.async_connect("http://127.0.0.1:" + std::to_string(port) + "/", true, {}, [&](error_code ec, connection_ptr c) {
    // Stored before connected is set, because the wait below ends as soon as connected has a
    // value.
    conn = std::move(c);
    connected = ec;
  });
  EXPECT_TRUE(velmora::test::runUntil(context, [&] { return connected.has_value(); }));
  fetched.connectError = connected.value_or(error_code());
  // A refused connect gives no connection. transactError then stays a success code and the body
  // stays empty, so callers must look at connectError first.
  if (!conn) return fetched;
  // Two requests: the tunnel carries a keep-alive connection.
  for (const char* name : {"first", "second"}) {
    http::request<http::empty_body> request(http::verb::get, std::string("/hello?n=") + name, 11);
    request.set(http::field::host, "127.0.0.1");
    http::response<http::string_body> response;
    std::optional<error_code> done;
    conn->async_transact(request, response, {}, [&](error_code ec) { done = ec; });
    EXPECT_TRUE(velmora::test::runUntil(context, [&] { return done.has_value(); }));
    // Overwritten by each request, so it ends up with the code of the second. A missing first
    // answer shows in the joined body instead.
    fetched.transactError = done.value_or(error_code());
    fetched.body += response.body();
  }
  return fetched;
}

TEST(PoolThroughProxies, TunnelsToNginx) {
  // nginx returns the argument n followed by a semicolon, so the joined bodies show both which
  // requests were answered and in what order.
  velmora::test::NginxServer nginx("location / { return 200 \"hello $arg_n;\"; }");
  velmora::test::TinyproxyServer tinyproxy("tester", "s3cret");
  velmora::test::MicrosocksServer microsocks("tester", "s3cret");
  const velmora::proxy_credentials right("tester", "s3cret");
  struct Case {
    const char* what;
    velmora::proxy_settings proxy;
  } cases[] = {
      {"tinyproxy", {velmora::proxy_type::http, "127.0.0.1", tinyproxy.port(), right}},
      {"tinyproxy by name", {velmora::proxy_type::http, "localhost", tinyproxy.port(), right}},
      {"microsocks", {velmora::proxy_type::socks5, "127.0.0.1", microsocks.port(), right}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto fetched = fetchThrough(c.proxy, nginx.port());
    EXPECT_FALSE(fetched.connectError) << fetched.connectError.message() << "\n" << tinyproxy.log();
    EXPECT_FALSE(fetched.transactError) << fetched.transactError.message();
    // Both answers in sequence show that the connection was still usable through the tunnel after
    // the first request.
    EXPECT_EQ(fetched.body, "hello first;hello second;");
  }
}

TEST(PoolThroughProxies, WrongCredentialsAreRefused) {
  velmora::test::NginxServer nginx("location / { return 200 \"hello\"; }");
  velmora::test::TinyproxyServer tinyproxy("tester", "s3cret");
  velmora::test::MicrosocksServer microsocks("tester", "s3cret");
  // The user name is right and only the password differs, so it is the password check that
  // refuses.
  const velmora::proxy_credentials wrong("tester", "wrong");
  struct Case {
    const char* what;
    velmora::proxy_settings proxy;
    // For tinyproxy only the category of this code is compared with the result; for microsocks the
    // whole code must match.
    error_code expected;
  } cases[] = {
      {"tinyproxy", {velmora::proxy_type::http, "127.0.0.1", tinyproxy.port(), wrong},
       error_code(407, velmora::tcp::error::tcp_http_category())},
      {"tinyproxy without credentials", {velmora::proxy_type::http, "127.0.0.1", tinyproxy.port(), {}},
       error_code(407, velmora::tcp::error::tcp_http_category())},
      {"microsocks", {velmora::proxy_type::socks5, "127.0.0.1", microsocks.port(), wrong},
       velmora::tcp::error::bad_credentials},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto fetched = fetchThrough(c.proxy, nginx.port());
    // Boost error categories are identified by address, so comparing pointers picks out the HTTP
    // proxy cases.
    if (&c.expected.category() == &velmora::tcp::error::tcp_http_category()) {
      // tinyproxy answers a wrong password with 401, missing credentials with 407.
      EXPECT_EQ(&fetched.connectError.category(), &c.expected.category()) << fetched.connectError.message();
      EXPECT_TRUE(fetched.connectError.value() == 401 || fetched.connectError.value() == 407) << fetched.connectError.value();
    } else {
      // The SOCKS5 refusal has a single expected code, so value and category are compared
      // together.
      EXPECT_EQ(fetched.connectError, c.expected) << fetched.connectError.message();
    }
  }
}

}  // namespace
