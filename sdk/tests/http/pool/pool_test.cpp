// Connection pool over scripted loopback servers: one connect per key with the others waiting and
// reusing it, separate keys, the per-key cap with sharing of the least loaded connection, dead and
// idle connections never handed out, proxy changes retiring the cache, the job's URL, failures
// with empty connections, time limits and stop tokens, and shutdown and destruction with a connect
// in flight.
#include "velmora/http/pool/pool.h"

#include "log_capture.h"
#include "run_until.h"
#include "scripted_server.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/string_body.hpp>

#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace {

using namespace std::chrono_literals;
using boost::system::error_code;
using velmora::test::ScriptedServer;
using velmora::test::ScriptedSession;
namespace http = boost::beast::http;
namespace pool_error = velmora::http::error;
using connection_ptr = std::shared_ptr<velmora::http::connection>;

// Content-Length marks the end of the body, so the client need not wait for a close and can keep
// the connection. Text in extra goes before the blank line, so each header in it must bring its
// own CRLF.
std::string ok(const std::string& body = "ok", const std::string& extra = {}) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// Answers every request of a connection with 200 until the client goes.
void answerAll(ScriptedSession& session) {
  while (!session.readRequest().empty()) session.send(ok());
}

// The optional tells "not finished" from "finished without error": ec stays empty until the
// handler has run, and a success code also counts as done.
struct Result {
  std::optional<error_code> ec;
  connection_ptr connection;
  bool done() const { return ec.has_value(); }
};

// The context is declared before the pool, so it exists when the pool takes its executor and is
// destroyed after the pool.
struct Fixture {
  boost::asio::io_context context;
  velmora::http::pool pool{context.get_executor()};

  // Much shorter than the default 200 ms, to keep tests that involve a retry quick.
  Fixture() { pool.connect_retry_interval(10ms); }

  // Only starts the job. The handler writes through a reference, so the result must outlive the
  // job, and it sets ec last, so done() implies that the connection is already stored.
  void start(Result& result, const std::string& url, bool cached = true, velmora::stop_token stop = {}) {
    pool.async_connect(url, cached, stop, [&result](error_code ec, connection_ptr c) {
      result.connection = std::move(c);
      result.ec = ec;
    });
  }
  // Starts one job and runs the context until it completes or the ten-second limit of run() fails
  // the test.
  Result connect(const std::string& url, bool cached = true) {
    Result result;
    start(result, url, cached);
    EXPECT_TRUE(run([&] { return result.done(); }));
    return result;
  }
  template <typename Predicate>
  bool run(Predicate done, std::chrono::milliseconds limit = 10s) {
    return velmora::test::runUntil(context, done, limit);
  }
  // The request and response are locals that the operation refers to, so the context is run here
  // until its handler fires. If that takes too long the EXPECT fails the test, whatever code is
  // returned.
  error_code transact(const connection_ptr& c) {
    http::request<http::empty_body> request(http::verb::get, "/", 11);
    http::response<http::string_body> response;
    std::optional<error_code> result;
    c->async_transact(request, response, {}, [&](error_code ec) { result = ec; });
    EXPECT_TRUE(run([&] { return result.has_value(); }));
    return result.value_or(error_code());
  }
};

std::string url(std::uint16_t port, const std::string& host = "127.0.0.1") {
  return "http://" + host + ":" + std::to_string(port) + "/";
}

TEST(Pool, DefaultsAndOptions) {
  boost::asio::io_context context;
  velmora::http::pool pool(context.get_executor());
  EXPECT_TRUE(pool.empty());
  EXPECT_EQ(pool.size(), 0u);
  EXPECT_EQ(pool.max_connections_to_host(), 2u);
  EXPECT_EQ(pool.connect_retry_interval(), 200ms);
  EXPECT_EQ(pool.connect_timeout(), 60s);
  EXPECT_EQ(pool.connection_idle_time(), 30s);
  EXPECT_EQ(pool.transact_timeout(), 60s);
  EXPECT_EQ(pool.proxy_settings().type(), velmora::proxy_type::none);
  // The setters return the pool and can be chained. A negative time is stored as given, not
  // clamped to zero.
  pool.max_connections_to_host(5).connect_timeout(-1s);
  EXPECT_EQ(pool.max_connections_to_host(), 5u);
  EXPECT_EQ(pool.connect_timeout(), -1s);
}

TEST(Pool, ConcurrentCachedJobsOfOneKeyMakeOneConnection) {
  velmora::test::LogCapture log;
  // The two servers differ only in port, which is enough to make two separate keys.
  ScriptedServer server(answerAll), other(answerAll);
  Fixture f;
  Result first, second, third;
  f.start(first, url(server.port()));
  // Started before the context runs, so the first job's connect is still pending and this one has
  // to wait for it.
  f.start(second, url(server.port()));
  f.start(third, url(other.port()));
  ASSERT_TRUE(f.run([&] { return first.done() && second.done() && third.done(); }));
  ASSERT_FALSE(*first.ec) << first.ec->message();
  ASSERT_FALSE(*second.ec) << second.ec->message();
  ASSERT_FALSE(*third.ec) << third.ec->message();
  EXPECT_EQ(first.connection, second.connection);
  EXPECT_NE(first.connection, third.connection);
  // Shows that the second job really took the waiting path; equal pointers alone would not tell
  // when it was served.
  EXPECT_GE(log.count("wait while other operation pending"), 1u);
  EXPECT_EQ(f.pool.size(), 2u);
  EXPECT_FALSE(f.transact(second.connection));
  EXPECT_FALSE(f.transact(third.connection));
  // Counted after a transaction on each connection: a TCP connect can succeed from the listen
  // backlog before the server has accepted it.
  EXPECT_EQ(server.accepted(), 1);
  EXPECT_EQ(other.accepted(), 1);

  // A job that does not use the cache makes its own connection, which the pool never counts.
  auto own = f.connect(url(server.port()), false);
  ASSERT_FALSE(*own.ec);
  EXPECT_NE(own.connection, first.connection);
  EXPECT_FALSE(f.transact(own.connection));
  EXPECT_EQ(server.accepted(), 2);
  EXPECT_EQ(f.pool.size(), 2u);
}

TEST(Pool, CapOfTwoPerKeySharesTheLeastLoadedConnection) {
  std::promise<void> release;
  // A shared_future can be copied into the server's script, so all its sessions wait on the same
  // promise and a single set_value lets them all answer.
  std::shared_future<void> released = release.get_future().share();
  ScriptedServer server([released](ScriptedSession& session) {
    while (!session.readRequest().empty()) {
      released.wait();
      session.send(ok());
    }
  });
  Fixture f;
  std::vector<std::optional<error_code>> answers(4);
  http::request<http::empty_body> request(http::verb::get, "/", 11);
  std::vector<http::response<http::string_body>> responses(4);
  // Queues a request without running the context or waiting for the answer. The server holds its
  // answers back, so the connection stays busy.
  auto busy = [&](const connection_ptr& c, int i) {
    c->async_transact(request, responses[i], {}, [&answers, i](error_code ec) { answers[i] = ec; });
  };

  auto a = f.connect(url(server.port()));
  ASSERT_FALSE(*a.ec);
  busy(a.connection, 0);
  auto b = f.connect(url(server.port()));  // the only one is busy and the cap not reached: a new one
  ASSERT_FALSE(*b.ec);
  EXPECT_NE(a.connection, b.connection);
  busy(b.connection, 1);
  busy(b.connection, 2);
  auto c = f.connect(url(server.port()));  // cap reached: shares the one with fewer queued
  ASSERT_FALSE(*c.ec);
  // At this point a has one request outstanding and b has two, so a is the less loaded one.
  EXPECT_EQ(c.connection, a.connection);
  EXPECT_EQ(f.pool.size(), 2u);

  release.set_value();
  ASSERT_TRUE(f.run([&] { return answers[0] && answers[1] && answers[2]; }));
  EXPECT_EQ(server.accepted(), 2);
  auto d = f.connect(url(server.port()));  // both idle again: the first added
  // With no requests left on either connection the load is a tie, and the earlier one wins.
  EXPECT_EQ(d.connection, a.connection);
}

TEST(Pool, DeadAndIdleExpiredConnectionsAreNeverHandedOut) {
  struct Case {
    const char* what;
    std::string answer;     // to the one request
    bool serverCloses;      // the server ends the connection after answering
    std::chrono::nanoseconds idleTime;
  } cases[] = {
      {"closed by the server", ok(), true, 30s},
      {"closing after Connection: close", ok("ok", "Connection: close\r\n"), false, 30s},
      {"idle past connection_idle_time", ok(), false, -1ns},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::promise<void> closedPromise;
    auto closed = closedPromise.get_future();
    ScriptedServer server([&](ScriptedSession& session) {
      // Only the first connection follows the case's script; later ones are served normally, so
      // the replacement can be used for a transaction.
      if (session.index() > 0) return answerAll(session);
      session.readRequest();
      session.send(c.answer);
      if (c.serverCloses) session.close();
      // Set before readUntilClosed(), which returns only when the client goes; the test would
      // otherwise wait for a client that is itself waiting.
      closedPromise.set_value();
      if (!c.serverCloses) session.readUntilClosed();
    });
    Fixture f;
    // With a limit of -1 ns any idle time is already too long, so the expiry case needs no sleep.
    f.pool.connection_idle_time(c.idleTime);
    auto first = f.connect(url(server.port()));
    ASSERT_FALSE(*first.ec);
    EXPECT_FALSE(f.transact(first.connection));
    closed.wait();
    if (c.serverCloses) {
      // The close has reached the client's socket once the server's script has returned.
      ASSERT_TRUE(server.waitIdle());
    }
    auto second = f.connect(url(server.port()));
    ASSERT_FALSE(*second.ec) << second.ec->message();
    EXPECT_NE(second.connection, first.connection);
    // One and not two: the unusable connection left the cache when its replacement was added.
    EXPECT_EQ(f.pool.size(), 1u);
    EXPECT_FALSE(f.transact(second.connection));
    EXPECT_EQ(server.accepted(), 2);
  }
}

TEST(Pool, ChangingTheProxyRetiresTheCache) {
  ScriptedServer origin(answerAll);
  std::string asked;
  ScriptedServer proxy([&](ScriptedSession& session) {
    // Stored before the reply that lets the client's connect succeed, so the text is there when
    // the test reads it.
    asked = session.readRequest();
    session.send("HTTP/1.1 200 Connection established\r\n\r\n");
    // After the CONNECT answer this script plays the origin itself, so the tunnelled requests do
    // not reach the origin server.
    answerAll(session);
  });
  Fixture f;
  auto direct = f.connect(url(origin.port()));
  ASSERT_FALSE(*direct.ec);
  EXPECT_EQ(f.pool.size(), 1u);
  f.pool.proxy_settings(velmora::proxy_settings(velmora::proxy_type::http, "127.0.0.1", proxy.port(), {}));
  // The cache is emptied within the setter: the context has not run in between.
  EXPECT_EQ(f.pool.size(), 0u);
  auto proxied = f.connect(url(origin.port()));
  ASSERT_FALSE(*proxied.ec) << proxied.ec->message();
  EXPECT_NE(proxied.connection, direct.connection);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(asked.rfind("CONNECT 127.0.0.1:" + std::to_string(origin.port()) + " HTTP/1.1\r\n", 0), 0u) << asked;
  EXPECT_FALSE(f.transact(proxied.connection));
  EXPECT_FALSE(f.transact(direct.connection));  // a caller's old connection keeps working

  // Setting equal settings again keeps the cache.
  f.pool.proxy_settings(velmora::proxy_settings(velmora::proxy_type::http, "127.0.0.1", proxy.port(), {}));
  EXPECT_EQ(f.pool.size(), 1u);
}

TEST(Pool, JobFieldsFromTheUrl) {
  // The rows show that the scheme's case does not matter, a missing scheme counts as http, the
  // service defaults to 443 or 80 by scheme, and IPv6 brackets are stripped. An invalid job leaves
  // host and service empty.
  struct Case {
    const char* url;
    bool invalidUrl, invalidScheme, ssl;
    const char* host;
    const char* service;
  } cases[] = {
      {"https://example.org/x", false, false, true, "example.org", "443"},
      {"HTTPS://example.org", false, false, true, "example.org", "443"},
      {"HtTp://example.org", false, false, false, "example.org", "80"},
      {"https://example.org:8443/", false, false, true, "example.org", "8443"},
      {"http://[::1]:8080/a?b#c", false, false, false, "::1", "8080"},
      {"//example.org/path", false, false, false, "example.org", "80"},
      {"ftp://example.org/", false, true, false, "", ""},
      {"http://exa mple/", true, false, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A minimal concrete job. It is constructed but not started, so the fields checked below come
    // from the constructor alone, without a pool or a context.
    struct Job : velmora::http::pool::connect_job_base {
      using connect_job_base::connect_job_base;
      void complete_impl(error_code, connection_ptr) override {}
    } job(true, std::string(c.url), velmora::stop_token());
    EXPECT_EQ(job.invalid_url(), c.invalidUrl);
    EXPECT_EQ(job.invalid_scheme(), c.invalidScheme);
    EXPECT_EQ(job.ssl(), c.ssl);
    EXPECT_EQ(job.host(), c.host);
    EXPECT_EQ(job.service(), c.service);
  }
}

TEST(Pool, FailuresCompleteWithTheirCodeAndNoConnection) {
  // Reads but does not answer, so a TLS handshake with it cannot finish and the connect stays
  // pending until something else ends it.
  ScriptedServer silent([](ScriptedSession& session) { session.readUntilClosed(); });
  struct Case {
    const char* what;
    std::string url;
    std::function<void(velmora::http::pool&)> setUp;
    error_code expected;
  } cases[] = {
      {"invalid scheme", "ftp://127.0.0.1/", nullptr, pool_error::invalid_scheme},
      {"invalid url", "http://a b/", nullptr, pool_error::invalid_url},
      {"refused", url(velmora::test::unusedLoopbackPort()), nullptr, boost::asio::error::connection_refused},
      {"proxy type without a connector", url(silent.port()),
       [](velmora::http::pool& p) {
         // The cast reaches a proxy type for which the pool has no connector; the address is not
         // meant to be contacted.
         p.proxy_settings(velmora::proxy_settings(static_cast<velmora::proxy_type>(3), "127.0.0.1", 1, {}));
       },
       pool_error::not_implemented},
      {"overall time limit", "https://127.0.0.1:" + std::to_string(silent.port()) + "/",
       [](velmora::http::pool& p) { p.connect_timeout(0ns); }, pool_error::timeout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    if (c.setUp) c.setUp(f.pool);
    Result result;
    // A bad scheme or URL is known without any I/O, yet the handler must still wait for the
    // context to run, so a caller can finish its own setup after async_connect returns.
    f.start(result, c.url);
    EXPECT_FALSE(result.done());  // never inside the call
    ASSERT_TRUE(f.run([&] { return result.done(); }));
    EXPECT_EQ(*result.ec, c.expected) << result.ec->message();
    EXPECT_EQ(result.connection, nullptr);
    // A failed job must not leave an entry behind that would count towards the key's cap.
    EXPECT_EQ(f.pool.size(), 0u);
  }
}

TEST(Pool, StopTokenCancelsAConnectInFlight) {
  // A TLS handshake with a server that never answers keeps the connect in flight.
  ScriptedServer silent([](ScriptedSession& session) { session.readUntilClosed(); });
  Fixture f;
  velmora::stop_source source;
  Result result;
  f.start(result, "https://127.0.0.1:" + std::to_string(silent.port()) + "/", true, source.get_token());
  // Waits until the server has accepted, so the stop hits a connect that is under way and not one
  // that has yet to begin.
  ASSERT_TRUE(f.run([&] { return silent.accepted() == 1; }));
  source.request_stop(0ms);
  ASSERT_TRUE(f.run([&] { return result.done(); }));
  EXPECT_EQ(*result.ec, boost::asio::error::operation_aborted);
  EXPECT_EQ(result.connection, nullptr);

  // The key's slot was given back: the next job connects on its own.
  velmora::stop_source nextSource;
  // Needs a source of its own, as the first one has already been stopped.
  Result next;
  f.start(next, "https://127.0.0.1:" + std::to_string(silent.port()) + "/", true, nextSource.get_token());
  // A second accept is possible only if the cancelled job no longer holds the key; otherwise this
  // job would keep waiting for it.
  ASSERT_TRUE(f.run([&] { return silent.accepted() == 2; }));
  nextSource.request_stop(0ms);
  // The job writes into next, so it is brought to its end before the locals go.
  ASSERT_TRUE(f.run([&] { return next.done(); }));
}

TEST(Pool, ShutdownWithAConnectInFlightEndsCleanly) {
  velmora::test::LogCapture log;
  ScriptedServer origin(answerAll);
  ScriptedServer silent([](ScriptedSession& session) { session.readUntilClosed(); });
  Fixture f;
  auto idle = f.connect(url(origin.port()));
  ASSERT_FALSE(*idle.ec);
  Result cached, uncached;
  const auto stalled = "https://127.0.0.1:" + std::to_string(silent.port()) + "/";
  // Same URL, but one job uses the cache and the other does not. The uncached one does not wait
  // for the cached one, so the server sees two connections.
  f.start(cached, stalled, true);
  f.start(uncached, stalled, false);
  ASSERT_TRUE(f.run([&] { return silent.accepted() == 2; }));

  std::optional<error_code> shutdown, again;
  velmora::http::pool::run_shutdown{}([&](error_code ec) { shutdown = ec; }, &f.pool);
  ASSERT_TRUE(f.run([&] { return shutdown.has_value(); }));
  EXPECT_FALSE(*shutdown);
  // The connects ended before the shutdown did.
  ASSERT_TRUE(cached.done());
  ASSERT_TRUE(uncached.done());
  // Shutdown ends the two differently: the cached job reports the pool's own code, the uncached
  // one the plain cancellation of its connect.
  EXPECT_EQ(*cached.ec, pool_error::pool_disposed);
  EXPECT_EQ(*uncached.ec, boost::asio::error::operation_aborted);
  EXPECT_EQ(cached.connection, nullptr);
  EXPECT_TRUE(f.pool.empty());
  // Shutdown also closes cached idle connections, even while a caller still holds a pointer to
  // one.
  EXPECT_TRUE(idle.connection->closing());

  velmora::http::pool::run_shutdown{}([&](error_code ec) { again = ec; }, &f.pool);
  Result late;
  // The origin is still listening, so this failure comes from the pool and not from the network.
  f.start(late, url(origin.port()));
  ASSERT_TRUE(f.run([&] { return again.has_value() && late.done(); }));
  EXPECT_EQ(*again, pool_error::pool_disposed);
  EXPECT_EQ(*late.ec, pool_error::pool_disposed);
  EXPECT_EQ(late.connection, nullptr);
}

TEST(Pool, DestroyingThePoolWithAConnectInFlightIsSafe) {
  ScriptedServer silent([](ScriptedSession& session) { session.readUntilClosed(); });
  // The context and the result are declared outside the inner block, because the job outlives the
  // pool and still needs both.
  boost::asio::io_context context;
  Result result;
  velmora::stop_source source;
  {
    velmora::http::pool pool(context.get_executor());
    pool.async_connect("https://127.0.0.1:" + std::to_string(silent.port()) + "/", true, source.get_token(),
                       [&result](error_code ec, connection_ptr c) {
                         result.connection = std::move(c);
                         result.ec = ec;
                       });
    // The connect must be in flight when the block ends and destroys the pool.
    ASSERT_TRUE(velmora::test::runUntil(context, [&] { return silent.accepted() == 1; }));
  }
  // The pool is gone, but the stop source still reaches the pending job, whose handler then runs
  // from the context.
  source.request_stop(0ms);
  ASSERT_TRUE(velmora::test::runUntil(context, [&] { return result.done(); }));
  EXPECT_EQ(*result.ec, boost::asio::error::operation_aborted);
}

}  // namespace
