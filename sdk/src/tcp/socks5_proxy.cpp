// The SOCKS5 connector and the "velmora.tcp.socks5" category.
#include "velmora/tcp/proxy_connection.h"

#include "velmora/tcp/connection_impl.h"

#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <cstdint>

namespace velmora::tcp {

using boost::system::error_code;

namespace error {
namespace {

// Codes 0 to 8 are the reply codes of the SOCKS5 protocol, used unchanged as error values.
class tcp_socks5_category_t : public boost::system::error_category {
 public:
  const char* name() const noexcept override { return "velmora.tcp.socks5"; }
  std::string message(int code) const override {
    switch (code) {
      case 0: return "success";
      case 1: return "general failure";
      case 2: return "not allowed";
      case 3: return "network unreachable";
      case 4: return "host unreachable";
      case 5: return "connection refused";
      case 6: return "ttl expired";
      case 7: return "command not supported";
      case 8: return "address not supported";
      default: return "unknown socks5 proxy error";
    }
  }
};

}  // namespace

const boost::system::error_category& tcp_socks5_category() {
  // One shared instance, because categories are compared by identity.
  static const tcp_socks5_category_t category;
  return category;
}

}  // namespace error

// A move-only completion handler that drives the SOCKS5 exchange: connect, greeting, optional user
// name and password, request, reply. Each stage starts one asynchronous call and passes itself on
// as its handler; finish() ends the chain.
class socks5_proxy::connect_op {
 public:
  // The constants that go on the wire are static, so buffers may point at them for as long as a
  // write runs.
  static constexpr std::uint8_t version_socks5 = 0x05;
  static constexpr std::uint8_t subnegotiation_version = 0x01;
  static constexpr std::uint8_t protocol_connect = 0x01;
  static constexpr std::uint8_t method_no_authentication = 0x00;
  static constexpr std::uint8_t method_username_password = 0x02;
  static constexpr std::uint8_t method_not_acceptable = 0xFF;
  static constexpr std::uint8_t address_v4 = 0x01;
  static constexpr std::uint8_t address_domain = 0x03;
  static constexpr std::uint8_t address_v6 = 0x04;
  static constexpr std::array<std::uint8_t, 4> greeting_request{0x05, 0x02, 0x00, 0x02};

  connect_op(std::unique_lock<std::mutex>& lock, connect_job_base* job, const endpoint_type& proxy,
             const proxy_credentials& credentials)
      : job_(job), state_(std::make_unique<state>(job->self(), proxy, credentials)) {
    error_code ec;
    // Each length is sent in a single octet, so 255 is the limit. The state has already narrowed
    // the sizes by now, 256 becoming 0, and this check keeps such a value from being sent.
    if (credentials.user().size() > 255) ec = error::user_name_too_long;
    else if (credentials.password().size() > 255) ec = error::password_too_long;
    if (ec) {
      // Refused before anything is sent; the handler never runs inside the initiating call.
      auto executor = state_->impl->get_executor();
      // The executor was fetched into a local first, because the capture moves state_ out of this
      // object. The posted call then finds ec set and reports the failure through the usual error
      // branch.
      boost::asio::post(executor, [op = std::move(*this), ec]() mutable { op(ec); });
      return;
    }
    step(lock, ec);
  }

  void operator()(error_code ec, std::size_t = 0) {
    // Holds the connection, and with it the mutex, beyond step(), which may give state_ away. The
    // lock is declared later and so is released first.
    auto impl = state_->impl;
    std::unique_lock<std::mutex> lock(impl->mutex);
    step(lock, ec);
    if (lock.owns_lock()) lock.unlock();
  }

 private:
  // A stage names the work the next call has to do. It is set before *this is moved, since the
  // moved object takes it along.
  enum stage { start, greeting, selection, choice, authentication_reply, request, reply, bound_address, done };

  // The reads and writes use buffers that point into this object, some of them one octet long, so
  // it lives on the heap and keeps its address while the operation object is moved.
  struct state {
    state(std::shared_ptr<connection::impl> impl_, const endpoint_type& proxy_, const proxy_credentials& credentials_)
        : impl(std::move(impl_)),
          proxy(proxy_),
          credentials(credentials_),
          user_length(static_cast<std::uint8_t>(credentials.user().size())),
          password_length(static_cast<std::uint8_t>(credentials.password().size())) {}
    std::shared_ptr<connection::impl> impl;
    endpoint_type proxy;
    // Must stay declared ahead of user_length and password_length: members are initialised in
    // declaration order, and both lengths are taken from this copy.
    proxy_credentials credentials;
    std::uint8_t version = 0;
    // Starts as a refusal, as status does below, so a value that was not filled in by the proxy
    // cannot pass as consent.
    std::uint8_t method = method_not_acceptable;
    std::uint8_t user_length;
    std::uint8_t password_length;
    std::uint8_t status = 0xFF;
    std::uint8_t reserved = 0x00;
    std::array<std::uint8_t, 4> v4{};
    std::array<std::uint8_t, 16> v6{};
    std::array<std::uint8_t, 2> port{};
    std::uint8_t address_type = 0;
    std::uint8_t reply_code = 0;
    std::uint8_t reply_address_type = 0;
    std::vector<std::uint8_t> bound;
  };

  // How many more octets of the bound address and port to read after `received`.
  static std::size_t bound_rest(const state& s, const error_code& ec, std::size_t received) {
    // Returning 0 ends the read, and after an error there is nothing more to wait for.
    if (ec) return 0;
    switch (s.reply_address_type) {
      // Four octets of address and two of port make 6; with IPv6 it is 16 and 2, so 18. After 4
      // octets of an IPv4 answer, 2 are still asked for.
      case address_v4: return received >= 6 ? 0 : 6 - received;
      case address_v6: return received >= 18 ? 0 : 18 - received;
      default: {
        // A name: its length octet first, then the name and the port.
        if (received == 0) return 1;
        // The first octet has arrived by now, so bound[0] can be read. A name of 11 octets gives 1
        // + 11 + 2 = 14 in total.
        const std::size_t whole = 1 + std::size_t{s.bound[0]} + 2;
        return received >= whole ? 0 : whole - received;
      }
    }
  }

  void step(std::unique_lock<std::mutex>& lock, error_code& ec) {
    // These references lead to the heap state and the connection, so they remain usable when *this
    // is moved from.
    auto& s = *state_;
    auto& logger = s.impl->logger;
    auto& socket = s.impl->socket;
    // A failed connect, write or read from the previous stage ends the exchange here, before its
    // stage is looked at.
    if (ec) {
      logger.write(log::info, aux::format_safe("can't establish connection: host = %1%, proxy = %2%, ec = %3%, %4%",
                                               job_->get_endpoint(), s.proxy, ec, ec.message()));
      return finish(lock, ec);
    }
    switch (stage_) {
      case start:
        logger.write(log::trace, aux::format_safe("connection to proxy server: %1%", s.proxy));
        stage_ = greeting;
        if (!socket.is_open()) {
          socket.open(s.proxy.protocol(), ec);
          if (ec) {
            // Called directly, the handler would try to lock the mutex that is already held.
            // Posted, it arrives with ec set and finishes the job.
            boost::asio::post(s.impl->get_executor(), [op = std::move(*this), ec]() mutable { op(ec); });
            return;
          }
        }
        socket.async_connect(s.proxy, std::move(*this));
        return;
      case greeting:
        logger.write(log::trace, "emitting greeting request");
        stage_ = selection;
        boost::asio::async_write(socket, boost::asio::buffer(greeting_request), std::move(*this));
        return;
      case selection: {
        stage_ = choice;
        // Two buffers in sequence, so the first octet lands in version and the second in method.
        // The array may be local because async_read copies the sequence; the octets it points to
        // must outlive the call.
        std::array<boost::asio::mutable_buffer, 2> reply{boost::asio::buffer(&s.version, 1),
                                                        boost::asio::buffer(&s.method, 1)};
        boost::asio::async_read(socket, reply, std::move(*this));
        return;
      }
      case choice:
        logger.write(log::trace, aux::format_safe("got greeting response, selected %1% method", unsigned{s.method}));
        // Only the two methods offered, from a version 5 proxy, are accepted; any other answer is
        // a protocol violation.
        if (s.version == version_socks5 && s.method == method_username_password) {
          logger.write(log::trace, "emitting auth request");
          stage_ = authentication_reply;
          // Sent as version, user length, user, password length, password. The lengths and texts
          // come from the heap state, so they stay put until the write ends.
          std::array<boost::asio::const_buffer, 5> request{
              boost::asio::buffer(&subnegotiation_version, 1), boost::asio::buffer(&s.user_length, 1),
              boost::asio::buffer(s.credentials.user()), boost::asio::buffer(&s.password_length, 1),
              boost::asio::buffer(s.credentials.password())};
          boost::asio::async_write(socket, request, std::move(*this));
          return;
        }
        if (s.version != version_socks5 || s.method != method_no_authentication) {
          ec = error::unsupported_protocol_option;
          return finish(lock, ec);
        }
        // The proxy asked for no authentication, so the two authentication stages are skipped and
        // the connect request follows at once.
        return send_request();
      case authentication_reply: {
        stage_ = request;
        std::array<boost::asio::mutable_buffer, 2> reply{boost::asio::buffer(&s.version, 1),
                                                        boost::asio::buffer(&s.status, 1)};
        boost::asio::async_read(socket, reply, std::move(*this));
        return;
      }
      case request:
        // Zero means that the proxy accepted the user name and password; another value ends the
        // exchange before the destination is sent.
        if (s.status != 0) {
          ec = error::bad_credentials;
          return finish(lock, ec);
        }
        return send_request();
      case reply: {
        stage_ = bound_address;
        std::array<boost::asio::mutable_buffer, 4> reply{
            boost::asio::buffer(&s.version, 1), boost::asio::buffer(&s.reply_code, 1),
            boost::asio::buffer(&s.reserved, 1), boost::asio::buffer(&s.reply_address_type, 1)};
        boost::asio::async_read(socket, reply, std::move(*this));
        return;
      }
      case bound_address: {
        // The proxy's code becomes the error value: 5 reads as "connection refused". The address
        // that may follow is not read, as the exchange ends here.
        if (s.reply_code != 0) {
          ec = error_code(s.reply_code, error::tcp_socks5_category());
          return finish(lock, ec);
        }
        stage_ = done;
        // 258 is the longest possible answer: a length octet, a name of 255 octets and two for the
        // port. The completion condition gets a plain pointer to the state, which stays valid
        // because the handler that owns the state lives as long as the read.
        s.bound.reserve(258);
        // Reads exactly the octets the address type announces, so no tunnelled octet is taken.
        boost::asio::async_read(
            socket, boost::asio::dynamic_buffer(s.bound, 258),
            [st = state_.get()](const error_code& e, std::size_t received) { return bound_rest(*st, e, received); },
            std::move(*this));
        return;
      }
      case done:
        // The bound address has been read in full and is not used further; ec is clear, so the job
        // completes as connected.
        return finish(lock, ec);
    }
  }

  // Reached from choice when no authentication is needed and from request after it succeeded. The
  // caller must return straight afterwards, because *this has been moved from.
  void send_request() {
    auto& s = *state_;
    s.impl->logger.write(log::trace, "emitting connect request");
    const auto endpoint = job_->get_endpoint();
    const auto port = endpoint.port();
    // The port goes out high octet first: 443 is 0x01BB and is sent as 0x01, 0xBB.
    s.port = {static_cast<std::uint8_t>(port >> 8), static_cast<std::uint8_t>(port & 0xFF)};
    // Refers to v4 or v6 in the state rather than to a local array, since the write goes on after
    // this function returns.
    boost::asio::const_buffer address;
    if (endpoint.address().is_v4()) {
      s.v4 = endpoint.address().to_v4().to_bytes();
      s.address_type = address_v4;
      address = boost::asio::buffer(s.v4);
    } else {
      s.v6 = endpoint.address().to_v6().to_bytes();
      s.address_type = address_v6;
      address = boost::asio::buffer(s.v6);
    }
    stage_ = reply;
    // The address type has to match the length of the address buffer, as it tells the proxy
    // whether 4 or 16 octets come before the port.
    std::array<boost::asio::const_buffer, 6> request{
        boost::asio::buffer(&version_socks5, 1), boost::asio::buffer(&protocol_connect, 1),
        boost::asio::buffer(&s.reserved, 1),     boost::asio::buffer(&s.address_type, 1),
        address,                                 boost::asio::buffer(s.port)};
    boost::asio::async_write(s.impl->socket, request, std::move(*this));
  }

  void finish(std::unique_lock<std::mutex>& lock, error_code& ec) {
    // The pointer is cleared before complete(), so the operation no longer refers to a job that it
    // has handed back.
    auto job = job_;
    job_ = nullptr;
    job->complete(lock, ec, 0);
  }

  int stage_ = start;
  connect_job_base* job_;
  std::unique_ptr<state> state_;
};

socks5_proxy::socks5_proxy(executor_type executor) : impl_(impl::make("socks5_proxy", std::move(executor))) {}
socks5_proxy::~socks5_proxy() = default;

void socks5_proxy::initiate_connect_impl(std::unique_lock<std::mutex>& lock, connect_job_base* job) {
  // The constructor moves its contents into the first asynchronous call, so the temporary can go
  // at once. Proxy and credentials are copied into the state.
  connect_op(lock, job, proxy(), credentials());
}

}  // namespace velmora::tcp
