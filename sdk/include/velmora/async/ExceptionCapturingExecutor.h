// ExceptionCapturingExecutor: an executor adaptor that runs every function inside a catch-all, so a
// throwing task never takes a worker thread (or a strand's queue) down with it. The exception is
// logged on channel "async" and handed to the owner's handler, then the thread goes on.
//
// It forwards query/require/prefer to the wrapped executor and keeps itself around the result, so
// it survives what Boost.Asio does to executors (post requires blocking.never, work tracking
// prefers outstanding_work.tracked) and can sit under a strand or inside any_io_executor.
#pragma once

#include "velmora/core/logger.h"

#include <boost/asio/execution.hpp>
#include <boost/asio/prefer.hpp>
#include <boost/asio/query.hpp>
#include <boost/asio/require.hpp>
#include <boost/exception_ptr.hpp>

#include <memory>
#include <type_traits>
#include <utility>

namespace velmora {

namespace detail {

// Receives every exception that escapes a function run through the adaptor. Called on the thread
// that caught it, possibly on several threads at once: implementations must be thread-safe and
// must not throw.
class OnExceptionHandler {
 public:
  virtual ~OnExceptionHandler() = default;
  virtual void operator()(boost::exception_ptr exception) noexcept = 0;
};

template <typename F>
class OnExceptionHandlerImpl final : public OnExceptionHandler {
 public:
  explicit OnExceptionHandlerImpl(F function) : function_(std::move(function)) {}
  void operator()(boost::exception_ptr exception) noexcept override {
    boost::exception_ptr copy = exception;
    function_(copy);
  }

 private:
  F function_;
};

// The process-wide logger of the adaptor: channel "async", class "ExceptionCapturingExecutor".
logger_t<true>& getExceptionCapturingExecutorLogger();

// Logs the exception in flight and hands it to the handler. Call only inside a catch block.
void reportCapturedException(const std::shared_ptr<OnExceptionHandler>& handler) noexcept;

// What actually reaches the inner executor: the function and the handler, moved together.
template <typename F>
class CatchExceptionWrapper {
 public:
  // By value: a function given as an lvalue (the function view a type-erased executor hands on)
  // is copied, one given as an rvalue is moved.
  CatchExceptionWrapper(F function, std::shared_ptr<OnExceptionHandler> handler)
      : function_(std::move(function)), handler_(std::move(handler)) {}
  CatchExceptionWrapper(CatchExceptionWrapper&&) = default;
  CatchExceptionWrapper& operator=(CatchExceptionWrapper&&) = default;
  CatchExceptionWrapper(const CatchExceptionWrapper&) = delete;
  CatchExceptionWrapper& operator=(const CatchExceptionWrapper&) = delete;

  void operator()() noexcept {
    // A type-erased function that was already consumed has nothing left to run.
    if constexpr (std::is_constructible_v<bool, F&>) {
      if (!static_cast<bool>(function_)) return;
    }
    try {
      function_();
    } catch (...) {
      reportCapturedException(handler_);
    }
  }

 private:
  F function_;
  std::shared_ptr<OnExceptionHandler> handler_;
};

}  // namespace detail

template <typename Executor>
class ExceptionCapturingExecutor {
 public:
  using inner_executor_type = Executor;

  // An empty handler makes an executor that only logs.
  explicit ExceptionCapturingExecutor(Executor inner, std::shared_ptr<detail::OnExceptionHandler> handler = {})
      : inner_(std::move(inner)), handler_(std::move(handler)) {}

  ExceptionCapturingExecutor(const ExceptionCapturingExecutor&) noexcept = default;
  ExceptionCapturingExecutor(ExceptionCapturingExecutor&&) noexcept = default;
  ExceptionCapturingExecutor& operator=(const ExceptionCapturingExecutor&) noexcept = default;
  ExceptionCapturingExecutor& operator=(ExceptionCapturingExecutor&&) noexcept = default;

  const Executor& inner_executor() const noexcept { return inner_; }
  const std::shared_ptr<detail::OnExceptionHandler>& handler() const noexcept { return handler_; }

  template <typename Function>
  void execute(Function&& f) const {
    inner_.execute(
        detail::CatchExceptionWrapper<std::decay_t<Function>>(std::forward<Function>(f), handler_));
  }

  template <typename Property>
  auto query(const Property& property) const
      noexcept(boost::asio::is_nothrow_query<const Executor&, Property>::value)
          -> std::enable_if_t<boost::asio::can_query<const Executor&, Property>::value,
                              typename boost::asio::query_result<const Executor&, Property>::type> {
    return boost::asio::query(inner_, property);
  }

  template <typename Property>
  auto require(const Property& property) const
      -> std::enable_if_t<boost::asio::can_require<const Executor&, Property>::value,
                          ExceptionCapturingExecutor<std::decay_t<
                              typename boost::asio::require_result<const Executor&, Property>::type>>> {
    using Result = std::decay_t<typename boost::asio::require_result<const Executor&, Property>::type>;
    return ExceptionCapturingExecutor<Result>(boost::asio::require(inner_, property), handler_);
  }

  template <typename Property>
  auto prefer(const Property& property) const
      -> std::enable_if_t<boost::asio::can_prefer<const Executor&, Property>::value,
                          ExceptionCapturingExecutor<std::decay_t<
                              typename boost::asio::prefer_result<const Executor&, Property>::type>>> {
    using Result = std::decay_t<typename boost::asio::prefer_result<const Executor&, Property>::type>;
    return ExceptionCapturingExecutor<Result>(boost::asio::prefer(inner_, property), handler_);
  }

  // The handler is not compared: two adaptors over the same executor schedule the same way.
  friend bool operator==(const ExceptionCapturingExecutor& a, const ExceptionCapturingExecutor& b) noexcept {
    return a.inner_ == b.inner_;
  }
  friend bool operator!=(const ExceptionCapturingExecutor& a, const ExceptionCapturingExecutor& b) noexcept {
    return !(a.inner_ == b.inner_);
  }

 private:
  Executor inner_;
  std::shared_ptr<detail::OnExceptionHandler> handler_;
};

}  // namespace velmora
