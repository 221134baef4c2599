// The dispatch thread: order and thread of events, surviving throwing events, and what happens to
// pending events under each stop strategy.
#include "velmora/async/DispatchThread.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using velmora::DispatchThread;

// Keeps the log order and filters by class name, so a test can compare the whole sequence and also
// notice an extra message.
std::vector<std::string> messagesOf(const velmora::test::LogCapture& log, const std::string& className) {
  std::vector<std::string> out;
  for (const auto& record : log.records())
    if (record.className == className) out.push_back(record.message);
  return out;
}

TEST(DispatchThread, EventsRunInOrderOnTheirOwnThreadBetweenStartAndFinish) {
  velmora::test::LogCapture log;
  // Neither this vector nor runner has a lock: the events write them on the dispatch thread, and
  // the test reads them after the destructor has joined it.
  std::vector<int> ran;
  std::thread::id runner;
  {
    DispatchThread thread("test", "Ordered", nullptr);
    for (int i = 0; i < 10; ++i)
      thread.dispatch([&, i] {
        ran.push_back(i);
        runner = std::this_thread::get_id();
      });
  }  // the destructor runs what is pending, then joins
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_NE(runner, std::this_thread::get_id());
  EXPECT_EQ(messagesOf(log, "Ordered"), (std::vector<std::string>{"started", "finishing", "finished"}));
  const auto records = log.withPrefix("started", "Ordered");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].channel, "test");
  EXPECT_EQ(records[0].level, velmora::log::info);
}

TEST(DispatchThread, ThrowingOrEmptyEventIsLoggedAndTheNextRuns) {
  velmora::test::LogCapture log;
  std::promise<void> after;
  DispatchThread thread("test", "Throwing", nullptr);
  thread.dispatch([] { throw std::logic_error("event failed on purpose"); });
  // Calling an empty std::function throws std::bad_function_call, so this event takes the same
  // path as the throwing one and gives the second warning.
  thread.dispatch(std::function<void()>());
  thread.dispatch([&] { after.set_value(); });
  // Events run in order, so once the third has run, both warnings are already in the log.
  after.get_future().get();
  const auto warnings = log.withPrefix("Error occurred while processing event. Error: ", "Throwing");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].level, velmora::log::warning);
  EXPECT_NE(warnings[0].message.find("event failed on purpose"), std::string::npos);
  EXPECT_NE(warnings[1].message.find("bad_function_call"), std::string::npos) << warnings[1].message;
}

// The first event holds the thread until the stop has been requested, so the others are pending.
struct StopCase {
  DispatchThread::StopStrategy strategy;
  // Includes the event that holds the thread: 1 + 5 pending = 6 with ProcessPending, and 1 alone
  // with DropPending.
  int expectedRan;
};

class DispatchThreadStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(DispatchThreadStop, PendingEventsFollowTheStrategy) {
  velmora::test::LogCapture log;
  std::atomic<int> ran{0};
  DispatchThread thread("test", "Stopping", nullptr);
  std::latch holding(1);
  thread.dispatch([&] {
    // Reports that this event has begun, then spins until stop() makes running() false, which
    // keeps the next five events waiting in the queue.
    holding.count_down();
    while (thread.running()) std::this_thread::yield();
    ++ran;
  });
  // Without this wait, DropPending could discard the holding event too, and the count would be 0
  // instead of 1.
  holding.wait();
  for (int i = 0; i < 5; ++i) thread.dispatch([&] { ++ran; });
  thread.stop(GetParam().strategy);
  // Read straight after stop(), so the test relies on stop() returning only when the remaining
  // events have run or been dropped.
  EXPECT_EQ(ran.load(), GetParam().expectedRan);
  thread.dispatch([&] { ++ran; });  // after the stop: dropped
  // ProcessPending even in the drop case: a second stop must revive neither the dropped events nor
  // the late one.
  thread.stop(DispatchThread::ProcessPending);
  EXPECT_EQ(ran.load(), GetParam().expectedRan);
  EXPECT_EQ(messagesOf(log, "Stopping").back(), "finished");
}

INSTANTIATE_TEST_SUITE_P(Strategies, DispatchThreadStop,
                         ::testing::Values(StopCase{DispatchThread::ProcessPending, 6},
                                           StopCase{DispatchThread::DropPending, 1}));

TEST(DispatchThread, OwnerDestroyedByItsOwnEventDoesNotJoinItself) {
  std::promise<void> destroyed;
  auto owner = std::make_shared<DispatchThread>("test", "SelfOwned", nullptr);
  std::weak_ptr<DispatchThread> weak = owner;
  std::latch released(1);
  // The event owns a reference to the very thread that runs it. The latch makes it wait until the
  // test has given up its own, so that keep is the last one.
  owner->dispatch([&, keep = std::shared_ptr<DispatchThread>(owner)]() mutable {
    released.wait();
    keep.reset();  // the last owner: the destructor runs on the thread it stops
    destroyed.set_value();
  });
  owner.reset();
  released.count_down();
  // The promise is fulfilled after keep.reset() returns, so getting past this line shows that the
  // destructor ran to its end on the dispatch thread.
  destroyed.get_future().get();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
