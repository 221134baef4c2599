// Keep-alive against nginx: a thousand small requests over one connection, all answered right.
#include "velmora/http/pool/connection.h"
#include "velmora/tcp/direct.h"

#include "nginx_server.h"
#include "run_until.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/string_body.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace http = boost::beast::http;
using boost::system::error_code;

TEST(HttpConnectionNginx, ThousandRequestsOverOneKeepAliveConnection) {
  // nginx puts the query argument n into the body, so each answer shows which request it belongs
  // to.
  velmora::test::NginxServer nginx("location / { return 200 \"n=$arg_n\"; }");
  boost::asio::io_context context;
  auto tcp = std::make_unique<velmora::tcp::direct>(context.get_executor());
  std::optional<error_code> connected;
  tcp->async_connect({boost::asio::ip::make_address_v4("127.0.0.1"), nginx.port()}, "127.0.0.1",
                     [&](error_code ec, int) { connected = ec; });
  // The socket must be connected before it is moved into the connection below.
  ASSERT_TRUE(velmora::test::runUntil(context, [&] { return connected.has_value(); }));
  ASSERT_FALSE(*connected) << connected->message();
  velmora::http::connection connection("127.0.0.1", std::to_string(nginx.port()), false, std::move(tcp),
                                       std::chrono::seconds(10));

  constexpr int count = 1000;
  std::vector<http::request<http::empty_body>> requests;
  // Sized up front, because async_transact is given a reference to an element and the vector must
  // not move it.
  std::vector<http::response<http::string_body>> responses(count);
  std::vector<std::optional<error_code>> results(count);
  // Reserved for the same reason: emplace_back then never moves a request already passed by
  // reference.
  requests.reserve(count);
  int completed = 0;
  // Each completion queues the next one, so the connection is reused rather than queued up.
  std::function<void(int)> send = [&](int i) {
    requests.emplace_back(http::verb::get, "/item?n=" + std::to_string(i), 11);
    requests.back().set(http::field::host, "127.0.0.1");
    connection.async_transact(requests.back(), responses[i], {}, [&, i](error_code ec) {
      results[i] = ec;
      ++completed;
      // A failure ends the chain, so the failed request is the last one completed.
      if (!ec && i + 1 < count) send(i + 1);
    });
  };
  send(0);
  // Ends early on failure: if request 4 fails, completed is 5 and results[4] holds the error, so
  // the test need not wait out the 60 seconds.
  ASSERT_TRUE(velmora::test::runUntil(context, [&] { return completed == count || (completed > 0 && *results[completed - 1]); },
                                      std::chrono::seconds(60)))
      << nginx.errorLog();
  for (int i = 0; i < count; ++i) {
    // Checked before the dereference: requests after a failed one were not sent and have no
    // result.
    ASSERT_TRUE(results[i]) << i;
    ASSERT_FALSE(*results[i]) << i << ": " << results[i]->message() << "\n" << nginx.errorLog();
    ASSERT_EQ(responses[i].result(), http::status::ok) << i;
    ASSERT_EQ(responses[i].body(), "n=" + std::to_string(i)) << i;
  }
  velmora::http::connection_stat stat;
  connection.stat(&stat);
  EXPECT_EQ(stat.transactions, static_cast<std::uint64_t>(count));
  EXPECT_EQ(stat.transactions_ok, static_cast<std::uint64_t>(count));
  // The next request starts only from the completion of the one before, so no more than one is
  // outstanding.
  EXPECT_EQ(stat.max_payload, 1u);
  EXPECT_FALSE(connection.closing());
}

}  // namespace
