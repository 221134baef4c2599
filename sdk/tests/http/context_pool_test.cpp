// The connection pool of the HTTP application context: made once on first use, even when several
// threads ask at once; released by a shutdown that logs its line and destroys the pool; never made
// again after the release; a copy has its own slot.
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/pool/pool.h"

#include "log_capture.h"
#include "run_until.h"

#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using velmora::http::HttpApplicationContext;

TEST(HttpApplicationContextPool, ConcurrentFirstCallsKeepOnePool) {
  boost::asio::io_context io;
  {
    HttpApplicationContext context(io.get_executor());
    constexpr int threads = 8;
    std::vector<velmora::http::pool*> seen(threads);
    std::atomic<int> ready{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
      workers.emplace_back([&, i] {
        ++ready;
        while (ready < threads) {
        }
        seen[i] = &context.pool();
      });
    }
    for (auto& worker : workers) worker.join();
    for (auto* pool : seen) EXPECT_EQ(pool, seen[0]);
    EXPECT_EQ(&context.pool(), seen[0]);
    EXPECT_EQ(seen[0]->get_executor(), context.executor());

    HttpApplicationContext copy(context);
    EXPECT_NE(&copy.pool(), seen[0]);
  }
  io.run();  // both pools' shutdowns complete and the pools go
}

TEST(HttpApplicationContextPool, ReleaseShutsThePoolDownAndLogs) {
  velmora::test::LogCapture log;
  boost::asio::io_context io;
  HttpApplicationContext context(io.get_executor());
  context.releasePool();  // no pool yet: nothing happens, a later call still makes one
  EXPECT_EQ(log.count("http pool shutdown"), 0u);
  context.pool();
  context.releasePool();
  context.releasePool();  // once only
  ASSERT_TRUE(velmora::test::runUntil(io, [&] { return log.count("http pool shutdown with ec = ") > 0; }));
  io.restart();
  io.poll();
  const auto lines = log.withPrefix("http pool shutdown with ec = ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, velmora::log::info);
  EXPECT_EQ(lines[0].channel, "http");
  EXPECT_THROW(context.pool(), std::logic_error);
}

TEST(HttpApplicationContextPool, DestroyingTheContextShutsItsPoolDown) {
  velmora::test::LogCapture log;
  boost::asio::io_context io;
  {
    HttpApplicationContext context(io.get_executor());
    context.pool();
  }
  io.run();  // returns once the shutdown has completed and released its work
  EXPECT_EQ(log.count("http pool shutdown with ec = "), 1u);
}

}  // namespace
