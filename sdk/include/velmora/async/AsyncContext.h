// AsyncContext: a small private place to run work later, one function at a time, in the order it
// was handed in. Two pool threads behind a strand that captures exceptions; a shared mutex, only
// ever try-locked by the posting side, makes posting and shutting down safe against each other:
// while dispose() runs, work is refused with a log line instead of waiting for it.
//
// AsyncContextBinder turns a callback into one that re-posts itself to a context, or is dropped
// when the context is gone.
//
// The context can carry one extension object (the HTTP layer's context) made by a factory that the
// extending layer installs process-wide; the core library knows nothing of what it is. Without an
// installed factory the context has no extension.
//
// Never call dispose() from a function running on the context: it would wait for itself. When the
// last shared_ptr goes on one of the context's own threads, the pool is taken down by a thread of
// its own once that function has returned.
#pragma once

#include "velmora/async/detail/unique_task.h"
#include "velmora/async/std_inheritable_enable_shared_from_this.h"

#include <boost/exception_ptr.hpp>

#include <functional>
#include <memory>
#include <utility>

namespace velmora {

class AsyncContext;

// What a layer above the core attaches to every asynchronous context. Destroyed by dispose().
class AsyncContextExtension {
 public:
  virtual ~AsyncContextExtension() = default;
};

namespace detail {
struct AsyncContextAccess;
}

class AsyncContext : public std_inheritable_enable_shared_from_this<AsyncContext> {
 public:
  using ExceptionHandler = std::function<void(boost::exception_ptr)>;
  // Called by the constructor; may use makeAsyncContextStrand (AsyncContextStrand.h) on the context
  // but nothing that needs a shared_ptr to it, which does not exist yet.
  using ExtensionFactory = std::function<std::unique_ptr<AsyncContextExtension>(AsyncContext&)>;

  // The handler receives every exception that escapes a function run on the context; it must be
  // callable and must not throw.
  explicit AsyncContext(ExceptionHandler handler);
  AsyncContext(const AsyncContext&) = delete;
  AsyncContext& operator=(const AsyncContext&) = delete;
  virtual ~AsyncContext();

  // Runs f later on the context's strand. Refused (and logged) while a dispose() holds the
  // context; after dispose() f is kept without running and destroyed with the context.
  template <typename F>
  void runAsync(F&& f) const {
    post(detail::unique_task(std::forward<F>(f)));
  }

  // runAsync on the context behind `weakContext`, when it still exists, with f bound to the
  // arguments; dropped silently otherwise.
  template <typename F, typename... Args>
  static void runAsync(const std::weak_ptr<AsyncContext>& weakContext, const F& f, Args&&... args) {
    if (auto context = weakContext.lock()) context->runAsync(std::bind(f, std::forward<Args>(args)...));
  }

  // Shuts down: waits for everything already queued to run, then the threads end. Returns when done.
  void dispose();
  // False while a dispose() is in progress, true after it.
  bool disposed() const;

  // Installed once by the layer that extends every context; an empty factory removes it.
  static void setExtensionFactory(ExtensionFactory factory);
  // Runs f on the extension under the context's shared lock; false when there is no extension or a
  // dispose() holds the context.
  bool withExtension(const std::function<void(AsyncContextExtension&)>& f) const;
  // The extension, read under a non-waiting shared lock that is released on return; null when
  // there is none. Throws std::runtime_error "AsyncContext: deadlock detected" (located at
  // `accessor`) while a dispose() holds the context.
  AsyncContextExtension* extension(const char* accessor) const;

 private:
  void post(detail::unique_task task) const;

  friend struct detail::AsyncContextAccess;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

template <typename F>
class AsyncContextBinder {
 public:
  AsyncContextBinder(std::weak_ptr<AsyncContext> context, F f) : context_(std::move(context)), f_(std::move(f)) {}

  template <typename... Args>
  void operator()(Args&&... args) const {
    AsyncContext::runAsync(context_, f_, std::forward<Args>(args)...);
  }

 private:
  std::weak_ptr<AsyncContext> context_;
  F f_;
};

}  // namespace velmora
