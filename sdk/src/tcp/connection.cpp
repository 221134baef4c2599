// The connection handle: initiation (admission, posted refusals), job completion, the default
// read, write and shutdown steps, and the front operations.
#include "velmora/tcp/connection_impl.h"

#include <boost/asio/post.hpp>

#include <sys/socket.h>

namespace velmora::tcp {

using boost::system::error_code;

namespace {
// The pattern may use %1% for the error code and %2% for its message.
std::string describe(const char* pattern, const error_code& ec) { return aux::format_safe(pattern, ec, ec.message()); }
}  // namespace

// --- job completion ----------------------------------------------------------------------------

void connection::connect_job_base::complete(std::unique_lock<std::mutex>& lock, error_code& ec, int protocol) {
  // The hook runs first, under the lock, and takes ec by reference, so it can change the result
  // before the socket and the handler see it. A nested connect skips the hook.
  auto& state = *self();
  if (!nested_) state.before_connect_handler_invoked(lock, ec);
  // The socket is touched only under the mutex: a connect refused at admission (no lock, or another
  // operation pending) leaves it alone.
  if (ec && ec != error::operation_pending && lock.owns_lock()) state.close();
  // The mutex is released before the handler runs, because the handler may start another operation
  // on this connection and std::mutex cannot be locked twice by one thread.
  if (lock.owns_lock()) lock.unlock();
  complete_impl(ec, protocol);
  // A job owns itself from initiation to this point, so nothing may touch it after complete
  // returns.
  delete this;
}

// Keeps the order of the connect job: hook under the lock, unlock, handler, delete. Unlocking
// first also means that nothing the job frees is destroyed while its mutex is held.
void connection::read_job_base::complete(std::unique_lock<std::mutex>& lock, error_code& ec, std::size_t n) {
  self()->before_read_handler_invoked(lock, ec);
  if (lock.owns_lock()) lock.unlock();
  complete_impl(ec, n);
  delete this;
}

void connection::write_job_base::complete(std::unique_lock<std::mutex>& lock, error_code& ec, std::size_t n) {
  self()->before_write_handler_invoked(lock, ec);
  if (lock.owns_lock()) lock.unlock();
  complete_impl(ec, n);
  delete this;
}

void connection::shutdown_job_base::complete(std::unique_lock<std::mutex>& lock, error_code& ec) {
  self()->before_shutdown_handler_invoked(lock, ec);
  if (lock.owns_lock()) lock.unlock();
  complete_impl(ec);
  delete this;
}

// --- initiation ----------------------------------------------------------------------------------

namespace {
// Completes a refused job through the executor with a lock that owns nothing, so the completion
// hooks do nothing (the job was never marked).
template <typename Job, typename... Results>
void post_refusal(connection::impl& state, Job* job, error_code ec, Results... results) {
  // The unique_ptr frees the job if the executor is torn down without running the handler. When
  // the handler does run, release() gives the job up, since complete deletes it.
  std::unique_ptr<Job> owned(job);
  // Posted, not called directly: the initiating caller may still hold the mutex, and its handler
  // must not run inside the initiating call.
  boost::asio::post(state.get_executor(), [owned = std::move(owned), ec, results...]() mutable {
    std::unique_lock<std::mutex> none;
    owned.release()->complete(none, ec, results...);
  });
}
}  // namespace

// Admission is decided by the hook under the caller's lock. A refusal still reaches the handler,
// by way of the executor and with protocol 0; otherwise the job passes to initiate_connect_impl,
// which must see that it is completed exactly once.
void connection::initiate_connect(std::unique_lock<std::mutex>& lock, connect_job_base* job) {
  error_code ec;
  get_impl()->before_connect_initiated(lock, ec);
  if (ec) return post_refusal(*get_impl(), job, ec, 0);
  initiate_connect_impl(lock, job);
}

void connection::initiate_read(std::unique_lock<std::mutex>& lock, read_job_base* job) {
  error_code ec;
  get_impl()->before_read_initiated(lock, ec);
  if (ec) return post_refusal(*get_impl(), job, ec, std::size_t{0});
  initiate_read_impl(lock, job);
}

void connection::initiate_write(std::unique_lock<std::mutex>& lock, write_job_base* job) {
  error_code ec;
  get_impl()->before_write_initiated(lock, ec);
  if (ec) return post_refusal(*get_impl(), job, ec, std::size_t{0});
  initiate_write_impl(lock, job);
}

void connection::initiate_shutdown(std::unique_lock<std::mutex>& lock, shutdown_job_base* job) {
  error_code ec;
  // The hook is also told whether the shutdown is forced, as admission may depend on it.
  get_impl()->before_shutdown_initiated(lock, ec, job->force());
  if (ec) {
    if (ec == error::already_closed) ec = {};  // nothing left to shut down counts as done
    return post_refusal(*get_impl(), job, ec);
  }
  initiate_shutdown_impl(lock, job);
}

// --- default steps -------------------------------------------------------------------------------

void connection::initiate_read_impl(std::unique_lock<std::mutex>&, read_job_base* job) {
  // The caller holds the mutex while the read starts, and Asio does not run the handler inside
  // this call, so locking again in the handler cannot block on the caller's own lock. The read may
  // end with fewer bytes than the buffers hold.
  job->self()->socket.async_read_some(job->buffers(), [job](error_code ec, std::size_t n) {
    std::unique_lock lock(job->self()->mutex);
    job->complete(lock, ec, n);
  });
}

void connection::initiate_write_impl(std::unique_lock<std::mutex>&, write_job_base* job) {
  // May write only part of the buffers; n tells the handler how much went out.
  job->self()->socket.async_write_some(job->buffers(), [job](error_code ec, std::size_t n) {
    std::unique_lock lock(job->self()->mutex);
    job->complete(lock, ec, n);
  });
}

// Shuts down both directions with the system call and leaves the descriptor open; closing is a
// separate step.
void connection::initiate_shutdown_impl(std::unique_lock<std::mutex>&, shutdown_job_base* job) {
  auto state = job->self();
  error_code ec;
  if (!state->socket.is_open()) {
    ec = boost::asio::error::bad_descriptor;
  } else if (::shutdown(state->socket.native_handle(), SHUT_RDWR) != 0) {
    // errno is read at once, before another call can overwrite it.
    ec = error_code(errno, boost::system::system_category());
  }
  // Logged before the next line clears not_connected, so the log shows that case although the
  // handler sees success.
  if (ec) state->logger.write(log::info, describe("shutdown completed with ec = %1%, %2%", ec));
  if (ec == boost::asio::error::not_connected) ec = {};  // the peer has gone already
  // The system call has already finished, but the result is posted because the caller still holds
  // the mutex that the completion needs. Capturing state keeps that mutex alive until the lambda
  // is done, even after the job is deleted.
  boost::asio::post(state->get_executor(), [job, ec, state]() mutable {
    std::unique_lock lock(state->mutex);
    job->complete(lock, ec);
  });
}

// --- front operations ----------------------------------------------------------------------------

void connection::warn_on_unlocked_call(std::unique_lock<std::mutex>& lock, const char* name) const {
  // Only logs; the operation goes ahead all the same. The test sees whether the lock owns some
  // mutex, not whether it is this connection's.
  if (!lock.owns_lock())
    glogger().write(log::error, aux::format_safe("unlocked call of connection::%1%, impl = %2%", name,
                                                 static_cast<const void*>(get_impl().get())));
}

connection::executor_type connection::get_executor() const { return get_impl()->socket.get_executor(); }
std::mutex& connection::mutex() const { return get_impl()->mutex; }

// The forms without a lock parameter take the mutex themselves, so a thread that already holds it
// must use the form with the lock or it will deadlock.
bool connection::is_open() const {
  std::unique_lock lock(mutex());
  return is_open(lock);
}
bool connection::is_open(std::unique_lock<std::mutex>& lock) const {
  warn_on_unlocked_call(lock, "is_open");
  return get_impl()->socket.is_open();
}

void connection::expires_at(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex());
  expires_at(lock, deadline);
}
void connection::expires_at(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline) {
  warn_on_unlocked_call(lock, "expires_at");
  get_impl()->expires_at(deadline);
}

void connection::expires_after(std::chrono::nanoseconds delay) {
  std::unique_lock lock(mutex());
  expires_after(lock, delay);
}
void connection::expires_after(std::unique_lock<std::mutex>& lock, std::chrono::nanoseconds delay) {
  warn_on_unlocked_call(lock, "expires_after");
  get_impl()->expires_after(delay);
}

void connection::expires_never() {
  // A plain lock_guard is enough, as no lock has to be passed on to another overload.
  std::lock_guard lock(mutex());
  get_impl()->expires_never();
}

void connection::cancel() {
  std::unique_lock lock(mutex());
  cancel(lock);
}
void connection::cancel(std::unique_lock<std::mutex>& lock) {
  warn_on_unlocked_call(lock, "cancel");
  get_impl()->cancel();
}

void connection::close() {
  std::unique_lock lock(mutex());
  close(lock);
}
void connection::close(std::unique_lock<std::mutex>& lock) {
  warn_on_unlocked_call(lock, "close");
  get_impl()->close();
}

}  // namespace velmora::tcp
