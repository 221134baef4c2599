/*
 * Runs the compression service end to end: each test creates a service, hands it tasks with an
 * output path and a callback, then checks which callbacks arrived and, in several tests, which
 * files or log lines were left behind. Callbacks are gathered by output path in a mutex-guarded
 * collector that the test thread waits on or copies from. The collector can also be closed, so
 * that callbacks arriving after shutdown are counted. The callbacks keep a plain pointer to it, so
 * it must exist for as long as one can still be called.
 */
#include "test_support.h"
#include "velmora/compressor/CompressionService.h"
#include "velmora/core/Log2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

using namespace velmora;
using namespace velmora::compressor;
using testsupport::TempDir;

// Collects callbacks and lets the test wait for a number of them.
class Results {
 public:
  CompressionCallback callback() {
    return [this](std::error_code code, std::string path) {
      std::lock_guard lock(mutex_);
      // A late callback is counted and still recorded below, so per-path checks see it too.
      if (closed_) lateCallbacks_++;
      byPath_[path].push_back(code);
      changed_.notify_all();
    };
  }
  bool waitFor(size_t count) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before sleeping, so callbacks that came earlier are not missed. The
    // result is false if the count is not reached within 60 seconds.
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return total() >= count; });
  }
  std::map<std::string, std::vector<std::error_code>> snapshot() {
    std::lock_guard lock(mutex_);
    return byPath_;
  }
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  int lateCallbacks() {
    std::lock_guard lock(mutex_);
    return lateCallbacks_;
  }

 private:
  // The caller must hold mutex_. Counts callbacks, not paths: two for the same path add two.
  size_t total() const {
    size_t n = 0;
    for (auto& [path, codes] : byPath_) n += codes.size();
    return n;
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::vector<std::error_code>> byPath_;
  bool closed_ = false;
  int lateCallbacks_ = 0;
};

CompressionTask imageTask(image::Image picture, imagecompressor::CompressionSettings settings,
                          imagecompressor::ImageFormat format) {
  CompressionTask task;
  task.imageTask = ImageCompressionTask{std::move(picture), settings, format};
  return task;
}

CompressionTask pdfTask(const std::string& source) {
  CompressionTask task;
  task.pdfTask = PdfCompressionTask{{50}, source};
  return task;
}

TEST(CompressionService, ExactlyOneCallbackPerTaskOnEveryPath) {
  TempDir dir;
  const auto rgb = testsupport::photoLike(64, 48, 3);
  const auto rgba = testsupport::photoLike(64, 48, 4);
  using namespace imagecompressor;
  struct Case {
    // Serves as output file name and trace label. It must be unique, because results are keyed by
    // path and their number is compared with the number of cases.
    std::string name;
    CompressionTask task;
    std::error_code expected;
  } cases[] = {
      {"ok.jpg", imageTask(rgb, {60, boost::none, Lossy}, Jpeg), make_error_code(Success)},
      {"ok.webp", imageTask(rgba, {boost::none, boost::none, Lossless}, Webp), make_error_code(Success)},
      // The JPEG encoder refuses four channels: a code.
      {"refused.jpg", imageTask(rgba, {60, boost::none, Lossy}, Jpeg), make_error_code(UnexpectedError)},
      // The compressor throws (lossless JPEG, quality above 100): still one callback.
      {"lossless.jpg", imageTask(rgb, {boost::none, boost::none, Lossless}, Jpeg), make_error_code(UnexpectedError)},
      {"quality101.jpg", imageTask(rgb, {101, boost::none, Lossy}, Jpeg), make_error_code(UnexpectedError)},
      {"both.png", [&] {
         // With both tasks set, the image is expected to win. The PDF source is never created, so
         // trying it would give an error like the missing.pdf case below.
         auto task = imageTask(rgb, {boost::none, boost::none, Lossless}, Png);
         task.pdfTask = PdfCompressionTask{{50}, dir / "ignored.pdf"};
         return task;
       }(),
       make_error_code(Success)},
      {"missing.pdf", pdfTask(dir / "does-not-exist.pdf"),
       pdfcompressor::make_error_code(pdfcompressor::CantCreateCopyingContext)},
  };
  auto service = compressor::ApplicationContext::create();
  Results results;
  // Only the task is moved out; name and expected are still needed by the checking loop.
  for (auto& c : cases) service->compress(std::move(c.task), dir / c.name, results.callback());
  // Wait before dispose, which may drop queued jobs. A doubled callback could end the wait early,
  // with 7 calls for 6 paths, and the size check below would then fail.
  ASSERT_TRUE(results.waitFor(std::size(cases)));
  service->dispose();
  const auto got = results.snapshot();
  ASSERT_EQ(got.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(got.at(dir / c.name).size(), 1u);
    EXPECT_EQ(got.at(dir / c.name)[0], c.expected) << got.at(dir / c.name)[0].message();
    // An error code converts to true when it is nonzero, so the output must exist on success and
    // must be absent after a failure.
    EXPECT_EQ(boost::filesystem::exists(dir / c.name), !c.expected);
  }
}

TEST(CompressionService, DisposeWhileJobsAreQueuedAndRunning) {
  TempDir dir;
  const auto picture = testsupport::photoLike(400, 300, 3);
  auto service = compressor::ApplicationContext::create();
  Results results;
  constexpr int kTasks = 24;
  for (int i = 0; i < kTasks; ++i)
    service->compress(imageTask(picture, {80, boost::none, imagecompressor::Lossy}, imagecompressor::Webp),
                      dir / (std::to_string(i) + ".webp"), results.callback());
  // There is no wait first, so jobs may be finished, running or still queued here.
  service->dispose();
  // Closed only once dispose has returned: from here on any callback counts as late, including one
  // for after.jpg.
  results.close();
  // Work handed in after dispose is accepted and never runs.
  service->compress(imageTask(picture, {80, boost::none, imagecompressor::Lossy}, imagecompressor::Jpeg),
                    dir / "after.jpg", results.callback());
  service.reset();
  EXPECT_EQ(results.lateCallbacks(), 0);
  const auto got = results.snapshot();
  // Dropped jobs leave no entry, so fewer than 24 paths is fine; those that did report must have
  // done so once.
  EXPECT_LE(got.size(), static_cast<size_t>(kTasks));
  for (const auto& [path, codes] : got) EXPECT_EQ(codes.size(), 1u) << path;
  EXPECT_FALSE(boost::filesystem::exists(dir / "after.jpg"));
}

TEST(CompressionService, ReleasedWithoutDisposeWhileWorking) {
  TempDir dir;
  const auto picture = testsupport::photoLike(400, 300, 3);
  Results results;
  {
    auto service = compressor::ApplicationContext::create();
    for (int i = 0; i < 8; ++i)
      service->compress(imageTask(picture, {80, boost::none, imagecompressor::Lossy}, imagecompressor::Webp),
                        dir / (std::to_string(i) + ".webp"), results.callback());
    // One callback out of eight proves that work has begun, while others may still be pending when
    // the scope ends and releases the service.
    ASSERT_TRUE(results.waitFor(1));
  }
  results.close();
  EXPECT_EQ(results.lateCallbacks(), 0);
  for (const auto& [path, codes] : results.snapshot()) EXPECT_EQ(codes.size(), 1u) << path;
}

TEST(CompressionService, AsyncContextGoesWithTheService) {
  TempDir dir;
  auto service = compressor::ApplicationContext::create();
  Results results;
  // A weak pointer does not keep the context alive. It expires only when the last shared owner is
  // gone, so the final check fails if a job still holds the context after reset.
  auto context = service->asyncContextWeakPtr();
  EXPECT_FALSE(context.expired());
  service->compress(pdfTask(dir / "missing.pdf"), dir / "x.pdf", results.callback());
  service->dispose();
  service.reset();
  EXPECT_TRUE(context.expired());
}

TEST(CompressionService, EmptyTaskIsLoggedAndGetsNoCallback) {
  TempDir dir;
  // Logging starts before the service and is shut down before the file is read back.
  Log2::init(dir.path.string(), "service", log::info);
  auto service = compressor::ApplicationContext::create();
  Results results;
  service->compress(CompressionTask{}, dir / "empty.jpg", results.callback());
  // The strand runs jobs in order: once the next one has called back, the empty one is done.
  service->compress(pdfTask(dir / "missing.pdf"), dir / "next.pdf", results.callback());
  ASSERT_TRUE(results.waitFor(1));
  service->dispose();
  Log2::shutdown();
  const auto got = results.snapshot();
  // Also guards the wait above, which a callback from the empty task would have satisfied.
  EXPECT_EQ(got.count(dir / "empty.jpg"), 0u);
  EXPECT_EQ(got.count(dir / "next.pdf"), 1u);
  const auto bytes = testsupport::readFile(Log2::logFile("service").string());
  const std::string log(bytes.begin(), bytes.end());
  EXPECT_NE(log.find("[AsyncContext] exception: "), std::string::npos) << log;
  EXPECT_NE(log.find("ApplicationContextImpl::compress: invalid task"), std::string::npos) << log;
}

}  // namespace
