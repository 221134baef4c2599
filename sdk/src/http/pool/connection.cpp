// The HTTP connection: its queue of transactions, their completion and the keep-alive decision,
// cancellation, the shutdown operation and the counter line.
#include "connection_impl.h"
#include "velmora/tcp/connection_impl.h"

#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>

#include <poll.h>

namespace velmora::http {

using boost::system::error_code;

// --- state -----------------------------------------------------------------------------------------

connection::impl::impl(std::string host, std::string service, bool secure, std::unique_ptr<tcp::connection> tcp,
                       std::chrono::nanoseconds tcp_timeout)
    : host(std::move(host)),
      service(std::move(service)),
      secure(secure),
      tcp(std::move(tcp)),
      tcp_timeout(tcp_timeout),
      logger(http_logger_t<false>::scope, "connection", this) {}

// An exception leaving a destructor would end the process, so a failure while formatting or
// writing the line costs the line and nothing else.
connection::impl::~impl() {
  try {
    logger.write(log::trace, aux::format_safe("bytes (r/w) = %1%/%2%, transactions = %3%/%4%, max_payload = %5%",
                                              counters.bytes_read, counters.bytes_written, counters.transactions_ok,
                                              counters.transactions, counters.max_payload));
  } catch (...) {
  }
}

std::list<std::shared_ptr<connection::transact_job_base>>::iterator connection::impl::find(const transact_job_base* job) {
  return std::find_if(queue.begin(), queue.end(), [job](const auto& entry) { return entry.get() == job; });
}

// enqueue() and initiate_shutdown() come here with the connection's mutex held, so completions are
// posted, not called: one run inline could call back into the connection and lock the same
// non-recursive mutex again.
void connection::impl::post_completions(std::list<std::shared_ptr<transact_job_base>>&& jobs, error_code ec) {
  if (!tcp) return;
  for (auto& job : jobs)
    boost::asio::post(tcp->get_executor(), [job = std::move(job), ec] { job->complete_impl(ec); });
  jobs.clear();
}

// --- jobs --------------------------------------------------------------------------------------------

connection::transact_job_base::transact_job_base(connection* owner, const request_header* request,
                                                 std::type_index request_body, response_header* response,
                                                 std::type_index response_body, velmora::stop_token stop)
    : owner_(owner->impl_),
      request_(request),
      request_body_(request_body),
      response_(response),
      response_body_(response_body),
      stop_(std::move(stop)) {}

connection::transact_job_base::~transact_job_base() = default;

// The dispatcher for the response's body type decides. A body type without a dispatcher counts as
// "do not keep", so complete() then marks the connection as closing.
bool connection::transact_job_base::keep_alive() const {
  const auto* dispatcher = detail::get_dispatcher(response_body_);
  return dispatcher && dispatcher->keep_alive(*response_);
}

// Called with the connection's mutex held through lock. On the full path the lock is released
// before complete_impl() runs; on the early returns it stays locked and is left to the caller.
void connection::transact_job_base::complete(std::unique_lock<std::mutex>& lock, error_code ec,
                                             std::size_t bytes_written, std::size_t bytes_read) {
  auto conn = owner_.lock();
  if (!conn) return;
  conn->counters.bytes_read += bytes_read;
  conn->counters.bytes_written += bytes_written;
  if (!ec) ++conn->counters.transactions_ok;
  // Set before the queue is looked at, because it decides below whether the next job starts or the
  // waiting ones fail. An error other than connection_closed does not close by itself;
  // ends_connection_ and keep_alive() then decide.
  if (ec == error::connection_closed || ends_connection_ || !keep_alive()) conn->closing = true;

  auto entry = conn->find(this);
  // ~connection() swaps the queue out and posts the completions itself, and release() hands the
  // job to its caller. A job gone from the queue must not be completed here a second time.
  if (entry == conn->queue.end()) return;
  // The queue entry may be the last reference to this job, so it is kept until complete_impl() has
  // run on it.
  auto self = std::move(*entry);
  conn->queue.erase(entry);
  std::list<std::shared_ptr<transact_job_base>> behind;
  if (!conn->queue.empty()) {
    // With A, B and C queued and A just done: if closing, B and C leave the queue together and
    // fail after A has its own result; otherwise B starts and C goes on waiting.
    if (conn->closing) behind.swap(conn->queue);
    else conn->start(conn, conn->queue.front());
  }
  // The completions may call back into the connection, and its methods lock this mutex.
  lock.unlock();
  complete_impl(ec);
  for (auto& job : behind) job->complete_impl(error::connection_closed);
}

// A waiting job is taken out and completed with operation_aborted. The active one stays in the
// queue until its own operation calls complete(). For a job that has already left the queue
// nothing happens.
void connection::transact_job_base::cancel() {
  auto conn = owner_.lock();
  if (!conn) return;
  std::list<std::shared_ptr<transact_job_base>> waiting;
  {
    std::lock_guard lock(conn->mutex);
    auto entry = conn->find(this);
    if (entry == conn->queue.end()) return;
    if (entry == conn->queue.begin()) {
      // The active one: closing the socket aborts its read or write; it then ends as usual.
      cancelled_ = true;
      if (conn->tcp) conn->tcp->close();
      return;
    }
    // Splicing moves the list node itself, so nothing is allocated or copied. With A, B and C
    // queued, cancelling B leaves A running and C next in line.
    waiting.splice(waiting.end(), conn->queue, entry);
  }
  conn->post_completions(std::move(waiting), boost::asio::error::operation_aborted);
}

// The job owns itself: it must come from new, be completed exactly once, and not be touched by
// anybody after this call.
void connection::shutdown_job_base::complete(error_code ec) {
  complete_impl(ec);
  delete this;
}

// --- the handle ----------------------------------------------------------------------------------------

connection::connection(std::string host, std::string service, bool secure, std::unique_ptr<tcp::connection> tcp)
    : connection(std::move(host), std::move(service), secure, std::move(tcp), std::chrono::nanoseconds::max()) {}

connection::connection(std::string host, std::string service, bool secure, std::unique_ptr<tcp::connection> tcp,
                       std::chrono::nanoseconds tcp_timeout)
    : impl_(std::make_shared<impl>(std::move(host), std::move(service), secure, std::move(tcp), tcp_timeout)) {}

// The source is left with a fresh state that has the same host, service and secure flag but no tcp
// connection, so it can still be queried and destroyed. Jobs refer to the impl and not to the
// handle, so queued and running ones carry on under the new handle.
connection::connection(connection&& other)
    : impl_(std::make_shared<impl>(other.host(), other.service(), other.secure(), nullptr,
                                   std::chrono::nanoseconds::max())) {
  // The locked mutex lives in the impl that the swap moves into this object, so it is still there
  // when the guard unlocks it.
  std::lock_guard lock(other.mutex());
  impl_.swap(other.impl_);
}

// The running job is swapped out along with the waiting ones, and all get operation_aborted. When
// its operation later ends and calls complete(), the job is no longer found in the queue, so it is
// not completed twice.
connection::~connection() {
  std::list<std::shared_ptr<transact_job_base>> queued;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->destroyed = true;
    impl_->closing = true;
    queued.swap(impl_->queue);
    if (impl_->tcp) impl_->tcp->close();
  }
  impl_->post_completions(std::move(queued), boost::asio::error::operation_aborted);
}

// The caller holds the connection's mutex; the unnamed lock parameter only shows that.
void connection::enqueue(std::unique_lock<std::mutex>&, std::shared_ptr<transact_job_base> job) {
  auto& conn = *impl_;
  // A refused job never enters the queue and does not count as a transaction.
  if (conn.closing || conn.destroyed || !conn.tcp) {
    std::list<std::shared_ptr<transact_job_base>> refused{std::move(job)};
    conn.post_completions(std::move(refused), error::connection_closed);
    return;
  }
  conn.queue.push_back(job);
  ++conn.counters.transactions;
  conn.counters.max_payload = std::max<std::uint64_t>(conn.counters.max_payload, conn.queue.size());
  // Only a job that finds the queue empty starts here. A second one makes the size 2 and waits
  // until complete() has removed the first.
  if (conn.queue.size() == 1) conn.start(impl_, job);
  // The stop action reaches the job only while it lives; the scoped registration, released when
  // the job goes, waits for an action already running.
  std::weak_ptr<transact_job_base> weak = job;
  job->registration_ = scoped_stop_action_registration(job->stop_.connect([weak] {
    if (auto alive = weak.lock()) alive->cancel();
  }));
}

// These three are const members of the impl, so they are read without the mutex.
const std::string& connection::host() const { return impl_->host; }
const std::string& connection::service() const { return impl_->service; }
bool connection::secure() const { return impl_->secure; }

bool connection::is_idle() const {
  std::lock_guard lock(impl_->mutex);
  return is_idle_nolock();
}

std::size_t connection::payload() const {
  std::lock_guard lock(impl_->mutex);
  return payload_nolock();
}

// The whole struct is copied under one lock, so the counters belong to the same moment.
void connection::stat(connection_stat* out) const {
  std::lock_guard lock(impl_->mutex);
  *out = impl_->counters;
}

connection::executor_type connection::get_executor() const { return impl_->tcp->get_executor(); }
std::mutex& connection::mutex() const { return impl_->mutex; }

std::chrono::nanoseconds connection::tcp_timeout() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->tcp_timeout;
}

// A shutdown reads the limit anew for each attempt, so a change takes effect from its next attempt
// on.
connection& connection::tcp_timeout(std::chrono::nanoseconds value) {
  std::lock_guard lock(impl_->mutex);
  impl_->tcp_timeout = value;
  return *this;
}

std::uint64_t connection::string_body_limit() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->string_body_limit;
}

connection& connection::string_body_limit(std::uint64_t bytes) {
  std::lock_guard lock(impl_->mutex);
  impl_->string_body_limit = bytes;
  return *this;
}

bool connection::closing() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->closing;
}

// This is the ceiling the buffer may grow to, 16384 at the start, not the number of bytes it
// holds.
std::size_t connection::buffer_limit() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->buffer.max_size();
}

// The _nolock forms are for callers that already hold mutex(); the plain ones would lock it a
// second time.
bool connection::is_idle_nolock() const { return impl_->queue.empty(); }
// The job in progress counts too: 1 means one running and none waiting.
std::size_t connection::payload_nolock() const { return impl_->queue.size(); }

bool connection::closing_nolock() const { return impl_->closing || impl_->destroyed; }

bool connection::reusable_nolock() const {
  if (impl_->closing || impl_->destroyed || !impl_->tcp) return false;
  const auto& tcp = *impl_->tcp;
  // The connection's mutex is held by the caller and the tcp one is taken second. Code that took
  // them in the opposite order could deadlock with this.
  std::lock_guard tcp_lock(tcp.mutex());
  auto& socket = tcp.get_impl()->socket;
  if (!socket.is_open()) return false;
  // POLLRDHUP has to be asked for, while POLLHUP, POLLERR and POLLNVAL are reported unasked. The
  // zero timeout below makes this a glance that never blocks.
  pollfd state{socket.native_handle(), POLLIN | POLLRDHUP, 0};
  // Zero means that nothing has happened on the socket, the normal idle state. A failed poll says
  // nothing about the socket and is treated alike.
  if (::poll(&state, 1, 0) <= 0) return true;
  // The server has ended the connection (its FIN shows even behind unread bytes), or it failed.
  if (state.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) return false;
  // Bytes between transactions: a plain server has nothing to say then; TLS sends records of its
  // own at any time (session tickets after the handshake).
  return impl_->secure;
}

// The front job is the one in progress: enqueue() appends behind it, and complete() starts the
// next only after erasing it.
bool connection::active(std::unique_lock<std::mutex>&, transact_job_base* job) const {
  return !impl_->queue.empty() && impl_->queue.front().get() == job;
}

// Takes the job out without completing it or starting the next; both are then up to the caller.
// The result is empty if the job has already left the queue.
std::shared_ptr<connection::transact_job_base> connection::release(std::unique_lock<std::mutex>&,
                                                                   transact_job_base* job) {
  auto entry = impl_->find(job);
  if (entry == impl_->queue.end()) return {};
  auto taken = std::move(*entry);
  impl_->queue.erase(entry);
  return taken;
}

// The job must already be queued; one that has left is skipped. Neither its position nor the
// closing flag is checked, so the caller has to know that it is the job's turn.
void connection::initiate_transact(std::unique_lock<std::mutex>&, transact_job_base* job) {
  auto entry = impl_->find(job);
  if (entry != impl_->queue.end()) impl_->start(impl_, *entry);
}

// --- shutdown ------------------------------------------------------------------------------------------

class connection::shutdown_op {
 public:
  // The count goes up after each wait, so there are ten tries: the first with attempts at 0, the
  // last at 9. The tenth failure still waits 200 ms, attempts becomes 10, and the operation ends.
  static constexpr std::size_t last_attempt = 9;

  shutdown_op(std::shared_ptr<impl> owner, shutdown_job_base* job) : state_(std::make_shared<state>()) {
    state_->owner = std::move(owner);
    state_->job = job;
  }

  // Every step ends by releasing the lock it was given.
  void begin(std::unique_lock<std::mutex>& lock) { try_shutdown(lock); }

  // Handler for both the tcp shutdown and the timer; waiting_timer_ tells which of them has ended.
  void operator()(error_code ec) {
    std::unique_lock<std::mutex> lock(state_->owner->mutex);
    if (waiting_timer_) {
      waiting_timer_ = false;
      if (ec) return finish(lock, ec);
      // The timer itself succeeded, so the error reported is that of the last shutdown try.
      if (++state_->attempts > last_attempt) return finish(lock, state_->last_failure);
      return try_shutdown(lock);
    }
    if (!ec) return finish(lock, {});
    state_->last_failure = ec;
    auto& tcp = *state_->owner->tcp;
    if (!state_->timer) state_->timer = std::make_unique<boost::asio::steady_timer>(tcp.get_executor());
    state_->timer->expires_after(std::chrono::milliseconds(200));
    // Set before the move below, because the flag travels with the operation into the timer's
    // handler.
    waiting_timer_ = true;
    state_->timer->async_wait(std::move(*this));
    // After the move state_ is empty, so only the lock may be used here. A handler already running
    // on another thread waits for this mutex before it does anything.
    lock.unlock();
  }

 private:
  // Held by pointer because the operation object is moved into each asynchronous call, while the
  // timer must stay in place during its wait.
  struct state {
    std::shared_ptr<impl> owner;
    shutdown_job_base* job = nullptr;
    std::unique_ptr<boost::asio::steady_timer> timer;
    std::size_t attempts = 0;
    error_code last_failure;
  };

  void try_shutdown(std::unique_lock<std::mutex>& lock) {
    auto& tcp = *state_->owner->tcp;
    // The connection's time limit bounds the close too: a TLS close waits for the peer's answer,
    // which a peer may never send.
    tcp.expires_after(state_->owner->tcp_timeout);
    tcp.async_shutdown(false, std::move(*this));
    lock.unlock();
  }

  void finish(std::unique_lock<std::mutex>& lock, error_code ec) {
    auto job = state_->job;
    // Keeps the impl, and with it the locked mutex, alive through the unlock and the job's
    // completion.
    auto keep = std::move(state_);
    lock.unlock();
    job->complete(ec);
  }

  std::shared_ptr<state> state_;
  bool waiting_timer_ = false;
};

// The running job is left to its own operation; those behind it get operation_aborted. The lock
// comes back released.
void connection::initiate_shutdown(std::unique_lock<std::mutex>& lock, shutdown_job_base* job) {
  auto& conn = *impl_;
  // A connection being shut down carries no further transaction.
  conn.closing = true;
  std::list<std::shared_ptr<transact_job_base>> waiting;
  // The size check also protects std::next(), which must not step past the end of an empty list.
  if (conn.queue.size() > 1) waiting.splice(waiting.end(), conn.queue, std::next(conn.queue.begin()), conn.queue.end());
  conn.post_completions(std::move(waiting), boost::asio::error::operation_aborted);
  if (!conn.tcp) {
    lock.unlock();
    boost::asio::post(job->owner()->get_executor(), [job] { job->complete({}); });
    return;
  }
  shutdown_op(impl_, job).begin(lock);
}

}  // namespace velmora::http
