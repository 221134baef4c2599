// The asynchronous context: a two-thread Boost.Asio pool behind a capturing strand, its shutdown on
// a thread of its own, and the extension seam.
#include "velmora/async/AsyncContext.h"

#include "velmora/async/AsyncContextStrand.h"
#include "velmora/async/ExceptionCapturingExecutor.h"
#include "velmora/core/logger.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

#include <boost/throw_exception.hpp>

#include <future>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <thread>

namespace velmora {

namespace {

std::mutex& factoryMutex() {
  static std::mutex mutex;
  return mutex;
}

AsyncContext::ExtensionFactory& extensionFactory() {
  static AsyncContext::ExtensionFactory factory;
  return factory;
}

}  // namespace

struct AsyncContext::Impl {
  Impl(AsyncContext* owner, ExceptionHandler h)
      : handler(std::move(h)), executor(makeStrand()), logger("async", "AsyncContext", owner) {}

  boost::asio::any_io_executor makeStrand() {
    auto capture = std::make_shared<detail::OnExceptionHandlerImpl<ExceptionHandler>>(handler);
    return boost::asio::make_strand(ExceptionCapturingExecutor(pool.get_executor(), std::move(capture)));
  }

  mutable std::shared_mutex mutex;
  boost::asio::thread_pool pool{2};
  ExceptionHandler handler;
  boost::asio::any_io_executor executor;
  std::unique_ptr<AsyncContextExtension> extension;
  bool disposed = false;
  logger_t<true> logger;
};

namespace detail {
struct AsyncContextAccess {
  static boost::asio::any_io_executor strand(AsyncContext& context) { return context.impl_->makeStrand(); }
  static boost::asio::any_io_executor working(const AsyncContext& context) {
    std::shared_lock lock(context.impl_->mutex, std::try_to_lock);
    if (!lock.owns_lock()) deadlock("getWorkingService", __LINE__);
    return context.impl_->executor;
  }
  [[noreturn]] static void deadlock(const char* accessor, int line) {
    boost::throw_exception(std::runtime_error("AsyncContext: deadlock detected"),
                           boost::source_location("sdk/src/AsyncContext", line, accessor));
  }
};
}  // namespace detail

boost::asio::any_io_executor makeAsyncContextStrand(AsyncContext& context) {
  return detail::AsyncContextAccess::strand(context);
}

boost::asio::any_io_executor asyncContextWorkingStrand(const AsyncContext& context) {
  return detail::AsyncContextAccess::working(context);
}

AsyncContext::AsyncContext(ExceptionHandler handler) : impl_(std::make_unique<Impl>(this, std::move(handler))) {
  ExtensionFactory factory;
  {
    std::lock_guard lock(factoryMutex());
    factory = extensionFactory();
  }
  if (factory) impl_->extension = factory(*this);
}

// The pool (a member of impl_) is stopped and joined here if dispose() never ran: functions not yet
// started are destroyed without running.
AsyncContext::~AsyncContext() {
  // The last reference can go on one of the pool's own threads without the owner meaning it (a
  // static runAsync's temporary lock, a function that captured the context). A pool cannot join the
  // thread it runs on, so another thread takes it down once this one has left the function.
  if (impl_->pool.get_executor().running_in_this_thread())
    std::thread([impl = std::move(impl_)]() mutable { impl.reset(); }).detach();
}

void AsyncContext::post(detail::unique_task task) const {
  std::shared_lock lock(impl_->mutex, std::try_to_lock);
  if (!lock.owns_lock()) {
    impl_->logger.write(log::error, "can't lock AsyncContext");
    return;
  }
  boost::asio::any_io_executor executor = impl_->executor;
  boost::asio::post(executor, std::move(task));
}

void AsyncContext::dispose() {
  // The shutdown runs on a thread of its own; when none can be started, std::system_error leaves
  // the context running and untouched. get() waits for the shutdown to finish.
  std::async(std::launch::async, [impl = impl_.get()] {
    std::unique_lock lock(impl->mutex);
    impl->extension.reset();
    impl->pool.join();
    impl->disposed = true;
  }).get();
}

bool AsyncContext::disposed() const {
  std::shared_lock lock(impl_->mutex, std::try_to_lock);
  if (!lock.owns_lock()) return false;
  return impl_->disposed;
}

void AsyncContext::setExtensionFactory(ExtensionFactory factory) {
  std::lock_guard lock(factoryMutex());
  extensionFactory() = std::move(factory);
}

bool AsyncContext::withExtension(const std::function<void(AsyncContextExtension&)>& f) const {
  std::shared_lock lock(impl_->mutex, std::try_to_lock);
  if (!lock.owns_lock() || !impl_->extension) return false;
  f(*impl_->extension);
  return true;
}

AsyncContextExtension* AsyncContext::extension(const char* accessor) const {
  std::shared_lock lock(impl_->mutex, std::try_to_lock);
  if (!lock.owns_lock()) detail::AsyncContextAccess::deadlock(accessor, __LINE__);
  return impl_->extension.get();
}

}  // namespace velmora
