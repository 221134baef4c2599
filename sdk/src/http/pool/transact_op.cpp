// One transaction on a connection: write the request with Boost.Beast's serializer, read the
// response through a parser in a read loop of our own (deadline per read, growing buffer, interim
// answers read past to the final one), map the codes that mean the server dropped the connection,
// and hand the result to the job.
#include "connection_impl.h"

#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/file_posix.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <cerrno>
#include <limits>

namespace velmora::http {

namespace beast_http = boost::beast::http;
using boost::system::error_code;

class connection::transact_op {
 public:
  struct state {
    std::shared_ptr<impl> owner;
    std::shared_ptr<transact_job_base> job;
    http_logger_t<false> logger;
    std::size_t bytes_written = 0;
    std::size_t bytes_read = 0;
    const detail::dispatcher* request_dispatcher = nullptr;
    const detail::dispatcher* response_dispatcher = nullptr;
    detail::dispatcher::parser_type* parser = nullptr;
    bool ended_by_eof = false;

    state(std::shared_ptr<impl> owner, std::shared_ptr<transact_job_base> job)
        : owner(std::move(owner)), job(std::move(job)), logger(http_logger_t<false>::scope, "transact", this) {}
  };

  enum step { start, written, received };

  transact_op(const std::shared_ptr<impl>& owner, const std::shared_ptr<transact_job_base>& job)
      : state_(std::make_shared<state>(owner, job)) {
    auto& s = *state_;
    s.request_dispatcher = detail::get_dispatcher(job->request_body());
    s.response_dispatcher = detail::get_dispatcher(job->response_body());
    error_code ec;
    if (!s.request_dispatcher || !s.response_dispatcher) ec = error::not_implemented;
    boost::asio::post(owner->tcp->get_executor(), [op = std::move(*this), ec]() mutable { op(ec, 0); });
  }

  void operator()(error_code ec, std::size_t n = 0) {
    auto keep = state_;
    std::shared_ptr<transact_job_base> finishedJob;  // dropped after the lock is released
    std::unique_lock<std::mutex> lock(keep->owner->mutex);
    (*this)(lock, ec, n, finishedJob);
  }

 private:
  void operator()(std::unique_lock<std::mutex>& lock, error_code ec, std::size_t n,
                  std::shared_ptr<transact_job_base>& finishedJob) {
    auto& s = *state_;
    auto& conn = *s.owner;
    if (!ec && (s.job->cancelled_ || conn.destroyed)) ec = boost::asio::error::operation_aborted;
    if (ec && step_ == received) {
      s.bytes_read += n;
      ec = end_of_input(ec);
    } else if (step_ == received) {
      s.bytes_read += n;
      conn.buffer.commit(n);
      ec = parse();
      if (!ec && !s.parser->is_done()) return read_some(conn);
    }
    if (ec || (step_ == received && s.parser->is_done())) return finish(lock, map(ec), finishedJob);

    switch (step_) {
      case start:
        step_ = written;
        // Each transaction sets its own deadline: one that passed while the connection sat idle
        // must not fail it.
        conn.tcp->expires_after(conn.tcp_timeout);
        s.request_dispatcher->async_write(*conn.tcp, *s.job->request(), std::move(*this));
        return;
      case written:
        s.bytes_written += n;
        if (!new_parser()) {
          ec = boost::system::errc::make_error_code(boost::system::errc::not_enough_memory);
          return finish(lock, ec, finishedJob);
        }
        step_ = received;
        return read_some(conn);
      case received:
        return;
    }
  }

  bool new_parser() {
    auto& s = *state_;
    auto& conn = *s.owner;
    s.parser = s.response_dispatcher->new_parser(*s.job->response());
    if (!s.parser) return false;
    s.parser->header_limit(32768);
    s.parser->body_limit(s.job->response_body() == typeid(beast_http::string_body)
                             ? conn.string_body_limit
                             : std::numeric_limits<std::uint64_t>::max());
    s.parser->eager(true);
    if (s.job->request()->method() == beast_http::verb::head) s.parser->skip(true);
    return true;
  }

  // A complete interim answer (100, 102-199) makes way for the final one, which follows on the
  // connection; a 101 nobody asked for ends the transaction. The parser's message goes through the
  // caller's response so that a file body stays with the next parser.
  error_code next_answer() {
    auto& s = *state_;
    const unsigned status = s.response_dispatcher->status(*s.parser);
    // A status below 100 has no class: no answer this transaction can report.
    if (status < 100 || status == 101) return boost::system::errc::make_error_code(boost::system::errc::protocol_error);
    if (status / 100 != 1) return {};
    s.response_dispatcher->get_response(*s.parser, *s.job->response());
    s.response_dispatcher->release_parser(s.parser);
    s.parser = nullptr;
    if (!new_parser()) return boost::system::errc::make_error_code(boost::system::errc::not_enough_memory);
    return {};
  }

  void read_some(impl& conn) {
    conn.tcp->expires_after(conn.tcp_timeout);
    auto space = conn.buffer.prepare(conn.buffer.max_size() - conn.buffer.size());
    conn.tcp->async_read_some(space, std::move(*this));
  }

  // Feeds the buffered bytes to the parser; no error with the parser not done means "read more".
  error_code parse() {
    auto& s = *state_;
    auto& buffer = s.owner->buffer;
    bool progress = false;
    for (;;) {
      while (buffer.size() > 0 && !s.parser->is_done()) {
        error_code ec;
        const auto used = s.parser->put(buffer.data(), ec);
        buffer.consume(used);
        if (used > 0) progress = true;
        if (ec == beast_http::error::need_more) break;
        if (ec) return ec;
        if (used == 0) break;
      }
      if (!s.parser->is_done()) break;
      const unsigned before = s.response_dispatcher->status(*s.parser);
      if (auto ec = next_answer()) return ec;
      if (before / 100 != 1) break;  // the final answer is complete
    }
    if (!progress && buffer.size() == buffer.max_size() && !s.parser->is_done()) {
      if (buffer.max_size() >= impl::largest_buffer_limit) return beast_http::error::need_buffer;
      buffer.max_size(std::min(buffer.max_size() * 2, impl::largest_buffer_limit));
    }
    return {};
  }

  // A read ended: a body that runs to the end of the connection is finished by the end of input
  // (a plain end of file, or a TLS peer closing without its close message); anything else stays a
  // failure.
  error_code end_of_input(error_code ec) {
    auto& s = *state_;
    const bool tlsShortRead = ec.category().name() == std::string("asio.ssl.stream") && ec.value() == 1;
    if ((ec == boost::asio::error::eof || tlsShortRead) && s.parser && s.parser->got_some() && s.parser->need_eof()) {
      if (tlsShortRead)
        s.logger.write(log::warning, "server made force close instead of normal shutdown, probably response is incomplete");
      error_code eof;
      s.parser->put_eof(eof);
      if (!eof) {
        s.ended_by_eof = true;
        return {};
      }
      return eof;
    }
    return ec;
  }

  error_code map(error_code ec) const {
    const auto& s = *state_;
    const bool tlsShortRead = ec.category().name() == std::string("asio.ssl.stream") && ec.value() == 1;
    if (tlsShortRead || ec == boost::system::errc::connection_aborted || ec == boost::system::errc::connection_reset ||
        (ec == beast_http::error::end_of_stream && s.bytes_written > 0))
      return error::connection_closed;
    return ec;
  }

  void finish(std::unique_lock<std::mutex>& lock, error_code ec, std::shared_ptr<transact_job_base>& finishedJob) {
    auto& s = *state_;
    auto& conn = *s.owner;
    if (s.parser) {
      if (s.parser->got_some() || s.job->response_body() == typeid(beast_http::file_body))
        s.response_dispatcher->get_response(*s.parser, *s.job->response());
      s.response_dispatcher->release_parser(s.parser);
      s.parser = nullptr;
    }
    // Anything but a whole response, or bytes the server sent beyond it, and the connection can
    // carry no further transaction.
    s.job->ends_connection_ = ec.failed() || s.ended_by_eof || conn.buffer.size() > 0;
    finishedJob = s.job;
    s.job->complete(lock, ec, s.bytes_written, s.bytes_read);
  }

  std::shared_ptr<state> state_;
  step step_ = start;
};

void connection::impl::start(const std::shared_ptr<impl>& self, const std::shared_ptr<transact_job_base>& job) {
  transact_op op(self, job);
}

// --- dispatchers -----------------------------------------------------------------------------------

namespace detail {
namespace {

template <typename Body>
class dispatcher_impl final : public dispatcher {
 public:
  using request_type = beast_http::request<Body>;
  using response_type = beast_http::response<Body>;
  using parser_impl = beast_http::response_parser<Body>;

  bool keep_alive(const connection::response_header& response) const override {
    return static_cast<const response_type&>(response).keep_alive();
  }

  void async_write(tcp::connection& tcp, const connection::request_header& request,
                   connection::transact_op&& op) const override {
    const auto& message = static_cast<const request_type&>(request);
    if constexpr (beast_http::is_mutable_body_writer<Body>::value) {
      // A file body is read through the caller's open file (its position moves).
      beast_http::async_write(tcp, const_cast<request_type&>(message), std::move(op));
    } else {
      beast_http::async_write(tcp, message, std::move(op));
    }
  }

  parser_type* new_parser(connection::response_header& response) const override {
    try {
      auto parser = std::make_unique<parser_impl>();
      if constexpr (std::is_same_v<Body, beast_http::file_body>)
        parser->get().body() = std::move(static_cast<response_type&>(response).body());
      return parser.release();
    } catch (...) {
      return nullptr;
    }
  }

  void release_parser(parser_type* parser) const override { delete static_cast<parser_impl*>(parser); }

  unsigned status(const parser_type& parser) const override {
    return static_cast<const parser_impl&>(parser).get().result_int();
  }

  void get_response(parser_type& parser, connection::response_header& response) const override {
    static_cast<response_type&>(response) = static_cast<parser_impl&>(parser).release();
  }
};

const dispatcher_impl<beast_http::empty_body> empty_dispatcher;
const dispatcher_impl<beast_http::string_body> string_dispatcher;
const dispatcher_impl<beast_http::file_body> file_dispatcher;

}  // namespace

const dispatcher* get_dispatcher(std::type_index body) {
  if (body == typeid(beast_http::empty_body)) return &empty_dispatcher;
  if (body == typeid(beast_http::string_body)) return &string_dispatcher;
  if (body == typeid(beast_http::file_body)) return &file_dispatcher;
  return nullptr;
}

}  // namespace detail

}  // namespace velmora::http
