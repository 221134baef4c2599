// velmora::http::connection: one keep-alive HTTP/1.1 client connection over a connected
// velmora::tcp::connection. Transactions (one request, its response) queue on it and run one
// after the other, never pipelined: the front of the queue is the active one. A transaction that
// ends with a complete response allowing keep-alive starts the next; any other end (the response
// closes the connection or runs to its end, a time-out, cancel, read or write error, parse error,
// body limit) marks the connection closing: the transactions behind it fail with
// error::connection_closed and it is never used again, so no response is read as the answer to
// another request. Every completion runs on get_executor(), never inside a call that queues or
// cancels, and never with the connection's mutex held.
//
// Bodies served: boost::beast::http::empty_body, string_body and basic_file_body<file_posix>
// (requests and responses). A string response body is limited (string_body_limit, 8 MiB unless
// set); a file response body is written into the file the caller's response body holds open, and a
// file request body is read from the caller's open file (its position moves).
#pragma once

#include "velmora/async/stop_token.h"
#include "velmora/http/pool/error.h"
#include "velmora/tcp/connection.h"

#include <boost/beast/http/message.hpp>

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

namespace velmora::http {

struct connection_stat {
  std::uint64_t bytes_read = 0;
  std::uint64_t bytes_written = 0;
  std::uint64_t transactions = 0;     // queued
  std::uint64_t transactions_ok = 0;  // completed without failure
  std::uint64_t max_payload = 0;      // the most transactions queued at once
};

class connection {
 public:
  class impl;
  class transact_op;
  class shutdown_op;
  using request_header = boost::beast::http::header<true, boost::beast::http::fields>;
  using response_header = boost::beast::http::header<false, boost::beast::http::fields>;
  using executor_type = boost::asio::any_io_executor;

  // One transaction. It refers to the caller's request and response, which must outlive its
  // completion; it is queued through a std::shared_ptr.
  class transact_job_base {
   public:
    transact_job_base(connection* owner, const request_header* request, std::type_index request_body,
                      response_header* response, std::type_index response_body, velmora::stop_token stop);
    transact_job_base(const transact_job_base&) = delete;
    transact_job_base& operator=(const transact_job_base&) = delete;
    virtual ~transact_job_base();

    // Ends the job early: the active transaction by closing the TCP connection (it then completes
    // with the aborted read's or write's code), a waiting one with operation_aborted through the
    // executor. Nothing for a job no longer queued. Any thread.
    void cancel();
    // Called by the transaction with a lock on the connection's mutex: counters, closing, the
    // next transaction; then unlocks and completes. A job no longer queued is not completed and
    // the lock stays held.
    void complete(std::unique_lock<std::mutex>& lock, boost::system::error_code ec, std::size_t bytes_written,
                  std::size_t bytes_read);
    // Whether the response as it stands allows keep-alive.
    bool keep_alive() const;

    virtual void complete_impl(boost::system::error_code ec) = 0;

    const request_header* request() const { return request_; }
    response_header* response() const { return response_; }
    std::type_index request_body() const { return request_body_; }
    std::type_index response_body() const { return response_body_; }

   private:
    friend class connection;
    friend class transact_op;
    std::weak_ptr<impl> owner_;
    const request_header* request_;
    std::type_index request_body_;
    response_header* response_;
    std::type_index response_body_;
    velmora::stop_token stop_;
    scoped_stop_action_registration registration_;
    bool cancelled_ = false;        // guarded by the connection's mutex
    bool ends_connection_ = false;  // set by the transaction: the connection can't carry another
  };

  template <typename Handler>
  class transact_job final : public transact_job_base {
   public:
    template <typename RequestBody, typename ResponseBody>
    transact_job(Handler&& handler, connection* owner, const boost::beast::http::request<RequestBody>& request,
                 boost::beast::http::response<ResponseBody>& response, velmora::stop_token stop)
        : transact_job_base(owner, &request, typeid(RequestBody), &response, typeid(ResponseBody), std::move(stop)),
          base_(std::move(handler), owner->get_executor()) {}
    void complete_impl(boost::system::error_code ec) override { base_.complete_now(ec); }

   private:
    tcp::connection::handler_holder<Handler> base_;
  };

  class shutdown_job_base {
   public:
    explicit shutdown_job_base(connection* owner) : owner_(owner) {}
    virtual ~shutdown_job_base() = default;
    connection* owner() const { return owner_; }
    // Calls complete_impl, then deletes the job.
    void complete(boost::system::error_code ec);
    virtual void complete_impl(boost::system::error_code ec) = 0;

   private:
    connection* owner_;
  };

  template <typename Handler>
  class shutdown_job final : public shutdown_job_base {
   public:
    shutdown_job(Handler&& handler, connection* owner)
        : shutdown_job_base(owner), base_(std::move(handler), owner->get_executor()) {}
    void complete_impl(boost::system::error_code ec) override { base_.complete_now(ec); }

   private:
    tcp::connection::handler_holder<Handler> base_;
  };

  // Starts the shutdown of `owner` with the caller's lock on its mutex (released on return).
  struct run_shutdown {
    template <typename Handler>
    void operator()(Handler&& handler, connection* owner, std::unique_lock<std::mutex>& lock) const {
      auto job = std::make_unique<shutdown_job<std::decay_t<Handler>>>(std::forward<Handler>(handler), owner);
      owner->initiate_shutdown(lock, job.release());
    }
  };

  connection(std::string host, std::string service, bool secure, std::unique_ptr<tcp::connection> tcp);
  connection(std::string host, std::string service, bool secure, std::unique_ptr<tcp::connection> tcp,
             std::chrono::nanoseconds tcp_timeout);
  // Takes over the queue, counters, buffer, time limit and TCP connection; the moved-from
  // connection keeps its host, service and security flag, no TCP connection and an empty queue.
  connection(connection&& other);
  connection(const connection&) = delete;
  connection& operator=(const connection&) = delete;
  // Completes every queued transaction with operation_aborted (through the executor) and closes
  // the TCP connection. The counter line is written once the last transaction step has ended.
  ~connection();

  // Queues a transaction of `request`; the response goes into `response`. The handler, of
  // signature void(boost::system::error_code), runs once on get_executor(): success when a whole
  // response was read. A stop request on `stop` cancels the transaction. On a connection that is
  // closing (or shut down) it completes at once, through the executor, with
  // error::connection_closed.
  template <typename RequestBody, typename ResponseBody, typename Token>
  auto async_transact(const boost::beast::http::request<RequestBody>& request,
                      boost::beast::http::response<ResponseBody>& response, velmora::stop_token stop, Token&& token) {
    return boost::asio::async_initiate<Token, void(boost::system::error_code)>(
        [this, &request, &response, stop](auto handler) {
          auto job = std::make_shared<transact_job<decltype(handler)>>(std::move(handler), this, request, response, stop);
          std::unique_lock<std::mutex> lock(mutex());
          enqueue(lock, std::move(job));
        },
        token);
  }

  // With a lock on mutex(): appends the job, counts it, connects its stop token and starts it when
  // it is the front entry (or completes it with connection_closed on a closing connection).
  void enqueue(std::unique_lock<std::mutex>& lock, std::shared_ptr<transact_job_base> job);

  const std::string& host() const;
  const std::string& service() const;
  bool secure() const;
  bool is_idle() const;
  std::size_t payload() const;
  void stat(connection_stat* out) const;
  executor_type get_executor() const;
  std::mutex& mutex() const;
  std::chrono::nanoseconds tcp_timeout() const;
  connection& tcp_timeout(std::chrono::nanoseconds value);
  std::uint64_t string_body_limit() const;
  connection& string_body_limit(std::uint64_t bytes);
  // Whether the connection will run no further transaction.
  bool closing() const;
  // The read buffer's current size limit (it grows from 16384 up to 131072 bytes).
  std::size_t buffer_limit() const;

  // With the caller's lock on mutex():
  bool is_idle_nolock() const;
  bool closing_nolock() const;
  // Whether an idle connection can carry another transaction: not closing, its socket open, the
  // server has not ended it, and (without TLS) has sent nothing meanwhile.
  bool reusable_nolock() const;
  std::size_t payload_nolock() const;
  bool active(std::unique_lock<std::mutex>& lock, transact_job_base* job) const;
  // Takes a job back without completing it. Drop the returned reference only after unlocking: the
  // job's end waits for a stop action already running, which may be waiting for this mutex.
  std::shared_ptr<transact_job_base> release(std::unique_lock<std::mutex>& lock, transact_job_base* job);
  void initiate_transact(std::unique_lock<std::mutex>& lock, transact_job_base* job);
  // Fails the waiting transactions with operation_aborted, then shuts the TCP connection down,
  // retrying every 200 ms (ten tries) while the active transaction still uses it. The job gets the
  // last failure when every try failed. Releases the lock.
  void initiate_shutdown(std::unique_lock<std::mutex>& lock, shutdown_job_base* job);

 private:
  std::shared_ptr<impl> impl_;
};

}  // namespace velmora::http
