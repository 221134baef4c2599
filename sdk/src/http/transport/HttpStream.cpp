// The plain and TLS stream objects and every asynchronous operation of the transport: direct
// connection, opening (TLS verification and handshake included), request writing with
// response-header reading, body reading and closing. The operations are instantiated here only,
// for the type-erased handlers of HttpStream.h.
#include "transport/HttpStream.h"

#include "transport/authorization.h"
#include "url_for_log.h"
#include "velmora/http/HttpError.h"
#include "velmora/core/logger.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/format.hpp>
#include <boost/make_shared.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>
#include <optional>
#include <sstream>

namespace velmora::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using boost::system::error_code;
using tcp = asio::ip::tcp;

namespace detail {

namespace {

// An operation here is a small object that moves itself into the next Asio or Beast call as its
// completion handler. Opening connects, directly or through a proxy, shakes hands for TLS, writes
// the request and leaves the parser, positioned after the response header, in the stream's state;
// body reads continue with that parser and the same buffer, so they need a finished open. Socket,
// parser, buffer and resolver sit in one state object behind one mutex. Operations reach it by raw
// pointer, so they must own the stream before touching it, and they release the mutex before
// running a handler.
constexpr const char* channel = "http";
using Parser = bhttp::response_parser<bhttp::buffer_body>;
using Request = bhttp::request<bhttp::span_body<char>>;
using OpLogger = std::shared_ptr<logger_t<false>>;

// The tag given by the caller marks the log lines; without one the fallback address does, for
// which the operations pass their stream. The logger is shared because the operations that hold it
// are moved from one handler to the next.
OpLogger makeLogger(const char* className, const void* tag, const void* fallback) {
  return std::make_shared<logger_t<false>>(channel, className, tag ? tag : fallback);
}

// Refusals found before any I/O are delivered through here, so the handler runs from the executor
// and not inside the call that started the operation. Callers release the stream's mutex first.
// The arguments are copied into the posted function, because the caller's frame is gone by the
// time it runs.
template <class... Args>
void post(const asio::any_io_executor& executor, std::function<void(Args...)> handler, Args... args) {
  asio::post(executor, [handler = std::move(handler), args...]() mutable { handler(args...); });
}

// Streaming a code gives its category name and number, such as system:110. The number alone would
// be ambiguous, since system, TLS, HTTP and SOCKS codes all pass through these log lines.
std::string codeText(const error_code& ec) {
  std::ostringstream text;
  text << ec;
  return text.str();
}

// The length 3 is spelled out because the set itself contains a NUL, at which a plain literal
// would be cut off. A CR or LF inside a header name or value would end the line early and turn the
// rest into a header line of its own.
bool hasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Stream state

struct HttpBase::State {
  State(const iptree& options_, const void* tag_, const char* className)
      : options(options_), tag(tag_), buffer(16384), logger(channel, className, tag_) {
    // Reads fill the free room of the buffer (at least 512 bytes): without the room reserved up
    // front every read of the body would take 512 bytes.
    buffer.reserve(16384);
  }
  // HttpBase owns the state through a pointer to this base, so the destructor has to be virtual
  // for the socket or TLS members of the derived states to be destroyed.
  virtual ~State() = default;
  virtual tcp::socket& socket() = 0;
  virtual bool tls() const = 0;

  // A copy of the caller's tree. The request body is sent straight out of this copy without
  // another one, so the "content" node must not change while a request is being written.
  iptree options;
  const void* tag;
  // Reading the header can pull in the first bytes of the body as well. They stay here and are
  // consumed by the next body read, so the same buffer has to serve both.
  beast::flat_buffer buffer;
  // Null until a final response header has been read successfully; interim answers do not get this
  // far. Body reads are refused with not_connected while it is null.
  std::shared_ptr<Parser> parser;
  // False means that the request itself goes to an HTTP proxy, with an absolute URL as target and
  // the proxy login in its own field. asyncConnect sets it before connecting, and the request is
  // built from it afterwards.
  bool transparent = false;
  // Filled by the first asyncConnect and not emptied afterwards, so it also marks the stream as
  // used: a second connect is refused with in_progress, even after a close. Proxy connections use
  // it twice, for the proxy's name and then for the destination's.
  std::optional<tcp::resolver> resolver;
  // Guards the state against handlers running on several threads. It is not recursive, so a method
  // that takes a StreamLock must be called with the lock held, and the overload without one must
  // not be.
  mutable boost::mutex mutex;
  logger_t<true> logger;
};

namespace {

struct PlainState : HttpBase::State {
  PlainState(asio::any_io_executor executor, const iptree& options, const void* tag)
      : State(options, tag, "HttpStream"), socket_(std::move(executor)) {}
  tcp::socket& socket() override { return socket_; }
  bool tls() const override { return false; }
  tcp::socket socket_;
};

// The option holds the numeric value of Asio's own method enumeration, which is cast without
// translation. Without the option the context speaks TLS 1.3 and nothing older.
asio::ssl::context::method sslMethod(const iptree& options) {
  const auto method = options.get_optional<int>("ssl.method");
  return static_cast<asio::ssl::context::method>(method ? *method : static_cast<int>(asio::ssl::context::tlsv13));
}

// The context is fully set up before the stream is made from it: OpenSSL copies the verify mode
// into each connection when the connection is created, so a mode set later would leave the peer
// unchecked.
asio::ssl::context makeTlsContext(const iptree& options) {
  asio::ssl::context context(sslMethod(options));
  context.set_options(asio::ssl::context::default_workarounds);
  context.set_verify_mode(asio::ssl::verify_peer);
  context.set_default_verify_paths();
  SSL_CTX* native = context.native_handle();
  // With auto retry an OpenSSL read carries on after records that hold no application data, such
  // as the session tickets a TLS 1.3 server sends after the handshake. The modes already set are
  // read first and kept.
  SSL_CTX_set_mode(native, SSL_CTX_get_mode(native) | SSL_MODE_AUTO_RETRY);
  return context;
}

struct TlsState : HttpBase::State {
  TlsState(asio::any_io_executor executor, const iptree& options, const void* tag)
      : State(options, tag, "HttpSStream"), context(makeTlsContext(options)), stream(std::move(executor), context) {}
  tcp::socket& socket() override { return stream.next_layer(); }
  bool tls() const override { return true; }
  // Must stay declared before the stream: members are initialized in this order, and the stream
  // creates its connection from the finished context.
  asio::ssl::context context;
  asio::ssl::stream<tcp::socket> stream;
};

}  // namespace

HttpBase::HttpBase(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defaulted here and not in the header, because the unique_ptr can destroy the state only where
// its type is complete.
HttpBase::~HttpBase() = default;

boost::mutex& HttpBase::mutex() const { return state_->mutex; }
const iptree& HttpBase::options() const { return state_->options; }
const void* HttpBase::tag() const { return state_->tag; }

// Takes the mutex and forwards to the overload for callers that already hold it. Calling this one
// with the lock held would deadlock.
bool HttpBase::isOpen() const {
  StreamLock lock(state_->mutex);
  return isOpen(lock);
}

bool HttpBase::isOpen(StreamLock&) const { return state_->socket().is_open(); }

void HttpBase::close(error_code& ec) {
  StreamLock lock(state_->mutex);
  close(lock, ec);
}

// Cancelling first makes pending operations complete with operation_aborted; they then wait for
// the mutex held here. Errors of cancel and shutdown, for instance on a socket that was not
// connected, are logged and the work goes on, so the descriptor is closed in any case. The caller
// sees the result of the final close alone.
void HttpBase::close(StreamLock&, error_code& ec) {
  // A name resolution still running would otherwise go on to connect a closed stream.
  if (state_->resolver) state_->resolver->cancel();
  auto& socket = state_->socket();
  auto& log = state_->logger;
  error_code step;
  socket.cancel(step);
  if (step) log.write(log::debug, aux::format_safe("socket::cancel finished with ec = %1%, %2%", codeText(step), step.message()));
  socket.shutdown(tcp::socket::shutdown_both, step);
  if (step) log.write(log::debug, aux::format_safe("socket::shutdown finished with ec = %1%, %2%", codeText(step), step.message()));
  socket.close(ec);
  if (ec) log.write(log::debug, aux::format_safe("socket::close finished with ec = %1%, %2%", codeText(ec), ec.message()));
}

// Gives an empty set, shared by all streams, until the header has been read, so callers need no
// null check. Otherwise the reference points into the stream's parser: it outlives the lock taken
// here but not the stream, and callers must not keep it longer.
const bhttp::fields& HttpBase::headers() const {
  static const bhttp::fields empty;
  StreamLock lock(state_->mutex);
  if (state_->parser && state_->parser->is_header_done()) return state_->parser->get();
  return empty;
}

bool HttpBase::headerRead(StreamLock&) const { return state_->parser && state_->parser->is_header_done(); }

// Zero stands for "no response yet". It cannot be confused with a received status, because the
// header exchange turns a status below 100 into an error and does not store its parser.
unsigned HttpBase::status(StreamLock&) const {
  return state_->parser && state_->parser->is_header_done() ? state_->parser->get().result_int() : 0;
}

namespace {

// Called from the destructors of the derived streams while the state still exists. The mutex is
// already held, hence the close overload that takes the lock. The error is dropped, as a
// destructor has nobody to report it to. The lock is a local, so it is released before the state
// and its mutex are destroyed.
void destroyStream(HttpBase& base, HttpBase::State& state) {
  StreamLock lock(state.mutex);
  const bool open = state.socket().is_open();
  state.logger.write(log::trace, "destroying ", open ? "active" : "closed", " stream");
  if (open) {
    error_code ignored;
    base.close(lock, ignored);
  }
}

}  // namespace

HttpStream::HttpStream(asio::any_io_executor executor, const iptree& options, const void* tag)
    : HttpBase(std::make_unique<PlainState>(std::move(executor), options, tag)) {
  state_->logger.write(log::trace, "new stream");
}

HttpStream::~HttpStream() { destroyStream(*this, *state_); }

// self_ can be filled in only once a shared pointer to the stream exists, which is after the
// constructor has returned. Streams should therefore be created through this function and not by
// calling the constructor.
boost::shared_ptr<HttpStream> HttpStream::make(asio::any_io_executor executor, const iptree& options, const void* tag) {
  auto stream = boost::make_shared<HttpStream>(std::move(executor), options, tag);
  stream->self_ = stream;
  return stream;
}

HttpSStream::HttpSStream(asio::any_io_executor executor, const iptree& options, const void* tag)
    : HttpBase(std::make_unique<TlsState>(std::move(executor), options, tag)) {
  state_->logger.write(log::trace, "new stream");
}

HttpSStream::~HttpSStream() { destroyStream(*this, *state_); }

boost::shared_ptr<HttpSStream> HttpSStream::make(asio::any_io_executor executor, const iptree& options,
                                                 const void* tag) {
  auto stream = boost::make_shared<HttpSStream>(std::move(executor), options, tag);
  stream->self_ = stream;
  return stream;
}

// ---------------------------------------------------------------------------------------------
// Request writing

namespace {

// The method of the option "method" (a decimal number of Beast's verb); GET when absent or not a
// number; bad_method for a number outside Beast's verbs.
error_code requestMethod(const iptree& options, bhttp::verb& method) {
  // The whole text must be a number after trimming: "4" and " 4 " give POST, while "4x" and an
  // empty text leave GET in place. "0" is the value of the unknown verb and is refused with
  // bad_method, and so is a negative number.
  method = bhttp::verb::get;
  const auto text = options.get_optional<std::string>("method");
  if (!text) return {};
  const std::string trimmed = boost::algorithm::trim_copy(*text);
  int value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty()) return {};
  if (value <= static_cast<int>(bhttp::verb::unknown) || value > static_cast<int>(bhttp::verb::unlink))
    return bhttp::error::bad_method;
  method = static_cast<bhttp::verb>(value);
  return {};
}

// Both the service name and the number count, but only for the matching scheme: "443" is the
// default with TLS and is not the default without it.
bool isDefaultPort(const std::string& service, bool tls) {
  return tls ? (service == "https" || service == "443") : (service == "http" || service == "80");
}

}  // namespace

// Builds the request from the options, or reports why it cannot be sent (nothing is sent then).
error_code makeRequest(const std::string& requestTarget, const iptree& options, bool opaque, const std::string& service,
                       bool tls, Request& request) {
  bhttp::verb method;
  if (auto ec = requestMethod(options, method)) return ec;
  const std::string target = requestTarget.empty() ? "/" : requestTarget;
  // The target stands between two blanks on the request line, so a blank or control character in
  // it would break that line. Reading through unsigned char matters where char is signed: bytes
  // from 0x80 up would otherwise be negative and be refused as too small.
  for (const unsigned char c : target)
    if (c <= 0x20 || c == 0x7f) return bhttp::error::bad_target;
  request = Request(method, target, options.get<int>("version", 11));
  if (const auto keepAlive = options.get_optional<bool>("keep_alive")) request.keep_alive(*keepAlive);

  // A Host field among the additional fields, in any letter case, takes precedence over the "host"
  // option. The search has to come before the option is used, or the request could carry two Host
  // fields.
  const auto additional = options.get_child_optional("additional");
  bool hostGiven = false;
  if (additional)
    for (const auto& [name, child] : *additional) hostGiven = hostGiven || boost::algorithm::iequals(name, "host");
  if (const auto host = options.get_child_optional("host"); host && !hostGiven) {
    std::string value = host->data();
    if (value.find(':') != std::string::npos) value = "[" + value + "]";
    // The port is added only when the scheme does not imply it. Host "example.com" with service
    // "8443" over TLS gives "example.com:8443"; with "443" or "https" the name stands alone.
    if (!service.empty() && !isDefaultPort(service, tls)) value += ":" + service;
    if (hasLineBreakOrNul(value)) return bhttp::error::bad_value;
    request.set(bhttp::field::host, value);
  }
  if (additional) {
    // A name must not be empty or contain a blank, tab or colon, since the colon ends the name on
    // the wire. insert keeps an earlier field of the same name where set would replace it, so a
    // name listed twice is sent twice, in the order of the options.
    for (const auto& [name, child] : *additional) {
      if (name.empty() || hasLineBreakOrNul(name) || name.find_first_of(" \t:") != std::string::npos)
        return bhttp::error::bad_field;
      if (hasLineBreakOrNul(child.data())) return bhttp::error::bad_value;
      request.insert(name, child.data());
    }
  }
  // The proxy login goes into the request only when the proxy itself is the one that reads it.
  // Through a tunnel or a SOCKS relay the request reaches the destination server, and the login
  // has already been used while connecting.
  if (opaque && options.get_child_optional("proxy") && options.get_child_optional("proxy.user")) {
    const std::string token = authorization::createBasicToken(options.get<std::string>("proxy.user"),
                                                              options.get<std::string>("proxy.password", ""));
    if (hasLineBreakOrNul(token)) return bhttp::error::bad_value;
    request.set(bhttp::field::proxy_authorization, token);
  }
  // Defaults come after the caller's fields and fill in only what is missing, so an Accept or
  // Accept-Encoding given in the options is sent unchanged.
  if (request.find(bhttp::field::accept) == request.end()) request.set(bhttp::field::accept, "*/*");
  if (request.find(bhttp::field::accept_encoding) == request.end())
    request.set(bhttp::field::accept_encoding, "gzip, deflate");
  if (const auto content = options.find("content"); content != options.not_found()) {
    // The span refers to the option's own string and copies nothing. That string has to live until
    // the write is complete, which holds because the operation keeps the stream alive and the
    // stream owns the options. The const_cast serves the span's non-const type; writing a request
    // only reads the bytes.
    const std::string& body = content->second.data();
    request.body() = bhttp::span_body<char>::value_type(const_cast<char*>(body.data()), body.size());
  }
  // Has to follow the body, since Content-Length is computed from the body's size.
  request.prepare_payload();
  return {};
}

// Builds the text for the log and is not used for sending. Field names are kept and the values of
// login and cookie fields are replaced, whatever the letter case of the name, so a log still shows
// that such a field was present.
std::string redactedHeader(const bhttp::fields& fields, const std::string& firstLine) {
  std::string text = firstLine + "\r\n";
  for (const auto& field : fields) {
    const auto name = field.name_string();
    const bool secret = boost::algorithm::iequals(name, "authorization") ||
                        boost::algorithm::iequals(name, "proxy-authorization") || boost::algorithm::iequals(name, "cookie") ||
                        boost::algorithm::iequals(name, "set-cookie");
    text.append(name.data(), name.size());
    text += ": ";
    if (secret) {
      text += "<redacted>";
    } else {
      const auto value = field.value();
      text.append(value.data(), value.size());
    }
    text += "\r\n";
  }
  return text + "\r\n";
}

namespace authorization {
std::string createBasicToken(const std::string& user, const std::string& password) {
  // User "user" with password "pass" gives the credentials "user:pass", which are then encoded in
  // base64 behind "Basic ". The server splits at the first colon, so a user name that contains a
  // colon cannot be told from the start of the password. A percent sign in either part is plain
  // text, as only the format string is interpreted.
  const std::string credentials = (boost::format("%1%:%2%") % user % password).str();
  std::string token = "Basic ";
  utils::to_base64(credentials, std::back_inserter(token));
  return token;
}
}  // namespace authorization

// ---------------------------------------------------------------------------------------------
// Operations. Each holds the stream weakly (connect, open, close) or strongly (header exchange,
// body read), takes the stream's mutex at every resumption and releases it before its handler runs.

namespace {

void logFinished(const OpLogger& log, const error_code& ec, const std::string& context) {
  if (ec) log->write(log::warning, aux::format_safe("coro finished with ec = %1%, %2%", codeText(ec), ec.message()), context);
}

// Resolve, connect to the first endpoint that accepts, TCP_NODELAY.
struct DirectConnectOp {
  // Runs in two steps, told apart by the type of the handler's second argument: resolver results
  // start the connect, an endpoint ends it. The state pointer may be used only while the weak
  // owner can be locked; once the stream is gone, the operation finishes without touching it.
  boost::weak_ptr<HttpBase> owner;
  HttpBase::State* state;
  std::string host;
  std::string service;
  OpenHandler handler;
  OpLogger log;

  void start(StreamLock& lock) {
    log->write(log::trace, "starting coro");
    log->write(log::trace, aux::format_safe("starting async_resolve, host = %1%, service = %2%", host, service));
    auto& resolver = *state->resolver;
    resolver.async_resolve(host, service, tcp::resolver::address_configured, std::move(*this));
    // Released only after the call has been started, so a completion arriving on another thread
    // waits at the mutex until this function is done with the stream. The members have been moved
    // away by now, which is why only the caller's lock is used here.
    if (lock.owns_lock()) lock.unlock();
  }

  void operator()(error_code ec, const tcp::resolver::results_type& results) {
    // The owner is declared before the lock, so on leaving the function the mutex is released
    // first. If this was the last owner, the stream's destructor then takes the mutex itself,
    // which would deadlock in the opposite order.
    auto self = owner.lock();
    StreamLock lock;
    if (self) lock = StreamLock(state->mutex);
    else if (!ec) ec = asio::error::bad_descriptor;
    if (ec) return finish(lock, ec);
    log->write(log::trace, aux::format_safe("starting async_connect, on %1% endpoints", results.size()));
    asio::async_connect(state->socket(), results, std::move(*this));
  }

  void operator()(error_code ec, const tcp::endpoint&) {
    auto self = owner.lock();
    StreamLock lock;
    if (self) lock = StreamLock(state->mutex);
    else if (!ec) ec = asio::error::bad_descriptor;
    // A failure to set the option is written to ec and so fails the connection, although the
    // socket is connected by then.
    if (!ec) state->socket().set_option(tcp::no_delay(true), ec);
    finish(lock, ec);
  }

  void finish(StreamLock& lock, error_code ec) {
    // The handler may be the next step of a proxy or open operation, which takes the same mutex as
    // it resumes. Calling it under the lock would deadlock.
    if (lock.owns_lock()) lock.unlock();
    logFinished(log, ec, aux::format_safe(", host = %1%, service = %2%", host, service));
    auto h = std::move(handler);
    h(ec);
  }
};

// ---------------------------------------------------------------------------------------------
// Connections through proxies: each reaches the proxy with a direct connection, then negotiates a
// relay to the destination host and service; on success the socket carries the destination's bytes.

// Each byte as two lower-case hexadecimal digits, separated by blanks.
std::string hexDump(const std::uint8_t* bytes, std::size_t n) {
  // The bytes 5, 0 and 255 give "05 00 ff". Zero bytes keep both digits, so the position of a byte
  // can be read off the text.
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(n * 3);
  for (std::size_t i = 0; i < n; ++i) {
    if (i) text += ' ';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

std::string hexDump(const std::vector<std::uint8_t>& bytes) { return hexDump(bytes.data(), bytes.size()); }

// Where the proxy is and who we are to it; the password stays with the operations that send it.
struct ProxyData {
  boost::weak_ptr<HttpBase> owner;
  std::string host;
  std::string port;
  std::string user;
};

// What the three proxy operations share: the stream's state (mutex, socket, resolver), the proxy,
// the log tag, the parent's handler and the step reached.
struct ProxyBase {
  // Comes from the stream's unique_ptr and is not owned here. The weak owner in the proxy data
  // must be locked before it is used.
  HttpBase::State* state;
  std::shared_ptr<ProxyData> proxy;
  const void* tag;
  std::string host;
  std::string service;
  OpenHandler handler;
  OpLogger log;
  // Names the step that runs at the next resumption. It has to be set before the operation is
  // moved into an asynchronous call, since the moved copy is the one that resumes.
  int stage = 0;

  tcp::socket& socket() { return state->socket(); }

  std::string context() const {
    return aux::format_safe(", proxy = %1%:%2%, host = %3%, service = %4%", proxy->host, proxy->port, host, service);
  }

  // Completes with `ec`: the lock is released first, failures are logged when asked.
  void complete(StreamLock& lock, error_code ec, bool logFailure) {
    if (lock.owns_lock()) lock.unlock();
    if (logFailure) logFinished(log, ec, context());
    auto h = std::move(handler);
    h(ec);
  }
};

// Starts the direct connection to the proxy with `op` (moved) as its handler.
template <class Op>
void connectToProxy(Op& op, StreamLock& lock) {
  // Everything still needed is taken out of the operation before it is moved into the lambda, as
  // its proxy pointer is null afterwards. The operation's step must already be the one to run
  // after the connect.
  auto proxy = op.proxy;
  auto* state = op.state;
  auto owner = proxy->owner.lock();
  auto log = makeLogger("DirectConnect", op.tag, owner.get());
  DirectConnectOp connect{proxy->owner, state, proxy->host, proxy->port,
                          [me = std::move(op)](error_code ec) mutable { me(ec); }, std::move(log)};
  connect.start(lock);
}

// Runs the first step under the caller's lock, or reports a stream that is already gone.
template <class Op>
void startProxy(Op& op, const boost::shared_ptr<HttpBase>& owner, StreamLock& lock) {
  op.log->write(log::trace, "starting coro");
  if (!owner) {
    op.log->write(log::warning, aux::format_safe("bad owner, proxy = %1%:%2%, host = %3%, service = %4%", op.proxy->host,
                                                 op.proxy->port, op.host, op.service));
    if (lock.owns_lock()) lock.unlock();
    post(op.socket().get_executor(), std::move(op.handler), error_code(asio::error::bad_descriptor));
    return;
  }
  op.body(lock, {}, nullptr);
}

// Every resumption: the stream's lock while it lives, bad_descriptor (unless a failure is already
// being reported) once it is gone.
template <class Op>
void resumeProxy(Op& op, error_code ec, const tcp::resolver::results_type* results) {
  // This mirrors the direct connection: the owner comes before the lock so that the mutex is
  // released first. The step runs in either case, so a failure reaches the handler even when the
  // stream is gone, and each step function looks at ec before it touches the state.
  auto self = op.proxy->owner.lock();
  StreamLock lock;
  if (self) lock = StreamLock(op.state->mutex);
  else if (!ec) ec = asio::error::bad_descriptor;
  op.body(lock, ec, results);
}

// A destination for a request line or a Host field: an IPv6 literal in brackets.
std::string hostAndPort(const std::string& host, unsigned short port) {
  const std::string name = host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
  return name + ":" + std::to_string(port);
}

// A TLS stream through an HTTP proxy: CONNECT host:port, and only the status 200 opens the tunnel.
struct TunnelConnectOp : ProxyBase {
  // Held through a shared pointer because the running write and read refer to these objects while
  // the operation around them is moved. As direct members they would change their address under
  // the call.
  struct Data {
    bhttp::request<bhttp::empty_body> request;
    beast::flat_buffer buffer{4096};
    bhttp::response_parser<bhttp::empty_body> parser;
  };
  std::string password;
  std::shared_ptr<Data> data = std::make_shared<Data>();

  // Three overloads for three kinds of completion: connect passes only a code, the resolver its
  // results, writes and reads a byte count. The count is dropped, since a write or read of this
  // operation either completes in full or reports an error.
  void operator()(error_code ec) { resumeProxy(*this, ec, nullptr); }
  void operator()(error_code ec, const tcp::resolver::results_type& results) { resumeProxy(*this, ec, &results); }
  void operator()(error_code ec, std::size_t) { resumeProxy(*this, ec, nullptr); }

  void body(StreamLock& lock, error_code ec, const tcp::resolver::results_type* results) {
    if (ec) return complete(lock, ec, true);
    switch (stage) {
      case 0:
        stage = 1;
        return connectToProxy(*this, lock);
      case 1: {
        log->write(log::trace, aux::format_safe("starting async_resolve, host = %1%, service = %2%", host, service));
        stage = 2;
        // The arguments are copies, so they do not refer to members of the operation that is moved
        // in the same call.
        const std::string h = host, s = service;
        state->resolver->async_resolve(h, s, tcp::resolver::address_configured, std::move(*this));
        break;
      }
      case 2: {
        // The destination is resolved just to turn the service into a port number, as CONNECT
        // needs a numeric one: "example.com" with "https" becomes "example.com:443". From here on
        // host holds both parts. The name is passed on to the proxy, yet a name that cannot be
        // resolved locally has already failed the operation.
        if (results && !results->empty()) host = hostAndPort(host, results->begin()->endpoint().port());
        prepareRequest();
        std::ostringstream line;
        line << "CONNECT " << data->request.target() << " HTTP/1.1";
        log->write(log::trace, "emitting connect request:\n", redactedHeader(data->request, line.str()));
        stage = 3;
        auto d = data;
        bhttp::async_write(socket(), d->request, std::move(*this));
        break;
      }
      case 3: {
        stage = 4;
        auto d = data;
        bhttp::async_read_header(socket(), d->buffer, d->parser, std::move(*this));
        break;
      }
      default: {
        const auto& response = data->parser.get();
        std::ostringstream line;
        line << "HTTP/" << response.version() / 10 << '.' << response.version() % 10 << ' ' << response.result_int()
             << ' ' << response.reason();
        log->write(log::trace, "got connect response:\n", redactedHeader(response, line.str()));
        // Status 200 completes without an error and 407 completes as code 407. Another success
        // such as 204 opens no tunnel and is reported as 417, so that it does not look like one. A
        // status of 42 becomes protocol_error.
        const unsigned status = response.result_int();
        // A status below 100 is no answer at all; as a code of the status category, 0 would
        // read as an established tunnel.
        if (status < 100) ec = make_error_code(boost::system::errc::protocol_error);
        else if (status != 200) ec = error_code(status >= 201 && status <= 299 ? 417 : static_cast<int>(status),
                                                get_http_error_category());
        return complete(lock, ec, true);
      }
    }
    if (lock.owns_lock()) lock.unlock();
  }

  void prepareRequest() {
    auto& request = data->request;
    request.method(bhttp::verb::connect);
    request.target(host);
    request.version(11);
    request.keep_alive(true);
    request.set(bhttp::field::host, host);
    request.set(bhttp::field::proxy_connection, "keep-alive");
    if (!proxy->user.empty())
      request.set(bhttp::field::proxy_authorization, authorization::createBasicToken(proxy->user, password));
  }
};

// SOCKS4: the destination resolved here, its IPv4 addresses offered one by one until one is granted.
struct Socks4ConnectOp : ProxyBase {
  struct Data {
    std::vector<std::uint8_t> request;
    std::array<std::uint8_t, 8> response{};
    tcp::resolver::results_type results;
    tcp::resolver::results_type::const_iterator current;
    // Tells "every address was refused" from "there was no IPv4 address to offer". In the first
    // case held, the last refusal, is the result.
    bool sent = false;
    error_code held;
  };
  std::shared_ptr<Data> data = std::make_shared<Data>();

  void operator()(error_code ec) { resumeProxy(*this, ec, nullptr); }
  void operator()(error_code ec, const tcp::resolver::results_type& results) { resumeProxy(*this, ec, &results); }
  void operator()(error_code ec, std::size_t) { resumeProxy(*this, ec, nullptr); }

  void body(StreamLock& lock, error_code ec, const tcp::resolver::results_type* results) {
    if (ec) return complete(lock, ec, false);
    switch (stage) {
      case 0:
        stage = 1;
        return connectToProxy(*this, lock);
      case 1: {
        prepareRequest();
        stage = 2;
        const std::string h = host, s = service;
        state->resolver->async_resolve(h, s, tcp::resolver::address_configured, std::move(*this));
        break;
      }
      case 2:
        // Kept in the shared data because the search resumes after each refusal and current walks
        // through these results.
        if (results) data->results = *results;
        data->current = data->results.begin();
        return search(lock);
      case 3: {
        stage = 4;
        auto d = data;
        asio::async_read(socket(), asio::buffer(d->response), asio::transfer_exactly(8), std::move(*this));
        break;
      }
      default: {
        const auto& reply = data->response;
        log->write(log::trace, "got connect response: ", hexDump(reply.data(), reply.size()));
        // Only 90 grants; a reply code of 0 would read as success in the category, so it counts
        // as garbage like a reply version other than 0.
        if (reply[0] != 0 || reply[1] == 0) return complete(lock, asio::error::no_protocol_option, false);
        if (reply[1] == 90) return complete(lock, {}, false);
        // Refusals 91 to 93 are remembered and the next address is tried; if none is left, the
        // last one becomes the result. A code outside that range, such as 94, ends the operation
        // at once without trying the remaining addresses.
        const error_code refusal(reply[1], error::get_socks4_error_category());
        if (reply[1] < 91 || reply[1] > 93) return complete(lock, refusal, false);
        data->held = refusal;
        ++data->current;
        return search(lock);
      }
    }
    if (lock.owns_lock()) lock.unlock();
  }

  void prepareRequest() {
    auto& request = data->request;
    // The layout is version 4, command 1 for connect, two bytes of port and four of address, then
    // the user name with a closing zero. Port and address stay zero here and are filled in for
    // each address tried, so the user part is built just once.
    request = {4, 1, 0, 0, 0, 0, 0, 0};
    request.insert(request.end(), proxy->user.begin(), proxy->user.end());
    request.push_back(0);
  }

  // The next IPv4 entry from `current` on; none left: the last refusal, or, when no request went
  // out at all, address_family_not_supported (the proxy could not have been asked).
  void search(StreamLock& lock) {
    auto& d = *data;
    while (d.current != d.results.end() && !d.current->endpoint().address().is_v4()) ++d.current;
    if (d.current == d.results.end()) {
      d.current = {};
      return complete(lock, d.sent ? d.held : error_code(asio::error::address_family_not_supported), false);
    }
    const auto endpoint = d.current->endpoint();
    const unsigned short port = endpoint.port();
    // The port goes out with its high byte first: 443 is 0x01BB and becomes 1 and 187. The address
    // bytes from to_bytes are in network order already and are copied as they are.
    d.request[2] = static_cast<std::uint8_t>(port >> 8);
    d.request[3] = static_cast<std::uint8_t>(port & 0xff);
    const auto address = endpoint.address().to_v4().to_bytes();
    std::copy(address.begin(), address.end(), d.request.begin() + 4);
    log->write(log::trace, "emitting connect request: ", hexDump(d.request));
    d.sent = true;
    stage = 3;
    auto keep = data;
    asio::async_write(socket(), asio::buffer(keep->request), std::move(*this));
    // Callers return straight out of the step function after this call and skip its unlock at the
    // end, so the lock is released here.
    if (lock.owns_lock()) lock.unlock();
  }
};

// SOCKS5 (RFC 1928) with user name and password (RFC 1929); the destination goes to the proxy by
// address or by name, the port from a resolution here.
struct Socks5ConnectOp : ProxyBase {
  struct Data {
    std::vector<std::uint8_t> request;
    std::vector<std::uint8_t> response;
    // Holds only the latest read, while response collects the whole reply for the log. Each step
    // decides from chunk how many bytes to ask for next.
    std::vector<std::uint8_t> chunk;
  };
  std::string password;
  std::uint16_t port = 0;
  std::shared_ptr<Data> data = std::make_shared<Data>();

  void operator()(error_code ec) { resumeProxy(*this, ec, nullptr); }
  void operator()(error_code ec, const tcp::resolver::results_type& results) { resumeProxy(*this, ec, &results); }
  void operator()(error_code ec, std::size_t) { resumeProxy(*this, ec, nullptr); }

  void write(int next) {
    // The step is set before the operation is moved into the call, because the moved copy resumes
    // with it. The local pointer keeps the request reachable once data has been moved away.
    stage = next;
    auto d = data;
    asio::async_write(socket(), asio::buffer(d->request), std::move(*this));
  }

  // Reads exactly n bytes into `chunk`.
  void read(int next, std::size_t n) {
    stage = next;
    auto d = data;
    d->chunk.assign(n, 0);
    asio::async_read(socket(), asio::buffer(d->chunk), asio::transfer_exactly(n), std::move(*this));
  }

  void append() { data->response.insert(data->response.end(), data->chunk.begin(), data->chunk.end()); }

  void resolve() {
    // Only the port is taken from the result, to turn a service name into a number; the host still
    // goes to the proxy as it was given. A failed resolution ends the operation all the same.
    stage = 7;
    const std::string h = host, s = service;
    state->resolver->async_resolve(h, s, tcp::resolver::address_configured, std::move(*this));
  }

  void body(StreamLock& lock, error_code ec, const tcp::resolver::results_type* results) {
    if (ec) return complete(lock, ec, true);
    auto& d = *data;
    switch (stage) {
      case 0:
        // The protocol sends each of these lengths as a single byte. A longer value would be cut,
        // 256 to 0 for instance, and the rest of the message would be misread.
        if (proxy->user.size() > 255 || password.size() > 255 || host.size() > 255) {
          // Known at once, but still delivered through the executor like every completion.
          if (lock.owns_lock()) lock.unlock();
          logFinished(log, asio::error::no_protocol_option, context());
          post(socket().get_executor(), std::move(handler), error_code(asio::error::no_protocol_option));
          return;
        }
        stage = 1;
        return connectToProxy(*this, lock);
      case 1:
        // Version 5 with two methods on offer: 0 for no login and 2 for user name and password.
        // The proxy picks one, and method 2 leads through the login exchange before the connect
        // request.
        d.request = {5, 2, 0, 2};
        log->write(log::trace, "emitting method selection request: ", hexDump(d.request));
        write(2);
        break;
      case 2:
        read(3, 2);
        break;
      case 3:
        d.response = d.chunk;
        log->write(log::trace, "got method selection response: ", hexDump(d.response));
        // Only one of the two methods offered, in a version 5 reply, is acceptable.
        if (d.response[0] != 5 || (d.response[1] != 0 && d.response[1] != 2))
          return complete(lock, asio::error::no_protocol_option, true);
        if (d.response[1] == 0) {
          resolve();
          break;
        }
        prepareAuthRequest();
        // The password is the last field of the request, so leaving password.size() bytes off the
        // end keeps it out of the dump. The order of the fields must not change without changing
        // this.
        log->write(log::trace, "emitting user/password request: ",
                   hexDump(d.request.data(), d.request.size() - password.size()), password.empty() ? "" : " <redacted>");
        write(4);
        break;
      case 4:
        read(5, 2);
        break;
      case 5:
        d.response = d.chunk;
        log->write(log::trace, "got user/password response: ", hexDump(d.response));
        if (d.response[1] != 0) return complete(lock, boost::system::errc::make_error_code(boost::system::errc::permission_denied), true);
        resolve();
        break;
      case 7:
        if (results && !results->empty()) port = results->begin()->endpoint().port();
        prepareConnectRequest();
        log->write(log::trace, "emitting connect request: ", hexDump(d.request));
        write(8);
        break;
      case 8:
        d.response.clear();
        read(9, 2);
        break;
      case 9:
        if (d.chunk[0] != 5) return complete(lock, asio::error::no_protocol_option, true);
        // The first two bytes carry the version and the result. They are read separately, so a
        // refusal is reported without waiting for the address that may follow. Results 1 to 8 are
        // defined by the protocol and keep their number; anything above becomes
        // no_protocol_option.
        if (d.chunk[1] != 0)
          return complete(lock,
                          d.chunk[1] <= 8 ? error_code(d.chunk[1], error::get_socks5_error_category())
                                          : error_code(asio::error::no_protocol_option),
                          true);
        append();
        read(10, 2);
        break;
      case 10:
        append();
        // The address type sets how much is left, always with two bytes of port: 4 + 2 = 6 for
        // IPv4 and 16 + 2 = 18 for IPv6. A name begins with its own length byte, so that byte is
        // read first.
        switch (d.chunk[1]) {
          case 1: read(12, 6); break;
          case 4: read(12, 18); break;
          case 3: read(11, 1); break;
          default: return complete(lock, asio::error::operation_not_supported, true);
        }
        break;
      case 11:
        append();
        // A name of 11 bytes leaves 11 + 2 = 13 bytes to read. The cast widens the length byte
        // before the port is added, so even 255 gives 257.
        read(12, static_cast<std::size_t>(d.chunk[0]) + 2);
        break;
      default:
        // The address the proxy reports is not used, but it had to be read to its last byte:
        // whatever comes next on the socket belongs to the destination, and leftovers would be
        // taken for its data.
        append();
        log->write(log::trace, "got connect response: ", hexDump(d.response));
        return complete(lock, {}, true);
    }
    if (lock.owns_lock()) lock.unlock();
  }

  void prepareAuthRequest() {
    auto& request = data->request;
    const auto& user = proxy->user;
    request.clear();
    // The layout is version 1 of the login exchange, then each text behind its length. User "bob"
    // with password "key" gives 1, 3, b, o, b, 3, k, e, y. The lengths fit in one byte because the
    // first step refused anything above 255.
    request.push_back(1);
    request.push_back(static_cast<std::uint8_t>(user.size()));
    request.insert(request.end(), user.begin(), user.end());
    request.push_back(static_cast<std::uint8_t>(password.size()));
    request.insert(request.end(), password.begin(), password.end());
  }

  void prepareConnectRequest() {
    auto& request = data->request;
    request = {5, 1, 0};
    in_addr v4{};
    error_code v6error;
    // The address type depends on how the host is written: 1 for a dotted IPv4 address, 4 for an
    // IPv6 literal and 3 for a name, which is left for the proxy to resolve. For "example.com" and
    // port 443 the request is 5, 1, 0, 3, 11, the 11 letters, 1 and 187, together 18 bytes.
    const auto v6 = asio::ip::make_address_v6(host, v6error);
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
      request.push_back(1);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&v4);
      request.insert(request.end(), bytes, bytes + 4);
    } else if (!v6error) {
      request.push_back(4);
      const auto bytes = v6.to_bytes();
      request.insert(request.end(), bytes.begin(), bytes.end());
    } else {
      request.push_back(3);
      request.push_back(static_cast<std::uint8_t>(host.size()));
      request.insert(request.end(), host.begin(), host.end());
    }
    request.push_back(static_cast<std::uint8_t>(port >> 8));
    request.push_back(static_cast<std::uint8_t>(port & 0xff));
  }
};

}  // namespace

namespace {

// Header exchange: write the request in one message write, read the response header, leave the
// parser (positioned after the header) in the stream.
template <class Stream>
struct ReadHeadersOp {
  // Owns the stream, unlike the connecting operations, so the state pointer stays valid without a
  // check at each resumption. Request and parser are shared pointers because the running calls
  // refer to them while the operation is moved.
  boost::shared_ptr<HttpBase> owner;
  HttpBase::State* state;
  Stream* stream;
  std::string target;
  std::shared_ptr<Request> request;
  std::shared_ptr<Parser> parser;
  OpenHandler handler;
  OpLogger log;
  int stage = 0;

  void start(StreamLock& lock, const std::string& service) {
    log->write(log::trace, "starting coro");
    request = std::make_shared<Request>();
    // The whole request is checked before anything is written, so a refused one leaves the
    // connection without a partial message. The connection itself has been made by then and stays
    // open.
    const error_code refused = makeRequest(target, state->options, !state->transparent, service, state->tls(), *request);
    if (refused) {
      if (lock.owns_lock()) lock.unlock();
      log->write(log::warning, aux::format_safe("request refused: %1%, %2%, target = %3%", codeText(refused),
                                                refused.message(), urlForLog(target)));
      request.reset();
      post(state->socket().get_executor(), std::move(handler), refused);
      return;
    }
    parser = makeParser();
    {
      std::ostringstream line;
      line << request->method_string() << ' ' << urlForLog(std::string(request->target())) << " HTTP/" << request->version() / 10 << '.'
           << request->version() % 10;
      log->write(log::trace, "emitting request:\n", redactedHeader(*request, line.str()));
    }
    stage = 1;
    bhttp::async_write(*stream, *request, std::move(*this));
    if (lock.owns_lock()) lock.unlock();
  }

  std::shared_ptr<Parser> makeParser() const {
    auto made = std::make_shared<Parser>();
    made->header_limit(32768);
    // Lifts Beast's default limit on the body size. The body is not collected in memory but handed
    // out piece by piece into the caller's buffers.
    made->body_limit(boost::none);
    // The answer to HEAD may announce a Content-Length but has no body. Without skip the parser
    // would wait for bytes that do not come.
    if (request->method() == bhttp::verb::head) made->skip(true);
    return made;
  }

  void operator()(error_code ec, std::size_t) {
    StreamLock lock(state->mutex);
    if (stage == 1 && !ec) {
      // Drops whatever is still buffered, so the parser starts with bytes read after the request
      // went out. The interim answers below must not do this, as the final header may already be
      // in the buffer behind them.
      state->buffer.consume(state->buffer.size());
      stage = 2;
      bhttp::async_read_header(*stream, state->buffer, *parser, std::move(*this));
      return;
    }
    if (!ec) {
      std::ostringstream line;
      const auto& response = parser->get();
      line << "HTTP/" << response.version() / 10 << '.' << response.version() % 10 << ' ' << response.result_int() << ' '
           << response.reason();
      log->write(log::trace, "got response:\n", redactedHeader(response, line.str()));
      const unsigned status = response.result_int();
      if (status == 101 || status < 100) {
        // A protocol switch nobody asked for: what follows is no HTTP answer to this request. A
        // status below 100 has no class at all, and 0 would read as success further up.
        ec = make_error_code(boost::system::errc::protocol_error);
      } else if (status / 100 == 1) {
        // An interim answer (100 Continue, 103 Early Hints, ...): the final one follows.
        parser = makeParser();
        // A parser handles one message, hence the new one for the next header. The step stays at
        // 2, so any number of interim answers is read past in the same way.
        bhttp::async_read_header(*stream, state->buffer, *parser, std::move(*this));
        return;
      } else {
        // Stored only for a final answer. From here on the headers, the status and body reads
        // become available to callers.
        state->parser = std::move(parser);
      }
    }
    // The handler resumes the open operation, which takes this mutex again. The owner is moved to
    // a local so that the stream outlives the handler's run.
    lock.unlock();
    logFinished(log, ec, ", target = " + urlForLog(target));
    request.reset();
    parser.reset();
    auto h = std::move(handler);
    auto keep = std::move(owner);
    h(ec);
  }
};

// The request target for an HTTP proxy: the absolute URL without its user information (the
// server's login is none of the proxy's business; the proxy's own login goes in its own field) and
// without the fragment, which is never sent.
std::string proxyRequestTarget(const std::string& url) {
  const auto parsed = boost::urls::parse_uri(url);
  if (!parsed) {
    // Text that does not parse as an absolute URL, such as the default "/", loses everything from
    // the first '#' on. Without a '#' find gives npos and the whole text is kept.
    std::string text = url.substr(0, url.find('#'));
    return urlForLog(text);
  }
  boost::urls::url rebuilt(*parsed);
  rebuilt.remove_userinfo();
  rebuilt.remove_fragment();
  return std::string(rebuilt.buffer());
}

// Connect, for TLS verify and shake hands, then the header exchange.
template <bool Tls>
struct OpenOp {
  boost::weak_ptr<HttpBase> owner;
  HttpBase::State* state;
  // Shared so that moving the operation through its steps copies no strings. The accessors below
  // dereference it, so they must not be called once the operation has been moved away.
  std::shared_ptr<std::array<std::string, 3>> location;  // host, service, target
  OpenHandler handler;
  OpLogger log;
  // Step 1 waits for the connection, 2 for the TLS handshake and 3 for the header exchange. At
  // step 3, and after an error at any step, only the logging and the caller's handler are left to
  // run.
  int stage = 0;

  const std::string& host() const { return (*location)[0]; }
  const std::string& service() const { return (*location)[1]; }
  const std::string& target() const { return (*location)[2]; }

  void start(HttpBase& self, StreamLock& lock) {
    log->write(log::trace, "starting coro");
    if (state->socket().is_open()) {
      log->write(log::warning,
                 aux::format_safe("bad owner or stream was already opened, host = %1%, service = %2%, target = %3%",
                                  host(), service(), target()));
      if (lock.owns_lock()) lock.unlock();
      post(state->socket().get_executor(), std::move(handler), error_code(asio::error::already_open));
      return;
    }
    log->write(log::trace, aux::format_safe(Tls ? "connecting to %1%@%2%" : "connection to %1%@%2%", service(), host()));
    stage = 1;
    // Copies, because the lambda takes location along with the operation. Arguments are evaluated
    // in no fixed order, so host() inside the call could meet a null pointer.
    const std::string h = host(), s = service();
    self.asyncConnect(lock, h, s, [me = std::move(*this)](error_code ec) mutable { me(ec); });
    if (lock.owns_lock()) lock.unlock();
  }

  void operator()(error_code ec) {
    auto self = owner.lock();
    StreamLock lock;
    if (self) lock = StreamLock(state->mutex);
    else if (!ec) ec = asio::error::bad_descriptor;
    if (!ec && stage == 1) {
      log->write(log::trace, state->transparent ? "transparent connection" : "opaque connection");
      if constexpr (Tls) {
        auto& stream = static_cast<TlsState*>(state)->stream;
        // Checks that the certificate was issued for this host; the chain is checked by the verify
        // mode of the context. It must be in place before the handshake, during which the callback
        // runs. If setting it fails, no handshake is started and the error goes to the handler.
        stream.set_verify_callback(asio::ssl::host_name_verification(host()), ec);
        if (!ec) {
          // Sends the host name in the first handshake message, so a server with several sites on
          // one address can choose the matching certificate.
          SSL_set_tlsext_host_name(stream.native_handle(), host().c_str());
          log->write(log::trace, "making handshake");
          stage = 2;
          stream.async_handshake(asio::ssl::stream_base::client, std::move(*this));
          return;
        }
      } else {
        return readHeaders(self, lock);
      }
    } else if (!ec && stage == 2) {
      return readHeaders(self, lock);
    } else if (ec && stage == 2) {
      // A server that only speaks older versions may simply drop the connection on a TLS 1.3 hello.
      if (ec == asio::error::eof || ec == asio::ssl::error::stream_truncated) {
        log->write(log::debug, aux::format_safe("probably unsupported tls version: %1%@%2%", service(), host()));
        // The end of input is replaced by OpenSSL's own code for a protocol version alert, so
        // callers see a dropped handshake and an announced version mismatch as the same error.
        // Other handshake errors keep their code.
        ec = error_code(static_cast<int>(ERR_PACK(ERR_LIB_SSL, 0, SSL_R_TLSV1_ALERT_PROTOCOL_VERSION)),
                        asio::error::get_ssl_category());
      }
    }
    if (lock.owns_lock()) lock.unlock();
    logFinished(log, ec, aux::format_safe(", host = %1%, service = %2%, target = %3%", host(), service(), target()));
    auto h = std::move(handler);
    h(ec);
  }

  void readHeaders(const boost::shared_ptr<HttpBase>& self, StreamLock& lock) {
    std::string requestTarget = target();
    if (!state->transparent) requestTarget = proxyRequestTarget(state->options.get<std::string>("original_url", "/"));
    log->write(log::trace, "reading headers, url = ", urlForLog(requestTarget));
    stage = 3;
    // Service name, logger and state pointer are taken out before the operation moves into the
    // lambda, which hands the result back to it once the header exchange is over.
    const std::string serviceName = service();
    auto opLog = makeLogger("ReadHeaders", state->tag, self.get());
    auto* s = state;
    OpenHandler next = [me = std::move(*this)](error_code ec) mutable { me(ec); };
    if constexpr (Tls) {
      auto* stream = &static_cast<TlsState*>(s)->stream;
      ReadHeadersOp<asio::ssl::stream<tcp::socket>> op{self, s, stream, requestTarget, nullptr, nullptr, std::move(next), opLog};
      op.start(lock, serviceName);
    } else {
      ReadHeadersOp<tcp::socket> op{self, s, &s->socket(), requestTarget, nullptr, nullptr, std::move(next), opLog};
      op.start(lock, serviceName);
    }
  }
};

// Body bytes into the caller's buffer; returns with a full buffer, at the end of the body or at
// the first error.
template <class Stream>
struct ReadOp {
  boost::shared_ptr<HttpBase> owner;
  HttpBase::State* state;
  Stream* stream;
  asio::mutable_buffer buffer;
  // Adds up the bytes placed in the caller's buffer and is passed to the handler together with the
  // code, so bytes that arrived before an error are still reported.
  std::size_t total = 0;
  ReadHandler handler;

  void start(StreamLock& lock) {
    auto& parser = state->parser;
    // The parser writes body bytes directly into the caller's memory, which has to stay valid
    // until the handler runs. more tells it that further buffers may follow, so a full one is no
    // failure.
    parser->get().body().data = buffer.data();
    parser->get().body().size = buffer.size();
    parser->get().body().more = true;
    bhttp::async_read(*stream, state->buffer, *parser, std::move(*this));
    if (lock.owns_lock()) lock.unlock();
  }

  void operator()(error_code ec, std::size_t) {
    StreamLock lock(state->mutex);
    auto parser = state->parser;
    if (!parser) {
      ec = asio::error::not_connected;
    } else {
      auto& body = parser->get().body();
      // After the read, body.size is the room left over. With a buffer of 4096 bytes and 1096
      // left, 3000 bytes were delivered.
      total += buffer.size() - body.size;
      if (ec == asio::ssl::error::stream_truncated && parser->need_eof()) {
        // Only a body framed by the end of the connection may end here; any other framing that
        // meets a truncated TLS stream was cut short and stays an error.
        makeLogger("ReadCoro", state->tag, owner.get())
            ->write(log::warning, "server made force close instead of normal shutdown, probably response is incomplete");
        ec = {};
        parser->put_eof(ec);
      }
      if (ec == bhttp::error::need_buffer) {
        // The buffer is full and goes back to the caller, so the parser must not keep a pointer
        // into it. The next read sets a new one.
        body.data = nullptr;
        body.size = 0;
      }
    }
    lock.unlock();
    // The logger is made only when there is something to say: a read is the hot path.
    if (ec && ec != bhttp::error::need_buffer) logFinished(makeLogger("ReadCoro", state->tag, owner.get()), ec, "");
    // A finished body is reported as eof even when this very read delivered its last bytes, so the
    // caller has to use total before it acts on the code. A full buffer with more to come gives
    // need_buffer, which is no failure.
    const error_code result = parser && parser->is_done() ? error_code(asio::error::eof) : ec;
    auto h = std::move(handler);
    auto keep = std::move(owner);
    h(result, total);
  }
};

template <class Stream>
void startRead(HttpBase& base, HttpBase::State& state, Stream& stream, StreamLock& lock, asio::mutable_buffer buffer,
               ReadHandler handler) {
  // The checks run from the outside in: a stream without an owner, one without a response header,
  // then a body already read to its end. The last gives eof with 0 bytes, so reading on after the
  // end is harmless and repeats the same answer.
  auto owner = base.trackingPtr();
  error_code ec;
  if (!owner) ec = asio::error::bad_descriptor;
  else if (!state.parser) ec = asio::error::not_connected;
  else if (state.parser->is_done()) ec = asio::error::eof;
  if (ec) {
    if (lock.owns_lock()) lock.unlock();
    asio::post(state.socket().get_executor(), [h = std::move(handler), ec]() { h(ec, 0); });
    return;
  }
  ReadOp<Stream> op{owner, &state, &stream, buffer, 0, std::move(handler)};
  op.start(lock);
}

// Orderly close: TLS close notification (TLS only), half-close, wait until the peer closes or
// sends, shut down the receiving side, close.
template <bool Tls>
struct CloseOp {
  boost::weak_ptr<HttpBase> owner;
  HttpBase::State* state;
  OpenHandler handler;
  OpLogger log;
  int stage = 0;

  void start(StreamLock& lock) {
    log->write(log::trace, "starting coro");
    if (state->resolver) state->resolver->cancel();
    // Closing a stream that is not open succeeds, and the handler is still called through the
    // executor.
    if (!state->socket().is_open()) {
      if (lock.owns_lock()) lock.unlock();
      post(state->socket().get_executor(), std::move(handler), error_code());
      return;
    }
    if constexpr (Tls) {
      stage = 1;
      static_cast<TlsState*>(state)->stream.async_shutdown(std::move(*this));
    } else {
      halfCloseAndWait();
    }
    if (lock.owns_lock()) lock.unlock();
  }

  void halfCloseAndWait() {
    error_code step;
    // Sends the end of our data but leaves the receiving side open, so the peer can notice and
    // close in turn. An error here is logged and the wait is started regardless.
    state->socket().shutdown(tcp::socket::shutdown_send, step);
    if (step)
      log->write(log::debug, aux::format_safe("socket::shutdown.send finished with ec = %1%, %2%", codeText(step), step.message()));
    stage = 2;
    state->socket().async_wait(tcp::socket::wait_read, std::move(*this));
  }

  void operator()(error_code ec) {
    auto self = owner.lock();
    StreamLock lock;
    if (self) lock = StreamLock(state->mutex);
    else if (!ec) ec = asio::error::bad_descriptor;
    if (stage == 1) {
      // The peer closed without its own TLS close message. As the connection is being given up
      // anyway, this is no failure of the close.
      if (ec == asio::ssl::error::stream_truncated) ec = {};
      if (ec) log->write(log::debug, aux::format_safe("ssl::async_shutdown finished with ec = %1%, %2%", codeText(ec), ec.message()));
      // The stream closed its socket as it was destroyed, so there is nothing left to do and the
      // close counts as done. This has to come before the state is used.
      if (!self) return finish(lock, {});
      // After a reset there is no peer to wait for, so the half-close is skipped and the socket is
      // closed at once.
      if (ec == asio::error::connection_reset) {
        state->socket().close(ec);
        return finish(lock, ec);
      }
      return halfCloseAndWait();
    }
    if (ec) {
      log->write(log::debug, aux::format_safe("socket::async_wait finished with ec = %1%, %2%", codeText(ec), ec.message()));
      if (!self) return finish(lock, {});
    } else {
      auto& socket = state->socket();
      error_code step;
      // The wait ends either because the peer closed, with nothing to read, or because it sent
      // something. Such bytes are not read; they are logged by number and dropped with the socket.
      const auto pending = socket.available(step);
      if (pending > 0) {
        log->write(log::debug, "socket::read_buffer length = ", pending);
        socket.cancel(step);
      }
      socket.shutdown(tcp::socket::shutdown_receive, step);
      if (step)
        log->write(log::debug, aux::format_safe("socket::shutdown.receive finished with ec = %1%, %2%", codeText(step), step.message()));
    }
    // Overwrites the code of the wait, so a wait that was cancelled or failed does not fail the
    // close. The handler gets the result of this call.
    state->socket().close(ec);
    finish(lock, ec);
  }

  void finish(StreamLock& lock, error_code ec) {
    if (lock.owns_lock()) lock.unlock();
    logFinished(log, ec, "");
    auto h = std::move(handler);
    h(ec);
  }
};

}  // namespace

void HttpBase::asyncConnect(StreamLock& lock, const std::string& host, const std::string& service, OpenHandler handler) {
  auto& socket = state_->socket();
  // Checked before anything in the state is changed, so a refused second connect leaves the one
  // already running undisturbed.
  if (state_->resolver) {
    if (lock.owns_lock()) lock.unlock();
    post(socket.get_executor(), std::move(handler), error_code(asio::error::in_progress));
    return;
  }
  state_->resolver.emplace(socket.get_executor());
  // The default for direct, tunnelled and SOCKS connections, where the request reaches the
  // destination server itself. The plain HTTP proxy below turns it off.
  state_->transparent = true;
  auto self = trackingPtr();
  const auto& options = state_->options;
  // The "proxy" node is used twice: its own value switches the proxy on, and its children hold
  // address, port, login and type. Without the value, or with one that is not a boolean, the
  // connection is direct and the children are ignored.
  if (!options.get_optional<bool>("proxy").value_or(false)) {
    DirectConnectOp op{self, state_.get(), host, service, std::move(handler),
                       makeLogger("DirectConnect", state_->tag, self.get())};
    op.start(lock);
    return;
  }
  auto proxy = std::make_shared<ProxyData>(ProxyData{self, options.get<std::string>("proxy.address", "localhost"),
                                                     options.get<std::string>("proxy.port", "http"),
                                                     options.get<std::string>("proxy.user", "")});
  const std::string password = options.get<std::string>("proxy.password", "");
  // Type 0 is an HTTP proxy, 1 is SOCKS4 and 2 is SOCKS5; a missing type counts as 0 and any other
  // number is refused. An HTTP proxy gets a CONNECT tunnel for a TLS stream and the request itself
  // for a plain one.
  const int type = options.get_optional<int>("proxy.type").value_or(0);
  const void* tag = state_->tag;
  switch (type) {
    case 0:
      if (!state_->tls()) {
        // The proxy itself gets the request, with the absolute URL as its target.
        state_->transparent = false;
        DirectConnectOp op{self, state_.get(), proxy->host, proxy->port, std::move(handler),
                           makeLogger("DirectConnect", tag, self.get())};
        op.start(lock);
      } else {
        TunnelConnectOp op{{state_.get(), proxy, tag, host, service, std::move(handler),
                            makeLogger("TunnelConnect", tag, self.get())},
                           password};
        startProxy(op, self, lock);
      }
      return;
    case 1: {
      Socks4ConnectOp op{{state_.get(), proxy, tag, host, service, std::move(handler),
                          makeLogger("Socks4Connect", tag, self.get())}};
      startProxy(op, self, lock);
      return;
    }
    case 2: {
      Socks5ConnectOp op{{state_.get(), proxy, tag, host, service, std::move(handler),
                          makeLogger("Socks5Connect", tag, self.get())},
                         password};
      startProxy(op, self, lock);
      return;
    }
    default:
      if (lock.owns_lock()) lock.unlock();
      post(socket.get_executor(), std::move(handler), error_code(asio::error::operation_not_supported));
  }
}

namespace {

template <bool Tls>
void startOpen(HttpBase& base, HttpBase::State& state, StreamLock& lock, std::string host, std::string service,
               std::string target, OpenHandler handler) {
  // Without an owner no operation could keep or check the stream's life, so the open is refused
  // before a connection is tried. The handler is taken back out of the operation for that.
  auto self = base.trackingPtr();
  auto location = std::make_shared<std::array<std::string, 3>>(
      std::array<std::string, 3>{std::move(host), std::move(service), std::move(target)});
  OpenOp<Tls> op{self, &state, location, std::move(handler),
                 makeLogger(Tls ? "HttpSOpen" : "HttpOpen", state.tag, self.get())};
  if (!self) {
    op.log->write(log::trace, "starting coro");
    op.log->write(log::warning,
                  aux::format_safe("bad owner or stream was already opened, host = %1%, service = %2%, target = %3%",
                                   (*location)[0], (*location)[1], (*location)[2]));
    if (lock.owns_lock()) lock.unlock();
    post(state.socket().get_executor(), std::move(op.handler), error_code(asio::error::bad_descriptor));
    return;
  }
  op.start(*self, lock);
}

template <bool Tls>
void startClose(HttpBase& base, HttpBase::State& state, StreamLock& lock, OpenHandler handler) {
  auto self = base.trackingPtr();
  CloseOp<Tls> op{self, &state, std::move(handler), makeLogger(Tls ? "HttpSClose" : "HttpClose", state.tag, self.get())};
  if (!self) {
    op.log->write(log::trace, "starting coro");
    if (lock.owns_lock()) lock.unlock();
    post(state.socket().get_executor(), std::move(op.handler), error_code(asio::error::bad_descriptor));
    return;
  }
  op.start(lock);
}

}  // namespace

void HttpStream::asyncOpen(StreamLock& lock, std::string host, std::string service, std::string target,
                           OpenHandler handler) {
  startOpen<false>(*this, *state_, lock, std::move(host), std::move(service), std::move(target), std::move(handler));
}

void HttpStream::asyncClose(StreamLock& lock, OpenHandler handler) {
  startClose<false>(*this, *state_, lock, std::move(handler));
}

void HttpStream::asyncReadSome(StreamLock& lock, asio::mutable_buffer buffer, ReadHandler handler) {
  startRead(*this, *state_, state_->socket(), lock, buffer, std::move(handler));
}

void HttpSStream::asyncOpen(StreamLock& lock, std::string host, std::string service, std::string target,
                            OpenHandler handler) {
  startOpen<true>(*this, *state_, lock, std::move(host), std::move(service), std::move(target), std::move(handler));
}

void HttpSStream::asyncClose(StreamLock& lock, OpenHandler handler) {
  startClose<true>(*this, *state_, lock, std::move(handler));
}

void HttpSStream::asyncReadSome(StreamLock& lock, asio::mutable_buffer buffer, ReadHandler handler) {
  // Reads through the TLS layer, where the plain stream passes its bare socket; reading the socket
  // here would give encrypted records.
  startRead(*this, *state_, static_cast<TlsState&>(*state_).stream, lock, buffer, std::move(handler));
}

void HttpSStream::asyncReadSome(asio::mutable_buffer buffer, ReadHandler handler) {
  // For callers that do not hold the mutex. The inner call releases the lock once the read has
  // been started or refused.
  StreamLock lock(state_->mutex);
  asyncReadSome(lock, buffer, std::move(handler));
}

}  // namespace detail
}  // namespace velmora::http
