// The worker pool: concurrency per worker, surviving throwing tasks, resizing under load, and
// disposing with work still queued.
#include "velmora/async/thread_pool.h"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

using velmora::thread_pool;

// A gate that tasks wait at until the test opens it.
class Gate {
 public:
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// Runs `count` short tasks and waits for all of them; returns the ids of the threads that ran them.
std::set<std::thread::id> runBatch(thread_pool& pool, int count) {
  std::latch done(count);
  std::mutex mutex;
  std::set<std::thread::id> ids;
  for (int i = 0; i < count; ++i)
    pool.post([&] {
      {
        std::lock_guard lock(mutex);
        ids.insert(std::this_thread::get_id());
      }
      done.count_down();
    });
  done.wait();
  return ids;
}

// Whether `n` tasks can be running at the same moment (each waits, bounded, for all the others).
bool runTogether(thread_pool& pool, int n) {
  std::mutex mutex;
  std::condition_variable changed;
  int arrived = 0;
  std::latch done(n);
  std::atomic<bool> allMet{true};
  for (int i = 0; i < n; ++i)
    pool.post([&] {
      std::unique_lock lock(mutex);
      ++arrived;
      changed.notify_all();
      if (!changed.wait_for(lock, std::chrono::seconds(5), [&] { return arrived >= n; })) allMet = false;
      lock.unlock();
      done.count_down();
    });
  done.wait();
  return allMet;
}

// Keeps the pool busy until the predicate holds; false when it never did within the bound.
template <typename Predicate>
bool convergeUnderLoad(thread_pool& pool, Predicate done) {
  for (int round = 0; round < 20000 && !done(); ++round) runBatch(pool, 8);
  return done();
}

TEST(ThreadPool, TwoWorkersRunTwoTasksAtOnceAndTheThirdWaits) {
  thread_pool pool(2);
  std::latch bothRunning(2);
  Gate release;
  std::atomic<bool> thirdRan{false};
  std::promise<void> thirdDone;
  for (int i = 0; i < 2; ++i)
    pool.post([&] {
      bothRunning.count_down();
      release.wait();
    });
  pool.post([&] {
    thirdRan = true;
    thirdDone.set_value();
  });
  bothRunning.wait();  // would hang if the pool ran only one task at a time
  EXPECT_FALSE(thirdRan.load());
  release.open();
  thirdDone.get_future().get();
}

TEST(ThreadPool, ThrowingTaskIsReportedAndItsWorkerCarriesOn) {
  std::promise<boost::exception_ptr> handed;
  thread_pool pool(1, [&](boost::exception_ptr e) { handed.set_value(e); });
  testing::internal::CaptureStderr();
  std::promise<std::thread::id> thrower, next;
  pool.post([&] {
    thrower.set_value(std::this_thread::get_id());
    throw std::runtime_error("task failed on purpose");
  });
  pool.post([&] { next.set_value(std::this_thread::get_id()); });
  const auto nextId = next.get_future().get();
  const auto exception = handed.get_future().get();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("Unexpected exception in working thread: ", 0), 0u) << err;
  EXPECT_NE(err.find("task failed on purpose"), std::string::npos) << err;
  EXPECT_EQ(thrower.get_future().get(), nextId);
  EXPECT_THROW(boost::rethrow_exception(exception), std::runtime_error);
}

TEST(ThreadPool, ResizedUpAndDownUnderLoad) {
  thread_pool pool(3);
  EXPECT_EQ(pool.threads_count(), 3u);

  // A reduction that is called off before any worker finished a task removes nobody.
  {
    Gate hold;
    std::latch allBusy(3);
    for (int i = 0; i < 3; ++i)
      pool.post([&] {
        allBusy.count_down();
        hold.wait();
      });
    allBusy.wait();
    pool.set_threads_count(1);
    pool.set_threads_count(3);
    hold.open();
    runBatch(pool, 30);
    EXPECT_EQ(pool.threads_count(), 3u);
  }

  pool.set_threads_count(5);
  EXPECT_EQ(pool.threads_count(), 5u);
  EXPECT_TRUE(runTogether(pool, 5));

  pool.set_threads_count(1);
  EXPECT_TRUE(convergeUnderLoad(pool, [&] { return pool.threads_count() == 1; }));
  EXPECT_EQ(runBatch(pool, 16).size(), 1u);

  pool.set_threads_count(4);
  EXPECT_EQ(pool.threads_count(), 4u);
  pool.set_threads_count(2);
  EXPECT_TRUE(convergeUnderLoad(pool, [&] { return pool.threads_count() == 2; }));

  pool.dispose();
  pool.set_threads_count(6);
  pool.add_threads(2);
  EXPECT_EQ(pool.threads_count(), 2u) << "a disposed pool starts no workers";
}

TEST(ThreadPool, DisposeWhileWorkIsQueued) {
  thread_pool pool(1);
  std::atomic<bool> runningFinished{false};
  std::atomic<int> queuedRan{0};
  std::latch started(1);
  pool.post([&] {
    started.count_down();
    // Finish only once dispose() has stopped the io_context, so the queue behind is still full.
    while (!pool.getIoContext().stopped()) std::this_thread::yield();
    runningFinished = true;
  });
  for (int i = 0; i < 10; ++i) pool.post([&] { ++queuedRan; });
  started.wait();
  pool.dispose();
  EXPECT_TRUE(runningFinished.load());
  EXPECT_EQ(queuedRan.load(), 0);
  pool.dispose();  // a second call returns at once
  pool.post([&] { ++queuedRan; });
  EXPECT_EQ(queuedRan.load(), 0);
}

TEST(ThreadPool, PoolWithoutWorkersQueuesUntilWorkersAreAdded) {
  thread_pool pool(0);
  std::atomic<bool> ran{false};
  std::promise<void> done;
  pool.post([&] {
    ran = true;
    done.set_value();
  });
  EXPECT_FALSE(ran.load());
  pool.add_threads(1);
  done.get_future().get();
  EXPECT_EQ(pool.threads_count(), 1u);
}

}  // namespace
