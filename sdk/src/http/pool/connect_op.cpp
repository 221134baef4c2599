// The pool's connect operation: cache look-up, waiting for another connect of the same key,
// resolving proxy and target, attempts over the endpoints with their time limits, cancellation.
#include "pool_impl.h"

#include "velmora/tcp/direct.h"
#include "velmora/tcp/proxy_connection.h"
#include "velmora/tcp/ssl.h"

#include <boost/asio/error.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <sstream>

namespace velmora::http {

using boost::system::error_code;

namespace {

// Turns a delay into a deadline without overflow. A delay longer than the clock has left, such as
// nanoseconds::max() for "no limit", gives the latest time point instead of wrapping into the
// past; zero or less gives a deadline that has already come.
std::chrono::steady_clock::time_point saturated_after(std::chrono::nanoseconds delay) {
  using clock = std::chrono::steady_clock;
  const auto now = clock::now();
  if (delay <= std::chrono::nanoseconds::zero()) return now;
  if (delay > std::chrono::duration_cast<std::chrono::nanoseconds>(clock::time_point::max() - now))
    return clock::time_point::max();
  return now + std::chrono::duration_cast<clock::duration>(delay);
}

}  // namespace

// Runs one connect for one job, as a chain of asynchronous steps that ends in finalize. The mutex
// guards the state, and each step runs with it held. Handlers made by resume own the operation and
// keep it alive, while the overall timer and the stop action hold weak references. Cancelling just
// sets a flag and aborts what is pending: the handler of the aborted step then finalizes, so an
// unfinished operation must have such a handler outstanding.
class pool_impl::connect_op : public std::enable_shared_from_this<pool_impl::connect_op> {
 public:
  using results_type = boost::asio::ip::tcp::resolver::results_type;

  connect_op(std::shared_ptr<pool_impl> pool_, connect_job_base* job_)
      : pool(std::move(pool_)),
        executor(pool->executor),
        job(job_),
        connect_timer(executor),
        pending_timer(executor),
        resolver(executor),
        logger(http_logger_t<false>::scope, "pool_connect", this) {
    // Settings and generation are read under one lock so that they belong together; finalize
    // passes the generation to attach, which can then tell whether the settings have changed
    // since.
    boost::shared_lock<boost::shared_mutex> lock(pool->mutex);
    proxy = pool->proxy_settings;
    generation = pool->proxy_generation;
  }

  static std::unique_ptr<tcp::connection> make_tcp_connection(bool ssl, const velmora::proxy_settings& settings,
                                                              boost::asio::any_io_executor&& executor) {
    std::unique_ptr<tcp::connection> made;
    switch (settings.type()) {
      case proxy_type::none:
        made = std::make_unique<tcp::direct>(std::move(executor));
        break;
      case proxy_type::http: {
        auto proxy = std::make_unique<tcp::http_proxy>(std::move(executor));
        proxy->proxy(settings.address()).credentials(settings.credentials());
        made = std::move(proxy);
        break;
      }
      case proxy_type::socks5: {
        auto proxy = std::make_unique<tcp::socks5_proxy>(std::move(executor));
        proxy->proxy(settings.address()).credentials(settings.credentials());
        made = std::move(proxy);
        break;
      }
      default:
        // attempt reports the null pointer as not_implemented.
        return nullptr;
    }
    // TLS is layered over the direct or proxied transport, so the same wrapping serves each proxy
    // type.
    if (ssl) made = std::make_unique<tcp::ssl>(std::move(made), 0);
    return made;
  }

  static void log_endpoints(const http_logger_t<false>& logger, const results_type& results) {
    std::ostringstream list;
    bool first = true;
    for (const auto& entry : results) {
      if (!first) list << ", ";
      first = false;
      list << entry.endpoint();
    }
    logger.write(log::debug, aux::format_safe("got %1% endpoints: [%2%]", results.size(), list.str()));
  }

  // Arms the overall time limit and the stop action, then runs the first step.
  void initiate(std::unique_lock<std::mutex>& lock) {
    std::chrono::nanoseconds limit;
    {
      // The pool's mutex is taken here while the operation's own is held. Code that locks both
      // must keep this order, or two threads could deadlock.
      boost::shared_lock<boost::shared_mutex> pool_lock(pool->mutex);
      limit = pool->connect_timeout;
    }
    connect_timer.expires_at(saturated_after(limit));
    connect_timer.async_wait([weak = weak_from_this()](error_code ec) {
      auto self = weak.lock();
      if (!self || ec) return;
      std::unique_lock<std::mutex> lock(self->mutex);
      if (self->finalized) return;
      // Must be set before the cancellation: the aborted step arrives with operation_aborted, and
      // this flag makes finalize report a timeout instead.
      self->timed_out = true;
      self->cancel(lock);
    });
    // The callback only posts and never takes the operation's mutex itself, which this thread is
    // holding at this point.
    stop_registration = scoped_stop_action_registration(job->stop_token().connect([weak = weak_from_this()] {
      if (auto self = weak.lock()) self->cancel();
    }));
    stop_registration.track(weak_from_this());

    // Only jobs that use the cache compete for the key's slot; the others go straight to making a
    // connection of their own.
    if (job->cached()) {
      logger.write(log::trace, "acquire cached connection");
      return claim(lock);
    }
    resolve_proxy(lock);
  }

  // From any thread (the stop registry's, a shutdown's): the cancellation runs on the executor,
  // between the steps of the connection's own operations.
  void cancel() {
    boost::asio::post(executor, [weak = weak_from_this()] {
      if (auto self = weak.lock()) {
        std::unique_lock<std::mutex> lock(self->mutex);
        self->cancel(lock);
      }
    });
  }

  // On the executor. The TCP connection is closed rather than cancelled: a cancel reaches only the
  // socket operation pending at that moment, while a handshake may be between two of them.
  void cancel(std::unique_lock<std::mutex>&) {
    // A repeated cancel, or one that arrives after the end, does nothing.
    if (finalized || cancelled) return;
    cancelled = true;
    connect_timer.cancel();
    pending_timer.cancel();
    resolver.cancel();
    if (tcp) tcp->close();
  }

 private:
  // Runs `step` under the mutex unless the operation has ended or was cancelled meanwhile.
  template <typename Step>
  auto resume(Step step) {
    // The captured shared pointer keeps the operation alive until the handler has run.
    return [self = shared_from_this(), step](error_code ec, auto&&... results) {
      std::unique_lock<std::mutex> lock(self->mutex);
      if (self->finalized) return;
      // Checked before the step sees ec, so even a success that arrives after a cancel ends as
      // aborted.
      if (self->cancelled) return self->finalize(lock, boost::asio::error::operation_aborted);
      // The step receives the lock by reference, and finalize releases it. A step must therefore
      // return right after calling finalize and not touch the state again.
      step(*self, lock, ec, results...);
    };
  }

  // One connect per key: take the key's slot, or wait and look at the cache again.
  void claim(std::unique_lock<std::mutex>& lock) {
    if (pool->acquire_pending(job)) {
      // Remembered so that finalize gives back the slot only if this operation took it; a waiter
      // must not free the slot of another.
      holds_pending = true;
      return resolve_proxy(lock);
    }
    logger.write(log::trace, "wait while other operation pending");
    std::chrono::nanoseconds interval;
    {
      boost::shared_lock<boost::shared_mutex> pool_lock(pool->mutex);
      interval = pool->connect_retry_interval;
    }
    const auto aborted = pending_timer.expires_at(saturated_after(interval));
    // expires_at returns how many waits it cancelled. One wait at a time is expected here, so a
    // count other than zero is worth a warning.
    if (aborted != 0) logger.write(log::warning, aux::format_safe("pending connect timer, %1% watchers aborted", aborted));
    pending_timer.async_wait(resume([](connect_op& self, std::unique_lock<std::mutex>& lock, error_code ec) {
      if (ec) return self.finalize(lock, ec);
      // Waiting is polling. If the holder of the slot succeeded, its connection is found here and
      // shared; if it failed, nothing is found and claim tries to take the slot for this
      // operation.
      if (self.pool->lookup(self.job, self.connection)) return self.finalize(lock, {});
      self.claim(lock);
    }));
  }

  void resolve_proxy(std::unique_lock<std::mutex>& lock) {
    if (proxy.type() == proxy_type::none || !proxy.need_resolve()) return resolve_target(lock);
    logger.write(log::debug, aux::format_safe("resolving proxy domain { %1% }", proxy.domain()));
    resolver.async_resolve(
        proxy.domain(), std::to_string(proxy.port()), boost::asio::ip::resolver_base::address_configured,
        resume([](connect_op& self, std::unique_lock<std::mutex>& lock, error_code ec, const results_type& results) {
          if (ec) return self.finalize(lock, ec);
          // Needed before the next line, since begin() of an empty result must not be
          // dereferenced.
          if (results.empty()) return self.finalize(lock, boost::asio::error::host_not_found);
          // Uses the first address found and no other. The change is made to this operation's copy
          // of the settings, not to the pool's.
          self.proxy.address(results.begin()->endpoint());
          std::ostringstream text;
          text << self.proxy.address();
          self.logger.write(log::debug, "got proxy address: ", text.str());
          self.resolve_target(lock);
        }));
  }

  void resolve_target(std::unique_lock<std::mutex>&) {
    // The target is resolved locally even when a proxy is in use; async_connect later gets both
    // the endpoint and the host name.
    resolver.async_resolve(
        job->host(), job->service(), boost::asio::ip::resolver_base::address_configured,
        resume([](connect_op& self, std::unique_lock<std::mutex>& lock, error_code ec, const results_type& results) {
          if (ec) return self.finalize(lock, ec);
          log_endpoints(self.logger, results);
          self.endpoints = results;
          self.endpoint_index = 0;
          self.attempt(lock, {});
        }));
  }

  void attempt(std::unique_lock<std::mutex>& lock, error_code last) {
    // Endpoints are tried one after another, and the last error wins. With two that both fail, the
    // index goes from 0 to 1 to 2, and the job gets the error of the second.
    if (endpoint_index >= endpoints.size()) {
      // No endpoint at all is "host not found", never a success without a connection.
      return finalize(lock, last ? last : error_code(boost::asio::error::host_not_found));
    }
    try {
      // Each attempt builds a new connection, which replaces the one that failed.
      tcp = make_tcp_connection(job->ssl(), proxy, boost::asio::any_io_executor(executor));
    } catch (const boost::system::system_error& e) {
      return finalize(lock, e.code());
    }
    if (!tcp) return finalize(lock, error::not_implemented);
    const auto endpoint = std::next(endpoints.begin(), static_cast<std::ptrdiff_t>(endpoint_index))->endpoint();
    logger.write(log::debug, aux::format_safe("connecting to %1%", endpoint));
    // Limits a single attempt, so that one silent endpoint can't use up the time for the rest.
    // Three silent ones take up to 45 seconds, unless the overall connect timeout ends the
    // operation sooner.
    tcp->expires_after(attempt_timeout);
    tcp->async_connect(endpoint, job->host(),
                       resume([endpoint](connect_op& self, std::unique_lock<std::mutex>& lock, error_code ec, int) {
                         // Lifts the attempt's limit, which would otherwise still be running on
                         // the connection once it is handed over.
                         self.tcp->expires_never();
                         if (!ec) return self.finalize(lock, {});
                         self.logger.write(log::warning, aux::format_safe("can't connect to %1%, ec = %2%, %3%",
                                                                          endpoint, ec, ec.message()));
                         ++self.endpoint_index;
                         self.attempt(lock, ec);
                       }));
  }

 public:
  // The single exit of the operation. The flag ensures that the job is completed once, however
  // many handlers still arrive.
  void finalize(std::unique_lock<std::mutex>& lock, error_code ec) {
    if (finalized) return;
    finalized = true;
    if (timed_out) ec = error::timeout;
    connect_timer.cancel();
    pending_timer.cancel();
    std::shared_ptr<http::connection> result;
    if (!ec) {
      // A connection found by lookup while waiting is used as it is; otherwise the new TCP
      // connection is wrapped here and moves out of the operation.
      if (!connection && tcp) {
        std::chrono::nanoseconds limit;
        {
          boost::shared_lock<boost::shared_mutex> pool_lock(pool->mutex);
          limit = pool->transact_timeout;
        }
        connection = std::make_shared<http::connection>(job->host(), job->service(), job->ssl(), std::move(tcp), limit);
      }
      result = connection;
    }
    if (job->cached()) {
      if (pool->disposed) {
        ec = error::pool_disposed;
      } else if (!ec && result) {
        // Refused when the proxy settings changed meanwhile: the connection then serves this job only.
        pool->attach(result, generation);
      }
      // Released after attach, so that a waiter which gets the slot can't do so before the
      // connection is in the cache; in the reverse order it could open a second one for the same
      // key.
      if (holds_pending) pool->release_pending(job);
    }
    // An error goes out without a connection, for instance when the pool was disposed after the
    // connect had succeeded.
    if (ec) result.reset();
    auto* done = job;
    job = nullptr;
    // The mutex is released and the pool told before the job is completed, since the completion
    // may run the caller's code, which could start another connect. The job isn't touched after
    // that.
    lock.unlock();
    pool->leave(this);
    done->complete(ec, std::move(result));
  }

 private:
  friend class pool_impl;

  // Members are initialised in declaration order: pool must come before executor, and executor
  // before the timers and the resolver that are built from it.
  std::shared_ptr<pool_impl> pool;
  boost::asio::any_io_executor executor;
  connect_job_base* job;
  scoped_stop_action_registration stop_registration;
  velmora::proxy_settings proxy;
  std::uint64_t generation = 0;
  boost::asio::steady_timer connect_timer;
  boost::asio::steady_timer pending_timer;
  boost::asio::ip::tcp::resolver resolver;
  results_type endpoints;
  std::size_t endpoint_index = 0;
  const std::chrono::nanoseconds attempt_timeout = std::chrono::seconds(15);
  std::unique_ptr<tcp::connection> tcp;
  std::shared_ptr<http::connection> connection;
  bool timed_out = false;
  bool cancelled = false;
  bool finalized = false;
  bool holds_pending = false;
  http_logger_t<false> logger;
  std::mutex mutex;
};

void pool_impl::cancel_operation(const std::weak_ptr<connect_op>& op) {
  // An operation that has already gone is skipped; a live one only gets its cancellation posted,
  // so this returns without waiting for it.
  if (auto alive = op.lock()) alive->cancel();
}

void pool_impl::initiate_connect(connect_job_base* job) {
  auto refuse = [this, job](error_code ec) {
    // Posted, so that the job isn't completed inside the call that started it; a cache hit below
    // is handled the same way. The job must stay valid until complete is called.
    boost::asio::post(executor, [job, ec] { job->complete(ec, nullptr); });
  };
  if (disposed) return refuse(error::pool_disposed);
  if (job->invalid_scheme()) return refuse(error::invalid_scheme);
  if (job->invalid_url()) return refuse(error::invalid_url);
  std::shared_ptr<http::connection> cached;
  if (job->cached() && lookup(job, cached)) {
    boost::asio::post(executor, [job, cached] { job->complete({}, cached); });
    return;
  }
  auto op = std::make_shared<connect_op>(shared_from_this(), job);
  // The pool may be disposed between the first check and this registration, so a refusal is
  // possible here too.
  if (!enter(op.get(), op)) return refuse(error::pool_disposed);
  // Held while the first step is set up, so a handler that fires early on another thread waits
  // until that is done. Being declared after op, the lock is released before this reference to the
  // operation goes.
  std::unique_lock<std::mutex> lock(op->mutex);
  op->initiate(lock);
}

}  // namespace velmora::http
