// The exception-capturing executor: nothing a task throws escapes, every failure is logged once and
// reaches the handler, and the adaptor keeps working under a strand and inside any_io_executor.
#include "velmora/async/ExceptionCapturingExecutor.h"

#include "log_capture.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using velmora::ExceptionCapturingExecutor;
using velmora::detail::OnExceptionHandler;
using velmora::detail::OnExceptionHandlerImpl;
using PoolExecutor = boost::asio::thread_pool::executor_type;
using Capturing = ExceptionCapturingExecutor<PoolExecutor>;

// Collects what the executor hands to its owner.
struct Received {
  // The handler runs on pool threads while the test thread asks for the size.
  std::mutex mutex;
  std::vector<boost::exception_ptr> exceptions;

  // The handler refers to this object, so it has to outlive each task that may still fail on an
  // executor holding the handler.
  std::shared_ptr<OnExceptionHandler> handler() {
    return std::make_shared<OnExceptionHandlerImpl<std::function<void(boost::exception_ptr)>>>(
        [this](boost::exception_ptr e) {
          std::lock_guard lock(mutex);
          exceptions.push_back(e);
        });
  }
  std::size_t size() {
    std::lock_guard lock(mutex);
    return exceptions.size();
  }
};

// Posts the throwing task, then a task that must still run; waits for the second.
template <typename Executor, typename Throw>
void postThrowThenWork(const Executor& executor, Throw throwIt) {
  // The wait below keeps this local alive for the second task. That the first task has been dealt
  // with by then holds only on a pool with one thread, as in the tests that call this function.
  std::promise<void> ran;
  boost::asio::post(executor, [throwIt] { throwIt(); });
  boost::asio::post(executor, [&ran] { ran.set_value(); });
  ran.get_future().get();
}

TEST(ExceptionCapturingExecutor, ThrowingTaskIsLoggedHandedOverAndTheThreadGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> throwIt;
    const char* inText;
    bool withHandler;
  };
  // 42 carries no what() text, so the log is expected to name its type instead.
  const Case cases[] = {
      {"runtime_error", [] { throw std::runtime_error("boom in task"); }, "boom in task", true},
      {"not an exception class", [] { throw 42; }, "int", true},
      {"no handler", [] { throw std::logic_error("only logged"); }, "only logged", false},
  };
  boost::asio::thread_pool pool(1);  // one thread: the follow-up task proves the worker survived
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    velmora::test::LogCapture log;
    Received received;
    // A null handler is allowed: the failure is then only logged.
    Capturing executor(pool.get_executor(), c.withHandler ? received.handler() : nullptr);
    postThrowThenWork(executor, c.throwIt);

    const auto records = log.withPrefix("exception at asynchronous task: ");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, velmora::log::error);
    EXPECT_EQ(records[0].channel, "async");
    EXPECT_EQ(records[0].className, "ExceptionCapturingExecutor");
    EXPECT_NE(records[0].message.find(c.inText), std::string::npos) << records[0].message;
    if (!c.withHandler) continue;
    ASSERT_EQ(received.size(), 1u);
    // Shows only that something can be rethrown; the type and text are checked in the block below.
    EXPECT_ANY_THROW(boost::rethrow_exception(received.exceptions[0]));
  }
  try {
    velmora::test::LogCapture quiet;
    Received received;
    Capturing executor(pool.get_executor(), received.handler());
    postThrowThenWork(executor, [] { throw std::runtime_error("boom in task"); });
    // If nothing had been handed over, at() would throw std::out_of_range, which is not a
    // runtime_error, so the catch below would not hide it and the test would fail.
    boost::rethrow_exception(received.exceptions.at(0));
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "boom in task");
  }
  pool.join();
}

TEST(ExceptionCapturingExecutor, StrandKeepsOrderAndLosesNothingWhenAHandlerThrows) {
  velmora::test::LogCapture log;
  Received received;
  // Two threads, so only the strand can keep the handlers from overlapping.
  boost::asio::thread_pool pool(2);
  // The way the asynchronous context holds it: a strand over the adaptor, type-erased.
  boost::asio::any_io_executor strand =
      boost::asio::make_strand(Capturing(pool.get_executor(), received.handler()));

  for (int round = 0; round < 20; ++round) {
    std::mutex mutex;
    std::vector<int> order;
    // A step that finds inside above zero on entry has met another one still running and counts an
    // overlap.
    std::atomic<int> inside{0}, overlaps{0};
    std::promise<void> third;
    auto step = [&](int n) {
      if (inside.fetch_add(1) != 0) ++overlaps;
      {
        std::lock_guard lock(mutex);
        order.push_back(n);
      }
      inside.fetch_sub(1);
    };
    boost::asio::post(strand, [&] { step(1); });
    // The step is complete before the throw, so inside is back at zero. If the exception made the
    // strand lose its remaining handlers, the third would not run and the wait below would not
    // end.
    boost::asio::post(strand, [&] {
      step(2);
      throw std::runtime_error("second handler fails");
    });
    boost::asio::post(strand, [&] {
      step(3);
      third.set_value();
    });
    // Also keeps the round's locals alive while the handlers use them.
    third.get_future().get();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(overlaps.load(), 0);
  }
  pool.join();
  // One failure in each of the 20 rounds, each handed over and logged once.
  EXPECT_EQ(received.size(), 20u);
  EXPECT_EQ(log.count("exception at asynchronous task: "), 20u);
  for (const auto& record : log.withPrefix("exception at asynchronous task: "))
    EXPECT_NE(record.message.find("second handler fails"), std::string::npos);
}

TEST(ExceptionCapturingExecutor, PropertiesKeepTheAdaptorAndEqualityIgnoresTheHandler) {
  velmora::test::LogCapture log;
  Received first, second;
  boost::asio::thread_pool pool(1);
  Capturing a(pool.get_executor(), first.handler());
  Capturing b(pool.get_executor(), second.handler());

  auto never = boost::asio::require(a, boost::asio::execution::blocking.never);
  // Applying a property must give back the adaptor, not the bare pool executor; otherwise a task
  // posted through the result would lose the capture.
  static_assert(std::is_same_v<decltype(never), Capturing>);
  // The two sides hold different handlers but equal inner executors, so they compare equal. The
  // next line differs only in the blocking property and must not.
  EXPECT_TRUE(never == boost::asio::require(b, boost::asio::execution::blocking.never));
  EXPECT_FALSE(a == never);
  EXPECT_EQ(boost::asio::query(never, boost::asio::execution::blocking), boost::asio::execution::blocking.never);
  // Queries are answered by the wrapped executor, so the context is the pool itself.
  EXPECT_EQ(&boost::asio::query(a, boost::asio::execution::context), &pool);

  boost::asio::thread_pool other(1);
  // The same receiver with another pool compares unequal: the inner executor decides.
  EXPECT_FALSE(a == Capturing(other.get_executor(), first.handler()));

  {
    // A tracking copy counts as work on the pool until it goes, so it lives in this block only.
    auto tracked = boost::asio::prefer(a, boost::asio::execution::outstanding_work.tracked);
    // Tracking changes the inner executor's type, so the adaptor has to wrap exactly the type the
    // pool's own executor gives for the same request.
    static_assert(std::is_same_v<typename decltype(tracked)::inner_executor_type,
                                 std::decay_t<decltype(boost::asio::prefer(
                                     pool.get_executor(), boost::asio::execution::outstanding_work.tracked))>>);
    postThrowThenWork(tracked, [] { throw std::runtime_error("through the tracked copy"); });
  }
  postThrowThenWork(never, [] { throw std::runtime_error("through the never-blocking copy"); });
  // One failure from the tracked copy and one from the never-blocking copy: both were derived from
  // a and kept its handler. Nothing was posted through b, so second stays empty.
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(second.size(), 0u);
  // join() waits for outstanding work, so it would not return while a tracked copy still existed.
  pool.join();
  other.join();
}

}  // namespace
