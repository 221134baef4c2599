// velmora::http::pool: hands out keep-alive HTTP/1.1 connections (velmora::http::connection) and
// keeps those it made for reuse, keyed by host, service and TLS flag. At most
// max_connections_to_host connections are cached per key; once a key has that many, further jobs
// share the least loaded one. One connect per key runs at a time: a cached job that finds another
// connecting looks again every connect_retry_interval and takes the connection it made. A cached
// connection that is closing, closed (or readable while idle: the server ended it) or idle longer
// than connection_idle_time is retired, never handed out. Changing the proxy settings retires the
// cache, so no request goes out over a connection made with the earlier settings.
//
// A connect resolves the proxy and the target, builds the connector for the proxy type (direct,
// HTTP CONNECT or SOCKS5, inside TLS for a secure target) and tries each endpoint for at most 15 s,
// the whole under connect_timeout and the job's stop token. A failed connect hands back an empty
// pointer. Completions run on the pool's executor, never inside the initiating call.
//
// The shutdown (run_shutdown) refuses further connects, cancels the running ones, takes every
// connection out of the cache and shuts them all down in parallel; its handler runs once all of that
// has ended. Running operations share the pool's state, so destroying the pool is safe at any time.
#pragma once

#include "velmora/async/stop_token.h"
#include "velmora/http/pool/connection.h"
#include "velmora/tcp/proxy_settings.h"

#include <boost/asio/async_result.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace velmora::http {

class pool {
 public:
  using executor_type = boost::asio::any_io_executor;

  class connect_job_base {
   public:
    connect_job_base(bool cached, std::string&& host, std::string&& service, bool ssl, velmora::stop_token&& stop);
    // From a URL: "http" or "https" in any letter case (none counts as "http"); the service is the
    // URL's port, else 80 or 443.
    connect_job_base(bool cached, std::string&& url, velmora::stop_token&& stop);
    connect_job_base(const connect_job_base&) = delete;
    connect_job_base& operator=(const connect_job_base&) = delete;
    virtual ~connect_job_base() = default;

    const std::string& host() const { return host_; }
    const std::string& service() const { return service_; }
    bool ssl() const { return ssl_; }
    bool cached() const { return cached_; }
    bool invalid_url() const { return invalid_url_; }
    bool invalid_scheme() const { return invalid_scheme_; }
    velmora::stop_token stop_token() const { return stop_; }

    // Calls complete_impl, then deletes the job.
    void complete(boost::system::error_code ec, std::shared_ptr<connection> result);
    virtual void complete_impl(boost::system::error_code ec, std::shared_ptr<connection> result) = 0;

   private:
    bool cached_;
    bool ssl_ = false;
    bool invalid_url_ = false;
    bool invalid_scheme_ = false;
    std::string host_;
    std::string service_;
    velmora::stop_token stop_;
  };

  template <typename Handler>
  class connect_job final : public connect_job_base {
   public:
    template <typename... Arguments>
    connect_job(Handler&& handler, const executor_type& executor, Arguments&&... arguments)
        : connect_job_base(std::forward<Arguments>(arguments)...), base_(std::move(handler), executor) {}
    void complete_impl(boost::system::error_code ec, std::shared_ptr<connection> result) override {
      base_.complete_now(ec, std::move(result));
    }

   private:
    tcp::connection::handler_holder<Handler> base_;
  };

  class shutdown_job_base {
   public:
    virtual ~shutdown_job_base() = default;
    // Calls complete_impl, then deletes the job.
    void complete(boost::system::error_code ec);
    virtual void complete_impl(boost::system::error_code ec) = 0;
  };

  template <typename Handler>
  class shutdown_job final : public shutdown_job_base {
   public:
    shutdown_job(Handler&& handler, const executor_type& executor) : base_(std::move(handler), executor) {}
    void complete_impl(boost::system::error_code ec) override { base_.complete_now(ec); }

   private:
    tcp::connection::handler_holder<Handler> base_;
  };

  class impl_base {
   public:
    virtual ~impl_base() = default;
    virtual void initiate_connect(connect_job_base* job) = 0;
    virtual void initiate_shutdown(shutdown_job_base* job) = 0;
  };

  // Starts the shutdown of a pool; the handler, void(boost::system::error_code), gets no error, or
  // error::pool_disposed when the pool was shut down before.
  struct run_shutdown {
    template <typename Handler>
    void operator()(Handler&& handler, pool* owner) const {
      auto job = std::make_unique<shutdown_job<std::decay_t<Handler>>>(std::forward<Handler>(handler),
                                                                      owner->get_executor());
      owner->impl_->initiate_shutdown(job.release());
    }
  };

  explicit pool(executor_type executor);
  pool(pool&& other) noexcept;
  pool& operator=(pool&& other) noexcept;
  pool(const pool&) = delete;
  pool& operator=(const pool&) = delete;
  // Shuts nothing down; running connects end on their own.
  ~pool();

  executor_type get_executor() const;

  std::size_t max_connections_to_host() const;
  pool& max_connections_to_host(std::size_t value);
  std::chrono::nanoseconds connect_retry_interval() const;
  pool& connect_retry_interval(std::chrono::nanoseconds value);
  std::chrono::nanoseconds connect_timeout() const;
  pool& connect_timeout(std::chrono::nanoseconds value);
  std::chrono::nanoseconds connection_idle_time() const;
  pool& connection_idle_time(std::chrono::nanoseconds value);
  std::chrono::nanoseconds transact_timeout() const;
  pool& transact_timeout(std::chrono::nanoseconds value);
  velmora::proxy_settings proxy_settings() const;
  pool& proxy_settings(velmora::proxy_settings&& settings);
  pool& proxy_settings(const velmora::proxy_settings& settings);

  bool empty() const;
  std::size_t size() const;
  // Takes every connection out of the cache; those still held by callers keep working.
  void reset();
  void force_retire(std::shared_ptr<connection> conn);

  // A connection for a URL, or for host, service and TLS flag. The handler has the signature
  // void(boost::system::error_code, std::shared_ptr<velmora::http::connection>).
  template <typename Token>
  auto async_connect(std::string url, bool cached, velmora::stop_token stop, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, std::shared_ptr<connection>)>(
        [this](auto handler, std::string&& url, bool cached, velmora::stop_token&& stop) {
          start(new connect_job<decltype(handler)>(std::move(handler), get_executor(), cached, std::move(url),
                                                   std::move(stop)));
        },
        token, std::move(url), cached, std::move(stop));
  }

  template <typename Token>
  auto async_connect(std::string host, std::string service, bool ssl, bool cached, velmora::stop_token stop,
                     Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, std::shared_ptr<connection>)>(
        [this](auto handler, std::string&& host, std::string&& service, bool ssl, bool cached,
               velmora::stop_token&& stop) {
          start(new connect_job<decltype(handler)>(std::move(handler), get_executor(), cached, std::move(host),
                                                   std::move(service), ssl, std::move(stop)));
        },
        token, std::move(host), std::move(service), ssl, cached, std::move(stop));
  }

  impl_base* get_impl() const { return impl_.get(); }

 private:
  void start(connect_job_base* job);

  std::shared_ptr<impl_base> impl_;
};

}  // namespace velmora::http
