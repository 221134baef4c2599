// The concurrent operation's counting, failure slots and cancellation, and the UTF-8 locale.
#include "velmora/async/concurrent_op.h"

#include "velmora/core/format.h"

#include <boost/asio/error.hpp>
#include <boost/locale/generator.hpp>

#include <algorithm>

namespace velmora {

// Tracks the shared outcome of several steps running at once. acquire() and release() count open
// steps, store() files failures into a caller-owned array from first to last, and last_ec() reads
// back the latest one filed. That array must outlive the object. cancel() fires the object's own
// stop source and changes how later failures are recorded.
concurrent_op_impl::concurrent_op_impl(::velmora::stop_token parent, boost::system::error_code* first,
                                       boost::system::error_code* last)
    : parent_(std::move(parent)), first_(first), last_(last), logger_("async", "concurrent", this) {
  logger_.write(log::trace, "new");
}

concurrent_op_impl::~concurrent_op_impl() {
  if (const auto steps = steps_.load(); steps != 0)
    logger_.write(log::error, aux::format_safe("%1% steps unreleased", steps));
  else
    logger_.write(log::trace, "completed");
}

void concurrent_op_impl::acquire() { ++steps_; }

// True for just the one caller that drops the count to zero.
bool concurrent_op_impl::release() { return --steps_ == 0; }

bool concurrent_op_impl::cancelled() const { return cancelled_; }

void concurrent_op_impl::cancel() {
  logger_.write(log::trace, "cancel");
  bool expected = false;
  if (!cancelled_.compare_exchange_strong(expected, true)) return;
  // With a completion the request returns at once; the form without one waits for the callbacks
  // and would block forever if called from inside one.
  source_.request_stop([](unsigned long) {}, std::chrono::steady_clock::now());
}

boost::system::error_code concurrent_op_impl::store(boost::system::error_code ec) {
  static const boost::system::error_code e_cancelled = boost::asio::error::operation_aborted;
  if (!ec.failed()) return {};
  logger_.write(log::info, aux::format_safe("got ec = %1%, %2%", ec, ec.message()));
  if (cancelled_) ec = e_cancelled;
  // An abort counts only as the first failure, so the aborts that follow a real error do not bury
  // it.
  if (next_.load() != 0 && ec == e_cancelled) return {};
  const std::size_t slot = next_.fetch_add(1);
  // Failures beyond the array are still returned but not kept: with two slots, a third gets index
  // 2 and is not written.
  if (slot < static_cast<std::size_t>(last_ - first_)) first_[slot] = ec;
  return ec;
}

boost::system::error_code concurrent_op_impl::last_ec() const {
  // next_ can run past the array, so it is clamped: 3 failures in 2 slots start the scan at slot
  // 1.
  const std::size_t claimed = std::min(next_.load(), static_cast<std::size_t>(last_ - first_));
  for (std::size_t i = claimed; i > 0; --i)
    if (first_[i - 1].failed()) return first_[i - 1];
  return {};
}

::velmora::stop_token concurrent_op_impl::stop_token() const { return source_.get_token(); }

const std::locale& classic_utf8() {
  static const std::locale locale = boost::locale::generator().generate(std::locale::classic(), "en-us.utf8");
  return locale;
}

}  // namespace velmora
