// The concurrent operation: which failures are recorded and returned, cancellation through the
// group's token, step counting with lock_and_post, and the destruction records.
#include "velmora/async/concurrent_op.h"
#include "velmora/async/lock_and_post.h"

#include "log_capture.h"

#include <boost/asio/error.hpp>
#include <boost/asio/thread_pool.hpp>
#include <gtest/gtest.h>

#include <array>
#include <future>
#include <latch>
#include <set>
#include <thread>

namespace {

using boost::system::error_code;
namespace errc = boost::system::errc;

// The tests' concrete operation. It hands the base class a range over an array the caller owns, as
// a first and a one-past-last pointer, so the array has to outlive the group.
struct Group : velmora::concurrent_op_impl {
  template <std::size_t N>
  explicit Group(std::array<error_code, N>& slots, std::size_t used = N)
      : concurrent_op_impl(velmora::stop_token(), slots.data(), slots.data() + used) {}
  void finalize() override {
    ++finalized;
    // Counted down after the increment, so a thread released by done.wait() already sees the new
    // value of finalized.
    done.count_down();
  }
  std::atomic<int> finalized{0};
  std::latch done{1};
};

const error_code refused = errc::make_error_code(errc::connection_refused);
const error_code timedOut = errc::make_error_code(errc::timed_out);
const error_code aborted = boost::asio::error::operation_aborted;

TEST(ConcurrentOp, WhatIsRecordedAndReturned) {
  struct Step {
    // Calls cancel() before this step's store(). The cancellation stays in force for the later
    // steps of the same case.
    bool cancelFirst;
    error_code stored;
    // What store() must give back, which can differ from what went in: in "cancelled first",
    // refused is stored and aborted comes back.
    error_code returned;
  };
  struct Case {
    const char* name;
    std::size_t slots;
    std::vector<Step> steps;
    // Expected slot contents from slot 0 on. The list may be shorter than the array.
    std::vector<error_code> recorded;
    error_code last;
  };
  // A failure that finds no free slot is still returned, as in the first row, where timedOut comes
  // back but last_ec() stays refused. Once the group is cancelled, or for a second aborted,
  // store() returns an empty code and records nothing. Only a cancellation that precedes the first
  // failure turns that failure into aborted.
  const Case cases[] = {
      {"one slot, two failures", 1, {{false, refused, refused}, {false, timedOut, timedOut}}, {refused}, refused},
      {"success records nothing", 1, {{false, {}, {}}, {false, timedOut, timedOut}}, {timedOut}, timedOut},
      {"cancelled first", 2, {{true, refused, aborted}, {false, timedOut, {}}}, {aborted, {}}, aborted},
      {"failure then cancel", 2, {{false, refused, refused}, {true, timedOut, {}}}, {refused, {}}, refused},
      {"aborted only as the first failure", 2, {{false, aborted, aborted}, {false, aborted, {}}}, {aborted, {}}, aborted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two elements even for a one-slot case: the spare one would show a write past the range given
    // to the group.
    std::array<error_code, 2> slots{};
    Group group(slots, c.slots);
    for (const auto& step : c.steps) {
      if (step.cancelFirst) group.cancel();
      EXPECT_EQ(group.store(step.stored), step.returned);
    }
    for (std::size_t i = 0; i < c.recorded.size(); ++i) EXPECT_EQ(slots[i], c.recorded[i]) << "slot " << i;
    if (c.slots == 1) {
      EXPECT_FALSE(slots[1].failed()) << "nothing past the group's slots";
    }
    EXPECT_EQ(group.last_ec(), c.last);
  }
}

TEST(ConcurrentOp, CancelStopsTheGroupTokenOnceAndLogsEveryCall) {
  velmora::test::LogCapture log;
  std::array<error_code, 1> slots{};
  Group group(slots);
  std::promise<void> told;
  // Declared after the promise, so the registration is destroyed first, while the object its
  // callback refers to still exists.
  auto registration = group.stop_token().connect([&] { told.set_value(); });
  EXPECT_FALSE(group.cancelled());
  group.cancel();
  group.cancel();
  told.get_future().get();  // a second run would throw promise_already_satisfied on the registry thread
  EXPECT_TRUE(group.cancelled());
  EXPECT_TRUE(group.stop_token().stop_requested());
  EXPECT_EQ(log.count("cancel", "concurrent"), 2u);
  EXPECT_EQ(log.count("exception while invoking stop callback"), 0u);
}

TEST(ConcurrentOp, StepsPostedWithLockAndPostFinalizeOnce) {
  boost::asio::thread_pool pool(4);
  std::array<error_code, 1> slots{};
  auto group = std::make_shared<Group>(slots);
  // Without this step the first posted step could finish and bring the count to zero while the
  // loop is still posting, and the group would finalize early.
  group->acquire();  // the owner's own step while it starts the others
  std::atomic<int> ran{0};
  for (int i = 0; i < 50; ++i)
    velmora::lock_and_post(pool.get_executor(), std::shared_ptr<velmora::concurrent_op_impl>(group), [group, &ran] {
      ++ran;
      // release() is true for the step that brings the count to zero, so whichever of the fifty
      // steps or the owner comes last finalizes.
      if (group->release()) group->finalize();
    });
  if (group->release()) group->finalize();
  group->done.wait();
  EXPECT_EQ(ran.load(), 50);
  EXPECT_EQ(group->finalized.load(), 1);

  // Ends the threads that may still hold the first group before its slots array is lent to the
  // second one.
  pool.join();

  // Steps that reach a cancelled group release themselves instead of running.
  boost::asio::thread_pool single(1);
  auto cancelled = std::make_shared<Group>(slots);
  cancelled->acquire();
  std::latch hold(1);
  boost::asio::post(single, [&] { hold.wait(); });  // keep the steps queued while the group is cancelled
  for (int i = 0; i < 4; ++i) velmora::lock_and_post(single.get_executor(), std::shared_ptr<velmora::concurrent_op_impl>(cancelled), [] { FAIL(); });
  cancelled->cancel();
  // The four steps above were queued before the cancellation; this one is posted after it.
  velmora::lock_and_post(single.get_executor(), std::shared_ptr<velmora::concurrent_op_impl>(cancelled), [] { FAIL(); });
  // The owner releases while the four steps still wait behind the latch, so its release is not the
  // last. If a skipped step kept its count, done.wait() below would not return.
  if (cancelled->release()) cancelled->finalize();
  hold.count_down();
  cancelled->done.wait();
  EXPECT_EQ(cancelled->finalized.load(), 1);
  single.join();
}

TEST(ConcurrentOp, DestructionReportsUnreleasedSteps) {
  velmora::test::LogCapture log;
  std::array<error_code, 1> slots{};
  {
    Group group(slots);
    group.acquire();
    group.acquire();
  }
  { Group group(slots); }
  // The first group leaves one record that carries its count of two; the second took no steps and
  // is logged as completed.
  const auto unreleased = log.withPrefix("2 steps unreleased", "concurrent");
  ASSERT_EQ(unreleased.size(), 1u);
  EXPECT_EQ(unreleased[0].level, velmora::log::error);
  EXPECT_EQ(log.count("completed", "concurrent"), 1u);
  EXPECT_EQ(log.count("new", "concurrent"), 2u);
}

TEST(ClassicUtf8, OneLocaleForEveryThread) {
  std::vector<const std::locale*> seen(8);
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so no lock is needed, and the joins make the writes
  // visible to the comparison.
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &velmora::classic_utf8(); });
  for (auto& t : threads) t.join();
  for (auto* locale : seen) EXPECT_EQ(locale, seen[0]);
  EXPECT_EQ(std::toupper('a', *seen[0]), 'A');
}

}  // namespace
