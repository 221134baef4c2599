// Stop tokens: callbacks on the registry thread in order, deadlines, completions and counts,
// connecting after the stop, tracking, disposing (also racing the stop), and sources without state.
#include "velmora/async/stop_token.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using velmora::scoped_stop_action_registration;
using velmora::stop_action_registration;
using velmora::stop_source;
using clock_type = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Notes which callbacks ran, in what order and on which thread. The mutex is there because they
// run off the test's thread; the tests read the vectors without it, once a completion or a
// blocking request_stop has shown that the callbacks are done. The callbacks hold a plain pointer
// to the recorder, so it must be alive whenever one runs.
struct Recorder {
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::function<void()> make(int n) {
    return [this, n] {
      std::lock_guard lock(mutex);
      order.push_back(n);
      threads.push_back(std::this_thread::get_id());
    };
  }
};

TEST(StopToken, CallbacksRunOnceInOrderOnTheRegistryThread) {
  stop_source source;
  auto token = source.get_token();
  Recorder recorder;
  for (int i = 1; i <= 3; ++i) token.connect(recorder.make(i));  // plain handles dropped: still connected
  EXPECT_FALSE(token.stop_requested());

  std::promise<unsigned long> completed;
  // This overload does not wait: the completion gets the number of callbacks that ran, and waiting
  // on its future is what makes reading recorder.order below valid.
  source.request_stop([&](unsigned long n) { completed.set_value(n); }, clock_type::now());
  EXPECT_TRUE(token.stop_requested());
  EXPECT_EQ(completed.get_future().get(), 3u);
  EXPECT_EQ(recorder.order, (std::vector<int>{1, 2, 3}));
  for (auto id : recorder.threads) {
    EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(id, recorder.threads[0]);
  }
  EXPECT_EQ(source.request_stop(clock_type::now()), 0u) << "nothing new connected";

  // Connecting after the stop re-arms the state for now.
  std::promise<std::thread::id> late;
  token.connect([&] { late.set_value(std::this_thread::get_id()); });
  EXPECT_EQ(late.get_future().get(), recorder.threads[0]);
  EXPECT_EQ(recorder.order.size(), 3u);
}

TEST(StopToken, DeadlinesRunInDeadlineOrderAndNotBefore) {
  stop_source later, sooner, never;
  Recorder recorder;
  later.get_token().connect(recorder.make(200));
  sooner.get_token().connect(recorder.make(100));
  // No stop is requested from this source, so its 0 must be missing from the order at the end.
  never.get_token().connect(recorder.make(0));
  std::atomic<int> neverRan{0};
  // Delays at or near the clock's range mean never; now + delay must not wrap into the past.
  const clock_type::duration neverDelays[] = {clock_type::duration::max(), clock_type::duration::max() - 1ns,
                                              clock_type::duration::max() - 1h};
  std::vector<stop_source> farAway(std::size(neverDelays));
  for (std::size_t i = 0; i < farAway.size(); ++i) {
    farAway[i].get_token().connect(recorder.make(-1 - static_cast<int>(i)));
    farAway[i].request_stop([&](unsigned long) { ++neverRan; }, neverDelays[i]);
    EXPECT_TRUE(farAway[i].stop_requested());
  }
  farAway.emplace_back();
  farAway.back().get_token().connect(recorder.make(-9));
  farAway.back().request_stop([&](unsigned long) { ++neverRan; }, clock_type::time_point::max());

  const auto start = clock_type::now();
  std::promise<clock_type::time_point> soonerAt;
  sooner.request_stop([&](unsigned long) { soonerAt.set_value(clock_type::now()); }, 100ms);
  EXPECT_TRUE(sooner.stop_requested()) << "the flag is set at once";
  // Blocks until its own deadline at start + 200ms, by which time the one at about 100 ms has run
  // too. Both waits are measured from a start taken before either request, hence the lower bounds
  // hold; there is no upper bound because a busy machine may run callbacks late.
  const auto ran = later.request_stop(start + 200ms);
  const auto laterAt = clock_type::now();
  EXPECT_EQ(ran, 1u);
  EXPECT_GE(soonerAt.get_future().get() - start, 100ms);
  EXPECT_GE(laterAt - start, 200ms);
  EXPECT_EQ(recorder.order, (std::vector<int>{100, 200}));
  EXPECT_EQ(neverRan.load(), 0);
}

TEST(StopToken, StateDestroyedBeforeItsDeadlineNeverRunsItsCallbacks) {
  std::atomic<bool> ran{false};
  {
    stop_source doomed;
    doomed.get_token().connect([&] { ran = true; });
    // The source goes out of scope right after this, with its 30 ms still to run.
    doomed.request_stop([](unsigned long) {}, 30ms);
  }
  stop_source sentinel;  // its deadline comes after the one of the destroyed state
  // Blocks for 60 ms with nothing connected, hence 0. By then the 30 ms deadline is past, so a
  // callback still held for the destroyed state would have run.
  EXPECT_EQ(sentinel.request_stop(60ms), 0u);
  EXPECT_FALSE(ran.load());
}

TEST(StopToken, DisposeTrackAndScopedRegistrations) {
  stop_source source;
  auto token = source.get_token();
  Recorder recorder;

  auto disposed = token.connect(recorder.make(1));
  EXPECT_TRUE(disposed.connected());
  disposed.dispose();
  EXPECT_FALSE(disposed.connected());

  auto deadObject = std::make_shared<int>(0);
  // The callback is tied to deadObject without keeping it alive: the reset below drops the last
  // owner, and the stop then skips 2. With liveObject still owned, 3 runs.
  token.connect(recorder.make(2)).track(deadObject);
  deadObject.reset();

  auto liveObject = std::make_shared<int>(0);
  token.connect(recorder.make(3)).track(liveObject);

  scoped_stop_action_registration outer;
  {
    scoped_stop_action_registration inner(token.connect(recorder.make(4)));
    outer = std::move(inner);  // the callback stays connected while `outer` lives
  }
  { scoped_stop_action_registration gone(token.connect(recorder.make(5))); }

  // Of five callbacks two are left: 1 was disposed, 2 lost its tracked object and 5 ended with its
  // scope, while 3 and 4 run.
  EXPECT_EQ(source.request_stop(clock_type::now()), 2u);
  EXPECT_EQ(recorder.order, (std::vector<int>{3, 4}));

  stop_action_registration empty = velmora::stop_token().connect(recorder.make(6));
  EXPECT_FALSE(empty.connected());
}

TEST(StopToken, ThrowingCallbackIsLoggedAndTheRestStillRun) {
  velmora::test::LogCapture log;
  stop_source source;
  Recorder recorder;
  source.get_token().connect(recorder.make(1));
  source.get_token().connect([] { throw std::runtime_error("stop callback failed on purpose"); });
  source.get_token().connect(recorder.make(3));
  // Three were connected, but the one that threw is not counted, and 3 after it still runs.
  EXPECT_EQ(source.request_stop(clock_type::now()), 2u);
  EXPECT_EQ(recorder.order, (std::vector<int>{1, 3}));
  const auto records = log.withPrefix("exception while invoking stop callback, ", "state_registry");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].channel, "stop_token");
  EXPECT_EQ(records[0].level, velmora::log::error);
  EXPECT_NE(records[0].message.find("stop callback failed on purpose"), std::string::npos);
}

TEST(StopToken, DisposeRacingTheStop) {
  // Repeated because either side may win: dispose first gives 0 runs and a count of 0, the stop
  // first gives 1 and 1. The count must agree with ran whichever way a round goes.
  for (int round = 0; round < 200; ++round) {
    stop_source source;
    std::atomic<int> ran{0};
    auto registration = source.get_token().connect([&] { ++ran; });
    std::thread disposer([&] { registration.dispose(); });
    const auto counted = source.request_stop(clock_type::now());
    disposer.join();
    EXPECT_LE(ran.load(), 1);
    EXPECT_EQ(static_cast<unsigned long>(ran.load()), counted);
    EXPECT_EQ(source.request_stop(clock_type::now()), 0u);  // a disposed or spent callback never runs again
  }
}

// dispose() and a scoped registration's end: once they return the callback is not running and never
// runs again; called from inside the callback itself they return at once.
TEST(StopToken, DisposeWaitsForTheRunningCallbackExceptFromInside) {
  enum class how { dispose, scoped_end };
  struct Case {
    how release;
    bool fromInside;
  };
  const Case cases[] = {{how::dispose, false}, {how::scoped_end, false}, {how::dispose, true}, {how::scoped_end, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.release == how::dispose ? "dispose" : "scoped end") +
                 (c.fromInside ? ", from inside" : ", from another thread"));
    stop_source source;
    std::atomic<bool> finished{false};
    std::promise<void> started;
    // The callback has to reach its own registration, which does not exist until connect()
    // returns. The optionals are captured empty, and the one in use is filled before the stop is
    // requested, so release() finds it when the callback runs.
    std::optional<stop_action_registration> plain;
    std::optional<scoped_stop_action_registration> scoped;
    auto release = [&] {
      if (c.release == how::dispose) plain->dispose();
      else scoped.reset();
    };
    auto callback = [&] {
      // Tells the test thread that the callback is running, so that release() there meets it in
      // mid-run rather than before its start.
      started.set_value();
      if (c.fromInside) {
        release();  // must not wait for itself
      } else {
        std::this_thread::sleep_for(100ms);  // widens the window in which the release must wait
      }
      // Set last, so that a release() on the test thread that returned without waiting would still
      // read false.
      finished = true;
    };
    if (c.release == how::dispose) plain.emplace(source.get_token().connect(callback));
    else scoped.emplace(source.get_token().connect(callback));

    std::promise<unsigned long> completed;
    source.request_stop([&](unsigned long n) { completed.set_value(n); }, clock_type::now());
    started.get_future().get();
    if (!c.fromInside) {
      release();
      EXPECT_TRUE(finished.load()) << "released while the callback still ran";
    }
    // Released in mid-run, the callback still counts as one that ran.
    EXPECT_EQ(completed.get_future().get(), 1u);
    EXPECT_TRUE(finished.load());
  }
}

TEST(StopSource, WithoutStateAndMoves) {
  stop_source none(0);
  EXPECT_FALSE(none.stop_possible());
  // Starts at 99 so that a 0 afterwards proves the completion was called; a plain variable will do
  // because that call comes before request_stop returns.
  unsigned long told = 99;
  none.request_stop([&](unsigned long n) { told = n; }, clock_type::now());
  EXPECT_EQ(told, 0u) << "called before returning";
  EXPECT_EQ(none.request_stop(clock_type::now()), 0u);
  EXPECT_FALSE(none.get_token().stop_possible());
  try {
    stop_source bad(1);
    FAIL() << "nothing thrown";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "stop_source: nostopstate");
  }

  stop_source original;
  stop_source moved(std::move(original));
  EXPECT_TRUE(original.stop_possible()) << "move construction shares the state";
  moved.request_stop([](unsigned long) {}, clock_type::now());
  EXPECT_TRUE(original.stop_requested());

  stop_source target;
  target = std::move(moved);
  EXPECT_FALSE(moved.stop_possible()) << "move assignment takes the state over";
  // The requested stop belongs to the state and so moves along with it.
  EXPECT_TRUE(target.stop_requested());
}

}  // namespace
