// The TLS connector: TLS state, connect (inner connect, certificate check, server name, handshake),
// reads and writes through the TLS stream, and the TLS close.
#include "velmora/tcp/ssl.h"

#include "velmora/tcp/connection_impl.h"

#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/ssl/stream.hpp>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <sys/socket.h>

namespace velmora::tcp {

using boost::system::error_code;
using socket_type = boost::asio::basic_stream_socket<boost::asio::ip::tcp, boost::asio::any_io_executor>;

// The TLS state sits behind a shared_ptr so that a pending operation can keep it alive. The
// context is declared before the stream because members are built in that order and the stream is
// made from it. The stream only refers to the socket, which belongs to the inner connection.
struct ssl::data_t {
  data_t(socket_type& socket, int protocols_) : context(make_context()), stream(socket, context), protocols(protocols_) {
    if (protocols != 0) {
      const auto list = alp::to_string(protocols);
      if (!list.empty())
        SSL_set_alpn_protos(stream.native_handle(), reinterpret_cast<const unsigned char*>(list.data()),
                            static_cast<unsigned>(list.size()));
    }
  }

  // TLS 1.2 and 1.3 in one handshake (1.3's downgrade protection covers the choice); the linked
  // library's own workaround bits; peer verification against the default trust store.
  static boost::asio::ssl::context make_context() {
    boost::asio::ssl::context context(boost::asio::ssl::context::tls_client);
    auto* native = context.native_handle();
    if (!SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION) || !SSL_CTX_set_max_proto_version(native, TLS1_3_VERSION))
      throw boost::system::system_error(error_code(static_cast<int>(::ERR_get_error()), boost::asio::error::get_ssl_category()),
                                        "set_proto_version");
    // With SSL_VERIFY_PEER the client handshake fails when the server's certificate chain does not
    // verify. Passing back the callback already set makes this call change the mode alone.
    SSL_CTX_set_verify(native, SSL_VERIFY_PEER, SSL_CTX_get_verify_callback(native));
    SSL_CTX_set_options(native, SSL_OP_ALL);
    context.set_default_verify_paths();
    SSL_CTX_set_mode(native, SSL_MODE_AUTO_RETRY);
    return context;
  }

  boost::asio::ssl::context context;
  boost::asio::ssl::stream<socket_type&> stream;
  int protocols;
};

namespace {

std::string describe(const char* pattern, const error_code& ec) { return aux::format_safe(pattern, ec, ec.message()); }

int next_protocol(const tcp_logger_t<false>& logger, SSL* native) {
  const unsigned char* name = nullptr;
  unsigned length = 0;
  // The name points into memory owned by the SSL object and has no terminating zero, so it must be
  // used together with its length.
  SSL_get0_alpn_selected(native, &name, &length);
  if (length == 0) {
    logger.write(log::trace, "ALPN: nothing choosen");
    return 0;
  }
  logger.write(log::trace, "Server prefer to use { ", std::string(reinterpret_cast<const char*>(name), length), " }");
  return alp::from_string(reinterpret_cast<const char*>(name), length);
}

}  // namespace

// Inner connect, then the handshake; one object moved from step to step.
class ssl::connect_op {
 public:
  connect_op(connect_job_base* job, ssl* self) : job_(job), self_(self), data_(self->data_) {}

  // Runs one step per call, with the lock held: position_ 0 starts the inner connect, 1 sets up
  // and starts the handshake, 2 reports its result. An error from the inner connect skips the
  // handshake and goes to finish.
  void operator()(std::unique_lock<std::mutex>& lock, error_code& ec) {
    switch (position_) {
      case 0: {
        self_->logger_.write(log::trace, "connecting on inner layer");
        // Set before the move, so the object that travels into the nested job resumes at the next
        // case.
        position_ = 1;
        auto* inner = self_->inner_.get();
        auto nested = std::make_unique<connection::connect_job<connect_op>>(std::move(*this), self_, job_->get_endpoint(),
                                                                            job_->get_host(), true);
        inner->initiate_connect_impl(lock, nested.release());
        return;
      }
      case 1: {
        if (ec) return finish(lock, ec);
        auto& stream = data_->stream;
        // Must be in place before the handshake: chain verification alone would accept a valid
        // certificate issued for another host.
        stream.set_verify_callback(boost::asio::ssl::host_name_verification(job_->get_host()), ec);
        if (ec) return finish(lock, ec);
        SSL_set_tlsext_host_name(stream.native_handle(), job_->get_host().c_str());
        self_->logger_.write(log::trace, "making handshake");
        position_ = 2;
        stream.async_handshake(boost::asio::ssl::stream_base::client, std::move(*this));
        return;
      }
      default:
        return finish(lock, ec);
    }
  }

  void operator()(std::unique_lock<std::mutex>& lock, error_code& ec, int&) { (*this)(lock, ec); }

  // As a completion handler: the inner connect (code, protocol) or the handshake (code).
  void operator()(error_code ec, int = 0) {
    // The call below may move this object on or complete the job, so only the locals impl and lock
    // are used after it.
    auto impl = job_->self();
    std::unique_lock<std::mutex> lock(impl->mutex);
    (*this)(lock, ec);
    if (lock.owns_lock()) lock.unlock();
  }

 private:
  // A failure reports protocol 0 whatever ALPN chose. The job pointer is copied and position_ set
  // first, so no member is touched once complete has been called.
  void finish(std::unique_lock<std::mutex>& lock, error_code& ec) {
    const int protocol = next_protocol(self_->logger_, data_->stream.native_handle());
    auto job = job_;
    position_ = 3;
    job->complete(lock, ec, ec ? 0 : protocol);
  }

  int position_ = 0;
  connect_job_base* job_;
  ssl* self_;
  std::shared_ptr<data_t> data_;
};

// The parameter is null after the move, so the later initialisers go through inner_; the class
// must therefore declare inner_ before data_ and logger_.
ssl::ssl(std::unique_ptr<connection> inner, int protocols)
    : inner_(std::move(inner)),
      data_(std::make_shared<data_t>(inner_->get_impl()->socket, protocols)),
      logger_(tcp_logger_t<false>::scope, "ssl", inner_->get_impl().get()) {}

ssl::~ssl() = default;

void ssl::initiate_connect_impl(std::unique_lock<std::mutex>& lock, connect_job_base* job) {
  error_code ec;
  connect_op(job, this)(lock, ec);
}

// asio does not run the handler inside the initiating call, so locking the mutex there cannot
// deadlock with the lock the caller holds here. The captured data_ keeps the stream alive until
// the handler is done. A read may deliver fewer bytes than the buffers hold; n is the count.
void ssl::initiate_read_impl(std::unique_lock<std::mutex>&, read_job_base* job) {
  data_->stream.async_read_some(job->buffers(), [job, data = data_](error_code ec, std::size_t n) {
    auto impl = job->self();
    std::unique_lock<std::mutex> lock(impl->mutex);
    if (ec) impl->logger.write(log::info, describe("async_read_some completed with ec = %1%, %2%", ec));
    job->complete(lock, ec, n);
    if (lock.owns_lock()) lock.unlock();
  });
}

void ssl::initiate_write_impl(std::unique_lock<std::mutex>&, write_job_base* job) {
  data_->stream.async_write_some(job->buffers(), [job, data = data_](error_code ec, std::size_t n) {
    auto impl = job->self();
    std::unique_lock<std::mutex> lock(impl->mutex);
    if (ec) impl->logger.write(log::info, describe("async_write_some completed with ec = %1%, %2%", ec));
    job->complete(lock, ec, n);
    if (lock.owns_lock()) lock.unlock();
  });
}

// Ends the TLS session first, then both directions of the TCP connection. The socket itself is not
// closed here.
void ssl::initiate_shutdown_impl(std::unique_lock<std::mutex>&, shutdown_job_base* job) {
  data_->stream.async_shutdown([job, data = data_](error_code ec) {
    auto impl = job->self();
    std::unique_lock<std::mutex> lock(impl->mutex);
    // A peer that ends TCP without its own close notification has still gone.
    if (ec == boost::asio::ssl::error::stream_truncated) ec = {};
    if (impl->socket.is_open()) {
      // While the socket is open, the result of ::shutdown replaces the TLS one: a TLS error
      // followed by a successful ::shutdown is reported as success.
      ec = {};
      if (::shutdown(impl->socket.native_handle(), SHUT_RDWR) != 0)
        ec = error_code(errno, boost::system::system_category());
    }
    if (ec == boost::asio::error::not_connected) ec = {};
    job->complete(lock, ec);
  });
}

}  // namespace velmora::tcp
