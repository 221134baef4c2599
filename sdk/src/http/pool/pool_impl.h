// The state behind velmora::http::pool: options, the cache of connections with its indices, the
// set of keys being connected, the running connect operations, and the shutdown.
#pragma once

#include "velmora/http/pool/pool.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/mem_fun.hpp>
#include <boost/multi_index/identity.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/thread/shared_mutex.hpp>

#include <atomic>
#include <map>
#include <vector>

namespace velmora::http {

// Holds a pool's options, its cached connections and the work in progress, guarded by one shared
// mutex. A job first goes through lookup(); acquire_pending() lets one job per key connect, and
// attach() puts the new connection in the cache unless the proxy settings have changed. Operations
// register with enter() and leave(), which lets initiate_shutdown() cancel them and wait for their
// end. Connections are taken out of the cache under the mutex but destroyed after it is free
// wherever the code can arrange it.
class pool_impl final : public pool::impl_base, public std::enable_shared_from_this<pool_impl> {
 public:
  using connect_job_base = pool::connect_job_base;
  using shutdown_job_base = pool::shutdown_job_base;
  using clock = std::chrono::steady_clock;
  class connect_op;
  class shutdown_state;

  struct pool_entry {
    // Starts with the current time, so a new connection does not count as expired at once.
    explicit pool_entry(std::shared_ptr<http::connection> c) : connection(std::move(c)), accessed_(clock::now()) {}
    // The connection's address is its identity: the unique index on it keeps a connection from
    // being cached twice.
    const void* ptr() const { return connection.get(); }
    // Host, service and secure are index keys read through the connection, so they must not change
    // while it is cached.
    const std::string& host() const { return connection->host(); }
    const std::string& service() const { return connection->service(); }
    bool secure() const { return connection->secure(); }
    clock::time_point accessed() const { return accessed_; }

    std::shared_ptr<http::connection> connection;
    // Also an index key: change it through the container's modify(), not directly.
    clock::time_point accessed_;
  };

  // Empty tag types that name the indices for entries.get<>().
  struct by_ptr {};
  struct by_key {};
  struct by_accessed {};
  using entries_type = boost::multi_index_container<
      pool_entry,
      boost::multi_index::indexed_by<
          boost::multi_index::ordered_unique<boost::multi_index::tag<by_ptr>,
                                             boost::multi_index::const_mem_fun<pool_entry, const void*, &pool_entry::ptr>>,
          boost::multi_index::ordered_non_unique<
              boost::multi_index::tag<by_key>,
              boost::multi_index::composite_key<
                  pool_entry, boost::multi_index::const_mem_fun<pool_entry, const std::string&, &pool_entry::host>,
                  boost::multi_index::const_mem_fun<pool_entry, const std::string&, &pool_entry::service>,
                  boost::multi_index::const_mem_fun<pool_entry, bool, &pool_entry::secure>>>,
          boost::multi_index::ordered_non_unique<
              boost::multi_index::tag<by_accessed>,
              boost::multi_index::const_mem_fun<pool_entry, clock::time_point, &pool_entry::accessed>>>>;

  using pending_type = boost::multi_index_container<
      connect_job_base*,
      boost::multi_index::indexed_by<
          boost::multi_index::ordered_unique<boost::multi_index::identity<connect_job_base*>>,
          boost::multi_index::ordered_unique<boost::multi_index::composite_key<
              connect_job_base*,
              boost::multi_index::const_mem_fun<connect_job_base, const std::string&, &connect_job_base::host>,
              boost::multi_index::const_mem_fun<connect_job_base, const std::string&, &connect_job_base::service>,
              boost::multi_index::const_mem_fun<connect_job_base, bool, &connect_job_base::ssl>>>>>;

  explicit pool_impl(boost::asio::any_io_executor executor);
  ~pool_impl() override;

  void initiate_connect(connect_job_base* job) override;
  void initiate_shutdown(shutdown_job_base* job) override;

  // Hands out a cached connection for the job's key, retiring dead ones on the way.
  bool lookup(const connect_job_base* job, std::shared_ptr<http::connection>& out);
  // For a caller that already holds the upgrade lock; the overload above takes it itself, and
  // calling that one with the lock held would deadlock.
  bool lookup(boost::upgrade_lock<boost::shared_mutex>& lock, const connect_job_base* job,
              std::shared_ptr<http::connection>& out);
  // True if no other job with the same host, service and ssl is pending. The job must stay alive
  // and keep its key until release_pending(), as only its pointer is stored.
  bool acquire_pending(connect_job_base* job);
  bool release_pending(const connect_job_base* job);
  // Adds the connection made under the proxy settings of `generation`; refused (false) when the
  // settings changed meanwhile.
  bool attach(std::shared_ptr<http::connection> conn, std::uint64_t generation);
  // Empties the cache and passes its references to the caller, who decides when they go.
  std::vector<std::shared_ptr<http::connection>> release();
  void force_retire(const std::shared_ptr<http::connection>& conn);

  // A connect operation enters while the pool is open (false once disposed) and leaves at its end.
  bool enter(connect_op* op, const std::weak_ptr<connect_op>& weak);
  void leave(connect_op* op);
  static void cancel_operation(const std::weak_ptr<connect_op>& op);

  // Constant, so it may be read without the mutex.
  const boost::asio::any_io_executor executor;
  // Counts per host, service and ssl together, so http and https to one host have separate limits.
  std::size_t max_connections_to_host = 2;
  std::chrono::nanoseconds connect_retry_interval = std::chrono::milliseconds(200);
  std::chrono::nanoseconds connect_timeout = std::chrono::seconds(60);
  // Must be exceeded to expire a connection: one idle for exactly this long is still handed out.
  std::chrono::nanoseconds connection_idle_time = std::chrono::seconds(30);
  std::chrono::nanoseconds transact_timeout = std::chrono::seconds(60);
  velmora::proxy_settings proxy_settings;
  // Grows with each real change of the proxy settings; a connect operation passes the value it
  // began with to attach().
  std::uint64_t proxy_generation = 0;
  entries_type entries;
  pending_type pending;
  // Weak references, so the pool does not keep an operation alive; the raw pointer is only the
  // key.
  std::map<connect_op*, std::weak_ptr<connect_op>> running;
  std::shared_ptr<shutdown_state> shutdown;  // set by the shutdown; waits for the running operations
  // Atomic because initiate_shutdown() sets it before it takes the mutex.
  std::atomic<bool> disposed{false};
  mutable boost::shared_mutex mutex;
};

}  // namespace velmora::http
