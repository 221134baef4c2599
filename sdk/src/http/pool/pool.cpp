// The connection pool: its facade, the jobs, the cache with its look-up, and the shutdown.
#include "pool_impl.h"

#include "velmora/async/lock_and_post.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/asio/post.hpp>
#include <boost/container/small_vector.hpp>
#include <boost/thread/locks.hpp>
#include <boost/url/parse.hpp>

namespace velmora::http {

using boost::system::error_code;

// --- jobs ------------------------------------------------------------------------------------------

pool::connect_job_base::connect_job_base(bool cached, std::string&& host, std::string&& service, bool ssl,
                                         velmora::stop_token&& stop)
    : cached_(cached), ssl_(ssl), host_(std::move(host)), service_(std::move(service)), stop_(std::move(stop)) {}

// Throws nothing for a bad URL: the failure is kept in a flag, and host and service stay empty.
// The flags must be checked before the job is used to connect.
pool::connect_job_base::connect_job_base(bool cached, std::string&& url, velmora::stop_token&& stop)
    : cached_(cached), stop_(std::move(stop)) {
  auto parsed = boost::urls::parse_uri_reference(url);
  if (!parsed) {
    invalid_url_ = true;
    return;
  }
  const auto& view = *parsed;
  // A URI reference may lack a scheme, as in "//host/x"; it is then taken as http.
  const std::string scheme = view.has_scheme() ? std::string(view.scheme()) : std::string("http");
  const bool https = boost::algorithm::iequals(scheme, "https");
  if (!https && !boost::algorithm::iequals(scheme, "http")) {
    invalid_scheme_ = true;
    return;
  }
  ssl_ = https;
  // The default port by number: no services database needed, any letter case of the scheme works.
  service_ = view.has_port() && !view.port().empty() ? std::string(view.port()) : std::string(https ? "443" : "80");
  // The URL writes an IPv6 host in brackets, "[::1]"; the address's own text form, "::1", has
  // none.
  if (view.host_type() == boost::urls::host_type::ipv6) host_ = view.host_ipv6_address().to_string();
  else host_ = view.host();
}

// Ends the job's life: it must come from new, be completed once, and not be touched afterwards.
void pool::connect_job_base::complete(error_code ec, std::shared_ptr<connection> result) {
  complete_impl(ec, std::move(result));
  delete this;
}

void pool::shutdown_job_base::complete(error_code ec) {
  complete_impl(ec);
  delete this;
}

// --- facade ----------------------------------------------------------------------------------------

namespace {
// The constructor creates a pool_impl, so the downcast holds. A moved-from pool has no impl and
// must not get here.
pool_impl& cast(const std::shared_ptr<pool::impl_base>& impl) { return static_cast<pool_impl&>(*impl); }
}  // namespace

pool::pool(executor_type executor) : impl_(std::make_shared<pool_impl>(std::move(executor))) {}
pool::pool(pool&& other) noexcept : impl_(std::move(other.impl_)) {}
pool& pool::operator=(pool&& other) noexcept {
  impl_ = std::move(other.impl_);
  return *this;
}
// Drops this object's share of the state and starts no shutdown.
pool::~pool() = default;

pool::executor_type pool::get_executor() const { return cast(impl_).executor; }

void pool::start(connect_job_base* job) { impl_->initiate_connect(job); }

// Makes a getter under the shared lock and a setter under the exclusive one. The parameter hides
// the member function's name, so p.name is needed to reach the stored option.
#define VELMORA_POOL_OPTION(type, name)                  \
  type pool::name() const {                              \
    auto& p = cast(impl_);                               \
    boost::shared_lock<boost::shared_mutex> lock(p.mutex); \
    return p.name;                                       \
  }                                                      \
  pool& pool::name(type value) {                         \
    auto& p = cast(impl_);                               \
    std::lock_guard<boost::shared_mutex> lock(p.mutex);  \
    p.name = value;                                      \
    return *this;                                        \
  }
VELMORA_POOL_OPTION(std::size_t, max_connections_to_host)
VELMORA_POOL_OPTION(std::chrono::nanoseconds, connect_retry_interval)
VELMORA_POOL_OPTION(std::chrono::nanoseconds, connect_timeout)
VELMORA_POOL_OPTION(std::chrono::nanoseconds, connection_idle_time)
VELMORA_POOL_OPTION(std::chrono::nanoseconds, transact_timeout)
#undef VELMORA_POOL_OPTION

velmora::proxy_settings pool::proxy_settings() const {
  auto& p = cast(impl_);
  boost::shared_lock<boost::shared_mutex> lock(p.mutex);
  return p.proxy_settings;
}

pool& pool::proxy_settings(velmora::proxy_settings&& settings) {
  auto& p = cast(impl_);
  // Declared outside the lock's scope, so the dropped connections are destroyed after the mutex is
  // free.
  pool_impl::entries_type retired;
  {
    std::lock_guard<boost::shared_mutex> lock(p.mutex);
    // The cache holds connections made with the earlier settings: none of them may be handed out.
    if (p.proxy_settings != settings) {
      // Makes attach() refuse connections that were begun under the earlier settings and finish
      // only now.
      ++p.proxy_generation;
      retired.swap(p.entries);
    }
    p.proxy_settings = std::move(settings);
  }
  return *this;
}

pool& pool::proxy_settings(const velmora::proxy_settings& settings) {
  return proxy_settings(velmora::proxy_settings(settings));
}

bool pool::empty() const {
  auto& p = cast(impl_);
  boost::shared_lock<boost::shared_mutex> lock(p.mutex);
  return p.entries.empty();
}

std::size_t pool::size() const {
  auto& p = cast(impl_);
  boost::shared_lock<boost::shared_mutex> lock(p.mutex);
  return p.entries.size();
}

// The returned vector is dropped at once, and with it the cache's references, outside the lock.
void pool::reset() { cast(impl_).release(); }

void pool::force_retire(std::shared_ptr<connection> conn) { cast(impl_).force_retire(conn); }

// --- the cache -------------------------------------------------------------------------------------

pool_impl::pool_impl(boost::asio::any_io_executor executor_) : executor(std::move(executor_)) {}
pool_impl::~pool_impl() = default;

bool pool_impl::lookup(const connect_job_base* job, std::shared_ptr<http::connection>& out) {
  boost::upgrade_lock<boost::shared_mutex> lock(mutex);
  return lookup(lock, job, out);
}

namespace {
// A copyable handle to a mutex, which itself can't be copied, so that boost::lock can take a whole
// range of them. It has no destructor that unlocks.
struct connection_lock {
  std::mutex* mutex;
  void lock() { mutex->lock(); }
  bool try_lock() { return mutex->try_lock(); }
  void unlock() { mutex->unlock(); }
};
}  // namespace

// Needs the upgrade lock held: readers may go on, but no other thread can change the cache between
// the search and the later write. False means that the caller has to connect, though dead
// connections may have been dropped on the way.
bool pool_impl::lookup(boost::upgrade_lock<boost::shared_mutex>& lock, const connect_job_base* job,
                       std::shared_ptr<http::connection>& out) {
  auto& by_key_index = entries.get<by_key>();
  const auto range = by_key_index.equal_range(boost::make_tuple(job->host(), job->service(), job->ssl()));
  if (range.first == range.second) return false;

  // Declared first so that retired connections are destroyed after their mutexes are unlocked.
  boost::container::small_vector<std::shared_ptr<http::connection>, 8> retired;
  boost::container::small_vector<connection_lock, 8> locks;
  boost::container::small_vector<const pool_entry*, 8> members;
  for (auto it = range.first; it != range.second; ++it) {
    // Pointers to the container's elements stay valid until the element is erased, so they can be
    // kept across the loops.
    members.push_back(&*it);
    locks.push_back({&it->connection->mutex()});
  }
  // Takes all the mutexes without deadlock, whatever order other threads lock them in. They are
  // taken while the pool's mutex is held, so code that holds a connection's mutex must not wait
  // for the pool's.
  boost::lock(locks.begin(), locks.end());

  const auto now = clock::now();
  const pool_entry* chosen = nullptr;
  const pool_entry* least_loaded = nullptr;
  std::size_t alive = 0;
  for (const auto* entry : members) {
    const auto& conn = *entry->connection;
    const bool idle = conn.is_idle_nolock();
    // Only an idle connection can expire; a busy one stays, however old its last hand-out is.
    const bool expired = idle && now - entry->accessed() > connection_idle_time;
    if (conn.closing_nolock() || expired || (idle && !conn.reusable_nolock())) {
      retired.push_back(entry->connection);
      continue;
    }
    ++alive;
    if (idle) {
      if (!chosen) chosen = entry;
      continue;
    }
    if (!least_loaded || conn.payload_nolock() < least_loaded->connection->payload_nolock()) least_loaded = entry;
  }
  // A busy connection is shared only at the limit. With a limit of 2 and one busy connection the
  // result is false, so a second can be opened; with two busy ones of payload 3 and 1, the latter
  // is handed out. Retired connections don't count.
  if (!chosen && alive >= max_connections_to_host && least_loaded) chosen = least_loaded;

  if (chosen || !retired.empty()) {
    // Upgrades without letting another writer in between, so the member pointers still hold.
    boost::upgrade_to_unique_lock<boost::shared_mutex> exclusive(lock);
    auto& by_ptr_index = entries.get<by_ptr>();
    // Erasing frees the entry, but its connection lives on in retired, since its mutex is still
    // locked.
    for (const auto& conn : retired) by_ptr_index.erase(conn.get());
    if (chosen) {
      auto it = by_ptr_index.find(chosen->ptr());
      // The access time is an index key, so it must change through modify(), which puts the entry
      // back in order.
      by_ptr_index.modify(it, [now](pool_entry& entry) { entry.accessed_ = now; });
      out = it->connection;
    }
  }
  // The handles don't unlock by themselves, so this must run on both the hit and the miss path.
  for (auto& l : locks) l.unlock();
  return chosen != nullptr;
}

bool pool_impl::acquire_pending(connect_job_base* job) {
  std::lock_guard<boost::shared_mutex> lock(mutex);
  // Two unique indices guard the set, one by pointer and one by host, service and ssl. A second
  // job with the same key is refused, so one job at a time connects for a key.
  return pending.insert(job).second;
}

bool pool_impl::release_pending(const connect_job_base* job) {
  std::lock_guard<boost::shared_mutex> lock(mutex);
  // Erases by pointer, the first index, so a job that was refused can't remove the one that holds
  // its key. The cast only fits the key type.
  return pending.erase(const_cast<connect_job_base*>(job)) > 0;
}

bool pool_impl::attach(std::shared_ptr<http::connection> conn, std::uint64_t generation) {
  std::lock_guard<boost::shared_mutex> lock(mutex);
  // Checked under the same lock as the insert, so the settings can't change between the two.
  if (generation != proxy_generation) return false;
  entries.insert(pool_entry(std::move(conn)));
  return true;
}

std::vector<std::shared_ptr<http::connection>> pool_impl::release() {
  std::vector<std::shared_ptr<http::connection>> all;
  entries_type taken;
  {
    std::lock_guard<boost::shared_mutex> lock(mutex);
    // Only the swap needs the lock; copying the references and freeing the entries happen after
    // it.
    taken.swap(entries);
  }
  for (const auto& entry : taken.get<by_ptr>()) all.push_back(entry.connection);
  return all;
}

void pool_impl::force_retire(const std::shared_ptr<http::connection>& conn) {
  std::shared_ptr<http::connection> keep;  // destroyed after the lock
  std::lock_guard<boost::shared_mutex> lock(mutex);
  auto& index = entries.get<by_ptr>();
  auto it = index.find(conn.get());
  // A connection no longer in the cache is ignored, so a repeated call does no harm.
  if (it == index.end()) return;
  keep = it->connection;
  index.erase(it);
}

// --- shutdown --------------------------------------------------------------------------------------

// Counts the connections' shutdowns and the connect operations still running; the job completes,
// through the executor, once the last of them has ended.
class pool_impl::shutdown_state final : public concurrent_op_impl {
 public:
  shutdown_state(shutdown_job_base* job, boost::asio::any_io_executor executor)
      : concurrent_op_impl(velmora::stop_token(), nullptr, nullptr), job_(job), executor_(std::move(executor)) {}
  void finalize() override {
    // Copied out so that the posted handler holds the job alone and not a pointer to this state,
    // which may be gone by then.
    auto* job = job_;
    boost::asio::post(executor_, [job] { job->complete({}); });
  }

 private:
  shutdown_job_base* job_;
  boost::asio::any_io_executor executor_;
};

void pool_impl::initiate_shutdown(shutdown_job_base* job) {
  bool expected = false;
  // The first caller wins; a later one gets pool_disposed, also through the executor and never
  // from within this call.
  if (!disposed.compare_exchange_strong(expected, true)) {
    boost::asio::post(executor, [job] { job->complete(error::pool_disposed); });
    return;
  }
  auto state = std::make_shared<shutdown_state>(job, executor);
  state->acquire();  // the step of this call
  std::vector<std::weak_ptr<connect_op>> operations;
  std::vector<std::shared_ptr<http::connection>> connections;
  {
    std::lock_guard<boost::shared_mutex> lock(mutex);
    for (const auto& entry : entries.get<by_ptr>()) connections.push_back(entry.connection);
    entries.clear();
    for (const auto& [op, weak] : running) {
      state->acquire();  // released by the operation when it leaves
      operations.push_back(weak);
    }
    // Set under the lock that counted the operations. One that left earlier was not counted and
    // owes nothing; one that leaves later finds this state and releases its step.
    shutdown = state;
  }
  // Done without the mutex, because an operation that ends has to take it in leave().
  for (const auto& weak : operations) cancel_operation(weak);
  for (auto& conn : connections) {
    lock_and_post(executor, state, [state, conn] {
      std::unique_lock<std::mutex> lock(conn->mutex());
      // The error is ignored: a failed shutdown has ended too. The captured conn keeps the
      // connection alive, as the call itself gets only a raw pointer.
      connection::run_shutdown{}(
          [state, conn](error_code) {
            if (state->release()) state->finalize();
          },
          conn.get(), lock);
    });
  }
  // Until here the own step kept the count above zero, so the job could not complete while work
  // was still being started. With nothing to wait for, this release completes it.
  if (state->release()) state->finalize();
}

bool pool_impl::enter(connect_op* op, const std::weak_ptr<connect_op>& weak) {
  std::lock_guard<boost::shared_mutex> lock(mutex);
  // Tested under the mutex: an operation is either in the map before the shutdown counts it, or is
  // refused here.
  if (disposed) return false;
  running.emplace(op, weak);
  return true;
}

void pool_impl::leave(connect_op* op) {
  std::shared_ptr<shutdown_state> waiter;
  {
    std::lock_guard<boost::shared_mutex> lock(mutex);
    // A second call, or one for an operation that never entered, stops here, so each entry
    // releases one step at most.
    if (running.erase(op) == 0) return;
    waiter = shutdown;
  }
  // Finalizes without the mutex, on a reference copied while it was held.
  if (waiter && waiter->release()) waiter->finalize();
}

}  // namespace velmora::http
