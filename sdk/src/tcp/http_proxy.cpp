// The HTTP CONNECT connector and the "velmora.tcp.http" category.
#include "velmora/tcp/proxy_connection.h"

#include "velmora/tcp/connection_impl.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <sstream>

namespace velmora::tcp {

using boost::system::error_code;
namespace beast_http = boost::beast::http;

namespace error {
namespace {

// The error value is the HTTP status itself, so a refused tunnel can be told from a socket error
// by category and the proxy's reason read from the code.
class tcp_http_category_t : public boost::system::error_category {
 public:
  const char* name() const noexcept override { return "velmora.tcp.http"; }
  std::string message(int code) const override {
    switch (code) {
      case 100: return "continue";
      case 101: return "switching protocols";
      case 102: return "processing";
      case 200: return "ok";
      case 201: return "created";
      case 202: return "accepted";
      case 203: return "non-authoritative information";
      case 204: return "no content";
      case 205: return "reset content";
      case 206: return "partial content";
      case 207: return "multi-status";
      case 208: return "already reported";
      case 226: return "im used";
      case 300: return "multiple choices";
      case 301: return "moved permanently";
      case 302: return "found";
      case 303: return "see other";
      case 304: return "not modified";
      case 305: return "use proxy";
      case 307: return "temporary redirect";
      case 308: return "permanent redirect";
      case 400: return "bad request";
      case 401: return "unauthorized";
      case 402: return "payment required";
      case 403: return "forbidden";
      case 404: return "not found";
      case 405: return "method not allowed";
      case 406: return "not acceptable";
      case 407: return "proxy authentication required";
      case 408: return "request timeout";
      case 409: return "conflict";
      case 410: return "gone";
      case 411: return "length required";
      case 412: return "precondition failed";
      case 413: return "payload too large";
      case 414: return "uri too long";
      case 415: return "unsupported media type";
      case 416: return "range not satisfiable";
      case 417: return "expectation failed";
      case 421: return "misdirected request";
      case 422: return "unprocessable entity";
      case 423: return "locked";
      case 424: return "failed dependency";
      case 426: return "upgrade required";
      case 428: return "precondition required";
      case 429: return "too many requests";
      case 431: return "request header fields too large";
      case 444: return "connection closed without response";
      case 451: return "unavailable for legal reasons";
      case 499: return "client closed request";
      case 500: return "internal server error";
      case 501: return "not implemented";
      case 502: return "bad gateway";
      case 503: return "service unavailable";
      case 504: return "gateway timeout";
      case 505: return "http version not supported";
      case 506: return "variant also negotiates";
      case 507: return "insufficient storage";
      case 508: return "loop detected";
      case 510: return "not extended";
      case 511: return "network authentication required";
      case 599: return "network connect timeout error";
      default: return "unknown http proxy error";
    }
  }
};

}  // namespace

const boost::system::error_category& tcp_http_category() {
  // The category is compared by identity, so the codes made in step() and those a caller compares
  // with must share this object.
  static const tcp_http_category_t category;
  return category;
}

}  // namespace error

namespace {

// Success statuses that count as an open tunnel. 200 and 226 pass; 209, 302 and 407 do not, and
// step() turns them into errors.
bool accepted_status(unsigned status) { return (status >= 200 && status <= 208) || status == 226; }

// The request as the trace shows it: the authorisation value never reaches a log.
std::string dump(const beast_http::request<beast_http::empty_body>& request) {
  // Works on a copy, because the request itself is about to be sent and must keep the real header
  // value.
  auto shown = request;
  if (shown.find(beast_http::field::proxy_authorization) != shown.end())
    shown.set(beast_http::field::proxy_authorization, "<hidden>");
  std::ostringstream text;
  text << shown.base();
  return text.str();
}

}  // namespace

// A move-only completion handler that walks through the CONNECT exchange. It passes itself to each
// asynchronous call, which calls it back for the next step, so one object at a time owns the
// exchange.
class http_proxy::connect_op {
 public:
  // The value names what has been reached when the handler is next called, not what is being
  // started: connected is set just before async_connect.
  enum position { start, connected, written, answered, finished };

  connect_op(std::unique_lock<std::mutex>& lock, connect_job_base* job, const endpoint_type& proxy,
             const proxy_credentials& credentials)
      : job_(job), state_(std::make_unique<state>(job->self(), proxy, credentials)) {
    // The first step runs under the initiator's lock, with no error yet. It ends by moving this
    // object into a posted handler or into async_connect, so the job does not complete within the
    // constructor.
    error_code ec;
    step(lock, ec);
  }

  void operator()(error_code ec, std::size_t = 0) {
    // This copy keeps the connection, and so the mutex, alive until the lock is gone: step() may
    // move state_ away or finish the job. It is declared before the lock so that it is destroyed
    // after it.
    auto impl = state_->impl;
    std::unique_lock<std::mutex> lock(impl->mutex);
    step(lock, ec);
    // The lock goes by reference down to complete(), which may hand it back released; unlocking it
    // again would throw.
    if (lock.owns_lock()) lock.unlock();
  }

 private:
  // Kept on the heap so that the addresses of the request, the parser and the buffer stay the same
  // when the operation object is moved. The proxy and the credentials are copies, so the caller's
  // may go away once initiation returns.
  struct state {
    state(std::shared_ptr<connection::impl> impl_, const endpoint_type& proxy_, const proxy_credentials& credentials_)
        : impl(std::move(impl_)), proxy(proxy_), credentials(credentials_), buffer(8192) {
      // 11 is Beast's notation for HTTP/1.1.
      request.version(11);
      // Limits what a proxy can make this side hold: a header above 8192 octets fails the read,
      // and the buffer has the same maximum.
      parser.header_limit(8192);
      parser.skip(true);  // the answer to CONNECT has no body
    }
    std::shared_ptr<connection::impl> impl;
    endpoint_type proxy;
    proxy_credentials credentials;
    beast_http::request<beast_http::empty_body> request;
    beast_http::response_parser<beast_http::empty_body> parser;
    boost::beast::flat_buffer buffer;
  };

  // The final destination in host:port form, with an IPv6 address in brackets; for port 443 it
  // ends in ":443". It serves as both the request target and the Host header.
  std::string target() const {
    std::ostringstream text;
    text << job_->get_endpoint();
    return text.str();
  }

  void step(std::unique_lock<std::mutex>& lock, error_code& ec) {
    // The reference points to the heap state, not to this object, so it stays valid after
    // std::move(*this) has emptied state_. Members of the operation itself must not be used after
    // such a move.
    auto& s = *state_;
    auto& logger = s.impl->logger;
    // Failures of earlier steps arrive here whatever the position, so the cases below start with a
    // clear ec.
    if (ec) {
      logger.write(log::info, aux::format_safe("can't establish connection: host = %1%, proxy = %2%, ec = %3%, %4%",
                                               job_->get_endpoint(), s.proxy, ec, ec.message()));
      return finish(lock, ec);
    }
    switch (position_) {
      case start: {
        logger.write(log::trace, aux::format_safe("connection to proxy server: %1%", s.proxy));
        // Set before the move, because the moved object carries the position to the next call.
        position_ = connected;
        auto& socket = s.impl->socket;
        if (!socket.is_open()) {
          socket.open(s.proxy.protocol(), ec);
          if (ec) {
            // The posted call takes the mutex, which is held here, so it cannot be made directly.
            // It comes back with ec set and ends in the error branch above.
            boost::asio::post(s.impl->get_executor(), [op = std::move(*this), ec]() mutable { op(ec); });
            return;
          }
        }
        socket.async_connect(s.proxy, std::move(*this));
        return;
      }
      case connected: {
        s.request.method(beast_http::verb::connect);
        s.request.target(target());
        s.request.set(beast_http::field::host, target());
        // Without credentials the header is left out altogether, and a proxy that insists on them
        // answers with a status such as 407.
        if (!s.credentials.empty())
          s.request.set(beast_http::field::proxy_authorization, s.credentials.as_basic_auth_token());
        s.request.keep_alive(true);
        s.request.prepare_payload();
        logger.write(log::trace, "asking for connection:\n", dump(s.request));
        position_ = written;
        beast_http::async_write(s.impl->socket, s.request, std::move(*this));
        return;
      }
      case written:
        logger.write(log::trace, "waiting for response");
        position_ = answered;
        beast_http::async_read_header(s.impl->socket, s.buffer, s.parser, std::move(*this));
        return;
      case answered: {
        const auto& response = s.parser.get();
        std::ostringstream text;
        text << response.base();
        logger.write(log::trace, "got response:\n", text.str());
        // The plain number is used, so a status that Beast has no name for is still judged. 200
        // leaves ec clear; 407 becomes code 407 of this category, "proxy authentication required".
        const unsigned status = response.result_int();
        // A status below 100 is no answer at all; as a code of the category, 0 would read as an
        // established tunnel.
        if (status < 100) ec = boost::system::errc::make_error_code(boost::system::errc::protocol_error);
        else if (!accepted_status(status)) ec = error_code(static_cast<int>(status), error::tcp_http_category());
        return finish(lock, ec);
      }
      default:
        return;
    }
  }

  // The job pointer is taken out and the position closed before complete() is called, so the
  // operation holds no reference to a job that has been handed back. The lock must be the one
  // guarding the connection.
  void finish(std::unique_lock<std::mutex>& lock, error_code& ec) {
    position_ = finished;
    auto job = job_;
    job_ = nullptr;
    job->complete(lock, ec, 0);
  }

  int position_ = start;
  // Borrowed, not owned: this class does not delete the job and drops the pointer in finish().
  connect_job_base* job_;
  std::unique_ptr<state> state_;
};

http_proxy::http_proxy(executor_type executor) : impl_(impl::make("http_proxy", std::move(executor))) {}
http_proxy::~http_proxy() = default;

void http_proxy::initiate_connect_impl(std::unique_lock<std::mutex>& lock, connect_job_base* job) {
  // The temporary may die at the end of this statement, since its constructor has already moved
  // the contents into the pending asynchronous call.
  connect_op(lock, job, proxy(), credentials());
}

}  // namespace velmora::tcp
