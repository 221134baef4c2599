// velmora::tcp::connection: an asynchronous byte stream over one TCP socket, the bottom of the
// pooled HTTP stack. Connect, read-some, write-some and shutdown run as heap jobs: the handle
// admits a job under the shared state's mutex (refusals reach the handler through the executor,
// never inside the call), hands it to a step a connector may replace, and the job completes
// exactly once, running the state's completion hook before its handler. One read and one write
// may run at once; connect and shutdown run alone. Each direction has a deadline (never, unless
// set); an operation that outlives it ends with "velmora.tcp" `timeout` and the socket stays open.
//
// The handle is a Boost.Asio asynchronous read/write stream (async_read_some, async_write_some,
// get_executor), so Boost.Beast reads and writes HTTP on it directly. The shared state, with the
// socket and timers, is `connection::impl` (velmora/tcp/connection_impl.h, for connectors).
#pragma once

#include "velmora/tcp/error.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/execution/outstanding_work.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/prefer.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace velmora::tcp {

class connection {
 public:
  class impl;
  using executor_type = boost::asio::any_io_executor;
  using endpoint_type = boost::asio::ip::tcp::endpoint;

  // --- jobs ----------------------------------------------------------------------------------
  class job_base {
   public:
    explicit job_base(const std::shared_ptr<impl>& self) : self_(self) {}
    virtual ~job_base() = default;
    const std::shared_ptr<impl>& self() const { return self_; }

   private:
    std::shared_ptr<impl> self_;
  };

  class connect_job_base : public job_base {
   public:
    connect_job_base(const std::shared_ptr<impl>& self, const endpoint_type& endpoint, const std::string& host,
                     bool nested)
        : job_base(self), endpoint_(endpoint), host_(host), nested_(nested) {}
    const endpoint_type& get_endpoint() const { return endpoint_; }
    void set_endpoint(const endpoint_type& endpoint) { endpoint_ = endpoint; }
    const std::string& get_host() const { return host_; }
    void set_host(const std::string& host) { host_ = host; }
    bool nested() const { return nested_; }

    // Runs the completion hook (unless nested); a failed connect other than `operation_pending`
    // closes the socket, but only under the mutex: a refused connect leaves the socket alone.
    // Unlocks, calls the handler and deletes the job.
    void complete(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec, int protocol);
    virtual void complete_impl(const boost::system::error_code& ec, int protocol) = 0;

   private:
    endpoint_type endpoint_;
    std::string host_;
    bool nested_;
  };

  class read_job_base : public job_base {
   public:
    read_job_base(const std::shared_ptr<impl>& self, std::vector<boost::asio::mutable_buffer>&& buffers)
        : job_base(self), buffers_(std::move(buffers)) {}
    const std::vector<boost::asio::mutable_buffer>& buffers() const { return buffers_; }
    void buffers(std::vector<boost::asio::mutable_buffer>&& buffers) { buffers_ = std::move(buffers); }
    void buffers(const std::vector<boost::asio::mutable_buffer>& buffers) { buffers_ = buffers; }

    void complete(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec, std::size_t transferred);
    virtual void complete_impl(const boost::system::error_code& ec, std::size_t transferred) = 0;

   private:
    std::vector<boost::asio::mutable_buffer> buffers_;
  };

  class write_job_base : public job_base {
   public:
    write_job_base(const std::shared_ptr<impl>& self, std::vector<boost::asio::const_buffer>&& buffers)
        : job_base(self), buffers_(std::move(buffers)) {}
    const std::vector<boost::asio::const_buffer>& buffers() const { return buffers_; }
    void buffers(std::vector<boost::asio::const_buffer>&& buffers) { buffers_ = std::move(buffers); }
    void buffers(const std::vector<boost::asio::const_buffer>& buffers) { buffers_ = buffers; }

    void complete(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec, std::size_t transferred);
    virtual void complete_impl(const boost::system::error_code& ec, std::size_t transferred) = 0;

   private:
    std::vector<boost::asio::const_buffer> buffers_;
  };

  class shutdown_job_base : public job_base {
   public:
    shutdown_job_base(const std::shared_ptr<impl>& self, bool force) : job_base(self), force_(force) {}
    bool force() const { return force_; }
    void force(bool value) { force_ = value; }

    void complete(std::unique_lock<std::mutex>& lock, boost::system::error_code& ec);
    virtual void complete_impl(const boost::system::error_code& ec) = 0;

   private:
    bool force_;
  };

  // The caller's handler, with outstanding work kept on the connection's executor until the job
  // completes. Completions always run on that executor, so the handler is called directly.
  template <typename Handler>
  class handler_holder {
   public:
    handler_holder(Handler&& handler, const executor_type& executor)
        : handler_(std::move(handler)),
          work_(boost::asio::prefer(executor, boost::asio::execution::outstanding_work.tracked)) {}
    template <typename... Arguments>
    void complete_now(Arguments&&... arguments) {
      auto work = std::move(work_);
      std::move(handler_)(std::forward<Arguments>(arguments)...);
    }

   private:
    Handler handler_;
    executor_type work_;
  };

  template <typename Handler>
  class connect_job final : public connect_job_base {
   public:
    connect_job(Handler&& handler, connection* owner, const endpoint_type& endpoint, const std::string& host,
                bool nested = false)
        : connect_job_base(owner->get_impl(), endpoint, host, nested), base_(std::move(handler), owner->get_executor()) {}
    void complete_impl(const boost::system::error_code& ec, int protocol) override { base_.complete_now(ec, protocol); }

   private:
    handler_holder<Handler> base_;
  };

  template <typename Handler>
  class read_job final : public read_job_base {
   public:
    template <typename MutableBufferSequence>
    read_job(Handler&& handler, connection* owner, const MutableBufferSequence& buffers)
        : read_job_base(owner->get_impl(), to_vector<boost::asio::mutable_buffer>(buffers)),
          base_(std::move(handler), owner->get_executor()) {}
    void complete_impl(const boost::system::error_code& ec, std::size_t n) override { base_.complete_now(ec, n); }

   private:
    handler_holder<Handler> base_;
  };

  template <typename Handler>
  class write_job final : public write_job_base {
   public:
    template <typename ConstBufferSequence>
    write_job(Handler&& handler, connection* owner, const ConstBufferSequence& buffers)
        : write_job_base(owner->get_impl(), to_vector<boost::asio::const_buffer>(buffers)),
          base_(std::move(handler), owner->get_executor()) {}
    void complete_impl(const boost::system::error_code& ec, std::size_t n) override { base_.complete_now(ec, n); }

   private:
    handler_holder<Handler> base_;
  };

  template <typename Handler>
  class shutdown_job final : public shutdown_job_base {
   public:
    shutdown_job(Handler&& handler, connection* owner, bool force)
        : shutdown_job_base(owner->get_impl(), force), base_(std::move(handler), owner->get_executor()) {}
    void complete_impl(const boost::system::error_code& ec) override { base_.complete_now(ec); }

   private:
    handler_holder<Handler> base_;
  };

  // --- the handle ----------------------------------------------------------------------------
  connection() = default;
  connection(connection&&) noexcept {}
  connection& operator=(connection&&) noexcept { return *this; }
  virtual ~connection() = default;

  virtual std::shared_ptr<impl>& get_impl() = 0;
  virtual const std::shared_ptr<impl>& get_impl() const = 0;

  // Asynchronous operations; the handler never runs inside the call.
  template <typename Token>
  auto async_connect(const endpoint_type& endpoint, const std::string& host, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, int)>(
        [this, endpoint, host](auto handler) {
          start<connect_job<decltype(handler)>>(&connection::initiate_connect, std::move(handler), this, endpoint, host);
        },
        token);
  }

  template <typename MutableBufferSequence, typename Token>
  auto async_read_some(const MutableBufferSequence& buffers, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [this, &buffers](auto handler) {
          start<read_job<decltype(handler)>>(&connection::initiate_read, std::move(handler), this, buffers);
        },
        token);
  }

  template <typename ConstBufferSequence, typename Token>
  auto async_write_some(const ConstBufferSequence& buffers, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [this, &buffers](auto handler) {
          start<write_job<decltype(handler)>>(&connection::initiate_write, std::move(handler), this, buffers);
        },
        token);
  }

  template <typename Token>
  auto async_shutdown(bool force, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code)>(
        [this, force](auto handler) {
          start<shutdown_job<decltype(handler)>>(&connection::initiate_shutdown, std::move(handler), this, force);
        },
        token);
  }

  // Initiation with a lock that owns mutex(); the job is given up.
  void initiate_connect(std::unique_lock<std::mutex>& lock, connect_job_base* job);
  void initiate_read(std::unique_lock<std::mutex>& lock, read_job_base* job);
  void initiate_write(std::unique_lock<std::mutex>& lock, write_job_base* job);
  void initiate_shutdown(std::unique_lock<std::mutex>& lock, shutdown_job_base* job);

  // Front operations: self-locking, or with the caller's lock on mutex().
  executor_type get_executor() const;
  std::mutex& mutex() const;
  bool is_open() const;
  bool is_open(std::unique_lock<std::mutex>& lock) const;
  void expires_at(std::chrono::steady_clock::time_point deadline);
  void expires_at(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline);
  // A duration beyond the clock's range means never.
  void expires_after(std::chrono::nanoseconds delay);
  void expires_after(std::unique_lock<std::mutex>& lock, std::chrono::nanoseconds delay);
  void expires_never();
  void cancel();
  void cancel(std::unique_lock<std::mutex>& lock);
  void close();
  void close(std::unique_lock<std::mutex>& lock);

  // Steps a connector may replace; each owns the job and ends it exactly once. Public, so that a
  // wrapping connector can hand a job straight to its inner connection's step.
  virtual void initiate_connect_impl(std::unique_lock<std::mutex>& lock, connect_job_base* job) = 0;
  virtual void initiate_read_impl(std::unique_lock<std::mutex>& lock, read_job_base* job);
  virtual void initiate_write_impl(std::unique_lock<std::mutex>& lock, write_job_base* job);
  virtual void initiate_shutdown_impl(std::unique_lock<std::mutex>& lock, shutdown_job_base* job);

 protected:
  void warn_on_unlocked_call(std::unique_lock<std::mutex>& lock, const char* name) const;

 private:
  template <typename Buffer, typename Sequence>
  static std::vector<Buffer> to_vector(const Sequence& buffers) {
    std::vector<Buffer> result;
    for (auto it = boost::asio::buffer_sequence_begin(buffers); it != boost::asio::buffer_sequence_end(buffers); ++it)
      result.push_back(Buffer(*it));
    return result;
  }

  template <typename Job, typename Initiate, typename Handler, typename... Arguments>
  void start(Initiate initiate, Handler&& handler, Arguments&&... arguments) {
    std::unique_lock<std::mutex> lock(mutex());
    auto job = std::make_unique<Job>(std::move(handler), std::forward<Arguments>(arguments)...);
    (this->*initiate)(lock, job.release());
  }
};

}  // namespace velmora::tcp
