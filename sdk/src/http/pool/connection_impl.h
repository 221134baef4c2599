// The state behind a velmora::http::connection, shared with its running transaction and shutdown
// steps (they hold it, so a handle destroyed meanwhile leaves them a valid state), and the
// per-body-type dispatchers of the transaction.
#pragma once

#include "velmora/http/pool/connection.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/basic_parser.hpp>

namespace velmora::http {

class connection::impl {
 public:
  static constexpr std::size_t initial_buffer_limit = 16384;
  static constexpr std::size_t largest_buffer_limit = 131072;
  static constexpr std::uint64_t default_string_body_limit = 8 * 1024 * 1024;

  impl(std::string host, std::string service, bool secure, std::unique_ptr<tcp::connection> tcp,
       std::chrono::nanoseconds tcp_timeout);
  ~impl();  // writes the counter line

  const std::string host;
  const std::string service;
  const bool secure;
  bool closing = false;
  std::unique_ptr<tcp::connection> tcp;
  std::chrono::nanoseconds tcp_timeout;
  boost::beast::flat_buffer buffer{initial_buffer_limit};
  connection_stat counters;
  std::list<std::shared_ptr<transact_job_base>> queue;
  std::uint64_t string_body_limit = default_string_body_limit;
  bool destroyed = false;  // the handle is gone: nothing more starts
  mutable std::mutex mutex;
  http_logger_t<false> logger;

  std::list<std::shared_ptr<transact_job_base>>::iterator find(const transact_job_base* job);
  // Starts the transaction operation for the job; its first step is posted.
  void start(const std::shared_ptr<impl>& self, const std::shared_ptr<transact_job_base>& job);
  // Posts complete_impl(ec) of each job, in order, each call holding its job.
  void post_completions(std::list<std::shared_ptr<transact_job_base>>&& jobs, boost::system::error_code ec);
};

namespace detail {

// What depends on a message's body type. One static object per served body type.
class dispatcher {
 public:
  using parser_type = boost::beast::http::basic_parser<false>;
  virtual bool keep_alive(const connection::response_header& response) const = 0;
  virtual void async_write(tcp::connection& tcp, const connection::request_header& request,
                           connection::transact_op&& op) const = 0;
  // A parser for the caller's response; for a file body the parser writes into the file the
  // response's body holds (taken over until get_response gives it back). Null on failure.
  virtual parser_type* new_parser(connection::response_header& response) const = 0;
  virtual void release_parser(parser_type* parser) const = 0;
  // The status of the answer the parser holds, once its header is parsed.
  virtual unsigned status(const parser_type& parser) const = 0;
  // Moves what the parser holds into the caller's response.
  virtual void get_response(parser_type& parser, connection::response_header& response) const = 0;

 protected:
  ~dispatcher() = default;
};

const dispatcher* get_dispatcher(std::type_index body);

}  // namespace detail

}  // namespace velmora::http
