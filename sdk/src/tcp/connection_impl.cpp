// The shared state of a TCP connection: admission and completion hooks, deadlines, cancel, close.
#include "velmora/tcp/connection_impl.h"

#include <boost/asio/error.hpp>
#include <boost/exception/diagnostic_information.hpp>

namespace velmora::tcp {

namespace {

using clock_type = std::chrono::steady_clock;
using boost::system::error_code;

// Stops the outstanding wait of a direction's timer; true when it stopped one that had not ended.
bool safe_cancel(connection::impl& self, connection::impl::op_state& state) {
  // A count above zero means the wait was still queued and its handler will now receive
  // operation_aborted. Zero means that there was no wait, or that its handler is already on its
  // way. An exception from cancel is logged and counts as "nothing stopped".
  try {
    return state.timer.cancel() > 0;
  } catch (...) {
    self.logger.write(log::warning, "can't perform cancel, ", boost::current_exception_diagnostic_information(true));
    return false;
  }
}

std::string describe(const char* pattern, const error_code& ec) { return aux::format_safe(pattern, ec, ec.message()); }

}  // namespace

connection::impl::~impl() {
  // close() takes no lock of its own, so the mutex is taken around it.
  std::lock_guard lock(mutex);
  close();
}

// A pending direction keeps the deadline it started with; the new one reaches the idle direction
// and takes effect when arm() runs for its next operation. With both directions pending there is
// nothing to change, so the call is logged and dropped.
void connection::impl::expires_at(clock_type::time_point deadline) {
  if (read_state.is_pending() && write_state.is_pending()) {
    logger.write(log::error, "can't set expiry time when both read and write operations are active");
    return;
  }
  for (op_state* state : {&read_state, &write_state}) {
    if (state->is_pending()) continue;
    safe_cancel(*this, *state);
    state->timer.expires_at(deadline);
  }
}

void connection::impl::expires_after(std::chrono::nanoseconds delay) {
  const auto now = clock_type::now();
  // Comparing with the room left keeps now + delay from overflowing. A delay of
  // nanoseconds::max(), for example, exceeds that room once the clock is past zero and is clamped
  // to time_point::max().
  const auto room = clock_type::time_point::max() - now;
  if (delay > std::chrono::duration_cast<std::chrono::nanoseconds>(room)) {
    expires_at(clock_type::time_point::max());
  } else {
    expires_at(now + std::chrono::duration_cast<clock_type::duration>(delay));
  }
}

// The pending bits stay set here; the completion hooks clear them when the aborted operations
// report back.
void connection::impl::cancel() {
  safe_cancel(*this, read_state);
  safe_cancel(*this, write_state);
  if (socket.is_open()) {
    error_code ignored;
    socket.cancel(ignored);
  } else {
    logger.write(log::warning,
                 describe("can't perform clean cancel, ec = %1%, %2%", boost::asio::error::bad_descriptor));
  }
}

// The lock must be owned on entry. The wait releases it, so that completion hooks can take the
// mutex, clear the pending bits and notify, and it is owned again on return. Whatever the caller
// checked beforehand may have changed by then.
void connection::impl::cancel_and_wait(std::unique_lock<std::mutex>& lock) {
  cancel();
  state_changed.wait(lock, [this] { return is_idle(); });
}

void connection::impl::close() {
  safe_cancel(*this, read_state);
  safe_cancel(*this, write_state);
  // A repeated close ends here without a warning.
  if (!socket.is_open()) return;
  error_code ec;
  socket.close(ec);
  if (ec) logger.write(log::warning, describe("can't perform clean close, ec = %1%, %2%", ec));
}

// --- admission ---------------------------------------------------------------------------------

bool connection::impl::refused(std::unique_lock<std::mutex>& lock, error_code& ec) {
  // An error already in ec passes through unchanged, so the first cause is the one reported.
  // Callers test the pending bits after this check, because those bits are guarded by the mutex.
  if (ec) return true;
  if (!lock.owns_lock()) {
    ec = error::lock_required;
    return true;
  }
  return false;
}

void connection::impl::arm(op_state& state) {
  if (!state.has_deadline()) return;
  // The handler holds the connection weakly, so a waiting timer does not prolong its life, and
  // carries the current tick to recognise its own operation later. The tracked executor counts as
  // outstanding work, which keeps the context running until the wait ends.
  state.timer.async_wait(timeout_handler{state, weak_from_this(), state.tick(),
                                         boost::asio::prefer(socket.get_executor(),
                                                             boost::asio::execution::outstanding_work.tracked)});
}

void connection::impl::before_transfer_initiated(std::unique_lock<std::mutex>& lock, error_code& ec,
                                                 op_state& state) {
  if (!refused(lock, ec) && state.is_pending()) ec = error::operation_pending;
  if (ec) {
    logger.write(log::error, describe("before_transfer_initiated completed with ec = %1%, %2%", ec));
    return;
  }
  // The direction is now taken until the completion hook clears the bit. A second transfer in it
  // gets operation_pending, while the opposite direction stays free.
  state.word |= op_state::pending;
  arm(state);
  state_changed.notify_one();
}

void connection::impl::before_connect_initiated(std::unique_lock<std::mutex>& lock, error_code& ec) {
  if (!refused(lock, ec) && !is_idle()) ec = error::operation_pending;
  if (ec) {
    logger.write(log::error, describe("before_connect_initiated completed with ec = %1%, %2%", ec));
    return;
  }
  // A connect occupies both directions, so no transfer is admitted beside it. The deadline comes
  // from the write direction alone, and before_connect_handler_invoked settles that same one.
  read_state.word |= op_state::pending;
  write_state.word |= op_state::pending;
  arm(write_state);
  state_changed.notify_one();
}

void connection::impl::before_shutdown_initiated(std::unique_lock<std::mutex>& lock, error_code& ec, bool force) {
  if (!refused(lock, ec)) {
    if (shutting_down) {
      ec = error::shutdown_in_progress;
    } else if (!is_idle()) {
      if (force) {
        cancel_and_wait(lock);
        // The mutex was released during the wait, so another thread may have started a shutdown
        // meanwhile; the flag has to be tested again.
        if (shutting_down) ec = error::shutdown_in_progress;
      } else {
        ec = error::operation_pending;
      }
    }
    // This test comes last because the socket may also have been closed during the wait above.
    if (!ec && !socket.is_open()) ec = error::already_closed;
  }
  if (ec) {
    logger.write(log::error, describe("before_shutdown_initiated completed with ec = %1%, %2%", ec));
    return;
  }
  read_state.word |= op_state::pending;
  write_state.word |= op_state::pending;
  // While this is set, the transfer and connect completion hooks leave the pending bits alone, so
  // both directions stay taken until before_shutdown_handler_invoked releases them.
  shutting_down = true;
  arm(write_state);
  state_changed.notify_one();
}

// --- completion --------------------------------------------------------------------------------

bool connection::impl::settle_deadline(std::unique_lock<std::mutex>& lock, error_code& ec, op_state& state) {
  // Without the lock the state must not be touched; false tells the calling hook to stop as well.
  if (!lock.owns_lock()) return false;
  if (state.has_deadline()) {
    // Moving the tick on makes a timer handler that is still queued stale: armed with 7, it finds
    // 8 and leaves the socket alone. If no wait was stopped and the timeout bit is set, the
    // handler has already run for this operation, so the result in ec is replaced by timeout. The
    // bit is then cleared for the next operation.
    state.word += op_state::tick_step;
    if (!safe_cancel(*this, state) && state.timed_out()) {
      ec = error::timeout;
      state.word &= ~op_state::timeout;
    }
  }
  return true;
}

void connection::impl::before_transfer_handler_invoked(std::unique_lock<std::mutex>& lock, error_code& ec,
                                                       op_state& state) {
  if (!settle_deadline(lock, ec, state)) return;
  if (shutting_down) return;
  state.word &= ~op_state::pending;
  state_changed.notify_one();
}

void connection::impl::before_connect_handler_invoked(std::unique_lock<std::mutex>& lock, error_code& ec) {
  if (!settle_deadline(lock, ec, write_state)) return;
  if (shutting_down) return;
  read_state.word &= ~op_state::pending;
  write_state.word &= ~op_state::pending;
  state_changed.notify_one();
}

void connection::impl::before_shutdown_handler_invoked(std::unique_lock<std::mutex>& lock, error_code& ec) {
  if (!settle_deadline(lock, ec, write_state)) return;
  read_state.word &= ~op_state::pending;
  write_state.word &= ~op_state::pending;
  shutting_down = false;
  state_changed.notify_one();
}

// --- time-out ----------------------------------------------------------------------------------

void connection::impl::timeout_handler::operator()(error_code ec) {
  if (ec == boost::asio::error::operation_aborted) return;
  // The process-wide logger is used because the owner is not locked yet and may be gone.
  if (ec) glogger().write(log::fatal, describe("unexpected in timeout_handler ec = %1%, %2%", ec));
  // The state belongs to the connection, so it may be touched only while this pointer keeps the
  // connection alive.
  auto owner = self.lock();
  if (!owner) return;
  std::lock_guard lock(owner->mutex);
  owner->logger.write(log::info, aux::format_safe("timeout handler: tick = %1%, expected = %2%, pending = %3%, timeout = %4%",
                                                  state.tick(), expected, state.is_pending(), state.timed_out()));
  // A smaller expected tick belongs to an operation that has already settled; cancelling for it
  // would hit a later one.
  if (expected >= state.tick() && state.is_pending()) {
    if (owner->socket.is_open()) {
      error_code ignored;
      // This cancels the whole socket, so operations of the other direction are aborted too. Only
      // the direction whose timer fired gets the timeout bit, so the other one reports the plain
      // abort.
      owner->socket.cancel(ignored);
    } else {
      owner->logger.write(log::warning,
                          describe("can't cancel asynchronous io ec = %1%, %2%", boost::asio::error::bad_descriptor));
    }
    state.word |= op_state::timeout;
  }
}

}  // namespace velmora::tcp
