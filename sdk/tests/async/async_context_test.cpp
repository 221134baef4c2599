// The asynchronous context: serial execution in call order, binders, exception capture, dispose
// racing posts from other threads, the shared-from-this base and the extension seam.
#include "velmora/async/AsyncContext.h"
#include "velmora/async/AsyncContextStrand.h"

#include "log_capture.h"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using velmora::AsyncContext;
using velmora::AsyncContextBinder;

// The default handler drops exceptions, for tests in which no task is meant to throw.
std::shared_ptr<AsyncContext> makeContext(std::function<void(boost::exception_ptr)> handler = [](boost::exception_ptr) {}) {
  return std::make_shared<AsyncContext>(std::move(handler));
}

TEST(AsyncContext, FunctionsFromManyThreadsRunOneAtATimeInCallOrder) {
  auto context = makeContext();
  constexpr int kThreads = 4, kPerThread = 200;
  std::mutex mutex;
  std::vector<std::pair<int, int>> ran;
  // A function that finds the counter above zero on entry has met another one still running, and
  // that is counted as an overlap.
  std::atomic<int> inside{0}, overlaps{0};
  std::latch done(kThreads * kPerThread);
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        context->runAsync([&, t, i] {
          if (inside.fetch_add(1) != 0) ++overlaps;
          {
            // The lock keeps the vector intact even if functions did overlap, so such a failure
            // shows up in the counter and not as a data race.
            std::lock_guard lock(mutex);
            ran.emplace_back(t, i);
          }
          inside.fetch_sub(1);
          // Counted down last, so that the main thread reads the vector only after all 800 entries
          // are in it.
          done.count_down();
        });
    });
  for (auto& p : posters) p.join();
  done.wait();
  EXPECT_EQ(overlaps.load(), 0);
  std::vector<int> last(kThreads, -1);
  // Only the order within one posting thread is fixed; the threads may interleave freely.
  // Requiring last + 1 also catches lost and repeated calls.
  for (const auto& [t, i] : ran) {
    EXPECT_EQ(i, last[t] + 1) << "thread " << t;
    last[t] = i;
  }
  context->dispose();
}

TEST(AsyncContext, ThrowingFunctionReachesTheHandlerAndTheNextOneRuns) {
  velmora::test::LogCapture log;
  std::promise<boost::exception_ptr> handed;
  auto context = makeContext([&](boost::exception_ptr e) { handed.set_value(e); });
  std::promise<void> next;
  context->runAsync([] { throw std::runtime_error("context task failed"); });
  // Waiting for this task proves that the exception did not stop the queue.
  context->runAsync([&] { next.set_value(); });
  next.get_future().get();
  const auto exception = handed.get_future().get();
  // Copies of one Boost exception must not be made or dropped on two threads at once (its
  // error-info count is not atomic): rethrow only once the pool threads are done with it.
  context->dispose();
  EXPECT_THROW(boost::rethrow_exception(exception), std::runtime_error);
  EXPECT_EQ(log.count("exception at asynchronous task: "), 1u);
}

TEST(AsyncContext, BinderRunsOnTheContextOrIsDroppedWhenItIsGone) {
  auto context = makeContext();
  std::promise<std::pair<int, std::string>> got;
  const auto caller = std::this_thread::get_id();
  std::atomic<bool> onCaller{false};
  AsyncContextBinder<std::function<void(int, std::string)>> binder(context, [&](int code, std::string text) {
    // Stored before the promise is set, so the value is final once the future is ready.
    onCaller = std::this_thread::get_id() == caller;
    got.set_value({code, text});
  });
  binder(7, "seven");
  EXPECT_EQ(got.get_future().get(), std::make_pair(7, std::string("seven")));
  EXPECT_FALSE(onCaller.load());

  std::atomic<int> calls{0};
  // Bound while the context is still alive and called after it is gone: the call must be dropped
  // quietly, neither run on the caller's thread nor throw.
  AsyncContextBinder<std::function<void(int)>> late(context, [&](int) { ++calls; });
  context->dispose();
  context.reset();
  late(1);
  AsyncContext::runAsync(std::weak_ptr<AsyncContext>(), [&](int) { ++calls; }, 2);
  EXPECT_EQ(calls.load(), 0);
}

TEST(AsyncContext, DisposeRacingAStormOfPostsNeitherDeadlocksNorRunsLateWork) {
  velmora::test::LogCapture log;
  auto context = makeContext();
  std::atomic<bool> disposeReturned{false}, stopStorm{false};
  std::atomic<int> ranLate{0}, ran{0};
  std::atomic<bool> queuedBeforeRan{false};

  // A function already running when dispose() starts posts until it is refused: dispose() is
  // waiting for it, so it must not wait for dispose() in turn.
  std::latch running(1);
  std::atomic<bool> disposedDuringDispose{true};
  // This task ends only after a post has been refused, which needs dispose() to have begun. If
  // dispose() held a lock that runAsync needs while waiting for this task, the two would block
  // each other for good.
  context->runAsync([&] {
    running.count_down();
    while (log.count("can't lock AsyncContext") == 0) context->runAsync([] {});
    disposedDuringDispose = context->disposed();  // dispose() holds the context until this returns
  });
  // Accepted before dispose(), so it must still run although the task ahead of it ends only during
  // dispose().
  context->runAsync([&] { queuedBeforeRan = true; });
  running.wait();

  std::vector<std::thread> storm;
  for (int t = 0; t < 4; ++t)
    storm.emplace_back([&] {
      while (!stopStorm) {
        context->runAsync([&] {
          ++ran;
          // The flag is set right after dispose() returns, so a function that sees it has run too
          // late.
          if (disposeReturned) ++ranLate;
        });
        context->disposed();
      }
    });
  EXPECT_FALSE(context->disposed());
  context->dispose();
  disposeReturned = true;
  EXPECT_TRUE(context->disposed());
  stopStorm = true;
  for (auto& t : storm) t.join();
  // A post after dispose() is dropped without an exception; the count checked below stays 0.
  context->runAsync([&] { ++ranLate; });

  EXPECT_TRUE(queuedBeforeRan.load());
  EXPECT_FALSE(disposedDuringDispose.load());
  EXPECT_EQ(ranLate.load(), 0);
  const auto refused = log.withPrefix("can't lock AsyncContext", "AsyncContext");
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused[0].level, velmora::log::error);
  EXPECT_EQ(refused[0].channel, "async");
}

TEST(AsyncContext, LastReferenceDroppedOnItsOwnThread) {
  std::promise<void> destroyed;
  // Its destructor fulfils the promise, so the test can wait for the moment the last owner lets
  // go.
  struct Signal {
    std::promise<void>* done;
    ~Signal() { done->set_value(); }
  };
  auto signal = std::shared_ptr<Signal>(new Signal{&destroyed});
  // The handler (and with it the signal) is the last thing the context's implementation releases.
  auto context = std::make_shared<AsyncContext>([signal](boost::exception_ptr) {});
  // From here on the handler inside the context holds the only reference to the signal.
  signal.reset();
  std::weak_ptr<AsyncContext> weak = context;
  std::latch ownerGone(1);
  context->runAsync([keep = context, &ownerGone]() mutable {
    // Waits until the test has dropped its own reference; otherwise the reset on the next line
    // might not be the last one.
    ownerGone.wait();
    keep.reset();  // the last reference, on a pool thread
  });
  context.reset();
  ownerGone.count_down();
  // Blocks until the context's implementation is torn down. A destructor that waited for the very
  // thread it runs on would hang here.
  destroyed.get_future().get();
  EXPECT_TRUE(weak.expired());
}

struct Base : velmora::std_inheritable_enable_shared_from_this<Base> {};
struct Other : velmora::std_inheritable_enable_shared_from_this<Other> {};
// Inherits the self reference along two paths, which std::enable_shared_from_this used separately
// in both bases would make ambiguous.
struct Both : Base, Other {};

TEST(InheritableSharedFromThis, EveryBaseSharesOneSelfReference) {
  auto both = std::make_shared<Both>();
  // The pointer must be adjusted to the right base subobject, which for Other can differ from the
  // start of the object.
  EXPECT_EQ(both->Base::weak_from_this().lock().get(), static_cast<Base*>(both.get()));
  EXPECT_EQ(both->Other::weak_from_this().lock().get(), static_cast<Other*>(both.get()));
  // The self reference is weak and the locked temporaries are gone, so a single owner remains.
  EXPECT_EQ(both.use_count(), 1);

  Both unowned;
  // An object on the stack has no owner; asking for its reference throws instead of giving an
  // empty one.
  EXPECT_THROW(unowned.Base::weak_from_this(), std::bad_weak_ptr);
  auto context = makeContext();
  EXPECT_EQ(context->weak_from_this().lock(), context);
  context->dispose();
}

// Counts its live instances, which lets the test see when the context creates and destroys it.
struct Extension : velmora::AsyncContextExtension {
  explicit Extension(std::atomic<int>& alive, boost::asio::any_io_executor strand)
      : alive(alive), strand(std::move(strand)) {
    ++alive;
  }
  ~Extension() override { --alive; }
  std::atomic<int>& alive;
  boost::asio::any_io_executor strand;
};

TEST(AsyncContext, ExtensionIsMadeByTheInstalledFactoryAndGoesWithDispose) {
  auto plain = makeContext();
  // Without a factory there is no extension: the function is not called and the result is false.
  EXPECT_FALSE(plain->withExtension([](velmora::AsyncContextExtension&) {}));
  plain->dispose();

  std::atomic<int> alive{0};
  // The factory is static and applies to contexts made after it, so it is cleared again right
  // after the one construction that needs it. The existing context keeps its extension.
  AsyncContext::setExtensionFactory([&](AsyncContext& context) {
    return std::make_unique<Extension>(alive, velmora::makeAsyncContextStrand(context));
  });
  std::promise<boost::exception_ptr> handed;
  auto context = makeContext([&](boost::exception_ptr e) { handed.set_value(e); });
  AsyncContext::setExtensionFactory({});
  EXPECT_EQ(alive.load(), 1);

  boost::asio::any_io_executor strand;
  EXPECT_TRUE(context->withExtension([&](velmora::AsyncContextExtension& e) { strand = static_cast<Extension&>(e).strand; }));
  velmora::test::LogCapture log;
  // Posted straight to the strand and not through runAsync, yet the exception has to reach the
  // same handler.
  boost::asio::post(strand, [] { throw std::logic_error("extension strand task failed"); });
  const auto exception = handed.get_future().get();
  strand = {};

  context->dispose();
  EXPECT_THROW(boost::rethrow_exception(exception), std::logic_error);
  // The context is still referenced here, so it is dispose() and not the destructor that removed
  // the extension.
  EXPECT_EQ(alive.load(), 0);
  EXPECT_FALSE(context->withExtension([](velmora::AsyncContextExtension&) {}));
}

}  // namespace
