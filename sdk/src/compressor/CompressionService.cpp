// The compression service: requests go through the asynchronous context's strand to a pool of two
// workers; each result goes back through the context to the caller's callback.
#include "velmora/compressor/CompressionService.h"

#include "velmora/async/AsyncContext.h"
#include "velmora/async/thread_pool.h"
#include "velmora/core/Log2.h"
#include "velmora/core/MakeSharedHelper.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception_ptr.hpp>

#include <mutex>
#include <stdexcept>

namespace velmora::compressor {
namespace {

// The pointer offers no text of its own, so the exception is rethrown and described while its
// handler is active. catch (...) also covers types not derived from std::exception. A null pointer
// is logged as "<empty>".
void logAsyncException(const boost::exception_ptr& exception) {
  std::string text = "<empty>";
  if (exception) {
    try {
      boost::rethrow_exception(exception);
    } catch (...) {
      text = boost::current_exception_diagnostic_information(true);
    }
  }
  Log2::write_impl(log::error, "AsyncContext", "exception: " + text);
}

class ApplicationContextImpl : public ApplicationContext,
                               public std::enable_shared_from_this<ApplicationContextImpl> {
 public:
  void dispose() override {
    // Nothing may run on the workers or the strand once the compressors go: stop both first.
    asyncContext_->dispose();
    pool_.dispose();
    // The getters below take the same mutex, so a reset cannot overlap a copy. Afterwards they
    // return null, and a weak pointer made from that never locks.
    std::lock_guard lock(mutex_);
    pdfCompressor_.reset();
    imageCompressor_.reset();
  }

  void compress(CompressionTask task, std::string outputPath, CompressionCallback callback) override {
    // The queued closure holds weak references, so a waiting request does not prolong the life of
    // the service or the context. shared_from_this() needs an owning shared_ptr, which create()
    // provides.
    std::weak_ptr<ApplicationContextImpl> weakSelf = shared_from_this();
    std::weak_ptr<AsyncContext> weakContext = asyncContext_;
    asyncContext_->runAsync([weakSelf, task = std::move(task), outputPath = std::move(outputPath), weakContext,
                             callback = std::move(callback)]() mutable {
      // Holds the service alive until the job is posted. If the service is already gone, the
      // request ends here without a callback.
      auto self = weakSelf.lock();
      if (!self) return;
      CompressionCallback binder = AsyncContextBinder<CompressionCallback>(weakContext, std::move(callback));
      // An image task wins if both are set. The helpers just queue a job on the pool, so the
      // encoding does not occupy the strand.
      if (task.imageTask) {
        self->compressImage(std::move(*task.imageTask), std::move(outputPath), std::move(binder));
      } else if (task.pdfTask) {
        self->compressPdf(std::move(*task.pdfTask), std::move(outputPath), std::move(binder));
      } else {
        throw std::runtime_error("ApplicationContextImpl::compress: invalid task");
      }
    });
  }

  std::weak_ptr<AsyncContext> asyncContextWeakPtr() override { return asyncContext_; }

 protected:
  ApplicationContextImpl()
      : pool_(2),
        asyncContext_(std::make_shared<AsyncContext>(&logAsyncException)),
        imageCompressor_(imagecompressor::ApplicationContext::create()),
        pdfCompressor_(pdfcompressor::ApplicationContext::create()) {}

 private:
  // Returns a copy taken under the lock, so the mutex is not held while a compressor works.
  std::shared_ptr<imagecompressor::ApplicationContext> imageCompressor() {
    std::lock_guard lock(mutex_);
    return imageCompressor_;
  }
  std::shared_ptr<pdfcompressor::ApplicationContext> pdfCompressor() {
    std::lock_guard lock(mutex_);
    return pdfCompressor_;
  }

  // Every job that starts produces exactly one result: an exception of a compressor becomes
  // UnexpectedError of that compressor's category.
  template <typename Work>
  static void runJob(const char* channel, std::error_code unexpected, std::string outputPath,
                     const CompressionCallback& binder, Work&& work) {
    std::pair<std::error_code, std::string> result{unexpected, outputPath};
    try {
      result = work();
    } catch (...) {
      Log2::write_impl(log::error, channel,
                       "compress: unexpected exception: " + boost::current_exception_diagnostic_information(true));
      // outputPath is this function's own copy, so it is still intact here whatever work() did
      // with the caller's string.
      result = {unexpected, std::move(outputPath)};
    }
    // Called outside the try block: an exception thrown by the callback is not caught here and
    // cannot lead to a second result.
    binder(result.first, std::move(result.second));
  }

  // Worker jobs hold only a weak reference to the compressor, never to the service: the service is
  // then never destroyed on one of its own worker threads.
  void compressImage(ImageCompressionTask task, std::string outputPath, CompressionCallback binder) {
    std::weak_ptr<imagecompressor::ApplicationContext> weakCompressor = imageCompressor();
    pool_.post([weakCompressor, task = std::move(task), outputPath = std::move(outputPath),
                binder = std::move(binder)]() mutable {
      // The lock keeps the compressor alive for the whole job, even if the service drops its
      // reference meanwhile. A job that starts after the compressor is gone returns without a
      // result.
      auto compressor = weakCompressor.lock();
      if (!compressor) return;
      runJob("ImageCompressor", imagecompressor::make_error_code(imagecompressor::UnexpectedError), outputPath,
             binder, [&] {
               // The image is moved out of the closure to avoid a copy, so the closure must be
               // mutable and can serve one run.
               return compressor->compress(std::move(task.image), task.settings, task.format, outputPath);
             });
    });
  }

  void compressPdf(PdfCompressionTask task, std::string outputPath, CompressionCallback binder) {
    std::weak_ptr<pdfcompressor::ApplicationContext> weakCompressor = pdfCompressor();
    pool_.post([weakCompressor, task = std::move(task), outputPath = std::move(outputPath),
                binder = std::move(binder)]() mutable {
      auto compressor = weakCompressor.lock();
      if (!compressor) return;
      runJob("PdfCompressor", pdfcompressor::make_error_code(pdfcompressor::UnexpectedError), outputPath, binder,
             [&] { return compressor->compress(task.settings, task.sourcePath, outputPath); });
    });
  }

  // Members are destroyed in reverse order: without dispose(), the compressor pointers go before
  // the pool, and a job not yet started finds its weak pointer expired.
  thread_pool pool_;
  std::shared_ptr<AsyncContext> asyncContext_;
  std::mutex mutex_;
  std::shared_ptr<imagecompressor::ApplicationContext> imageCompressor_;
  std::shared_ptr<pdfcompressor::ApplicationContext> pdfCompressor_;
};

}  // namespace

// The implementation's constructor is protected, so std::make_shared cannot call it directly; the
// helper type makes it reachable.
std::shared_ptr<ApplicationContext> ApplicationContext::create() {
  return std::make_shared<MakeSharedHelper<ApplicationContextImpl>>();
}

}  // namespace velmora::compressor
