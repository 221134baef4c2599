// Proxy settings and credentials.
#include "velmora/tcp/proxy_settings.h"

#include "velmora/util/base64.h"

#include <iterator>

namespace velmora {

namespace {
// An IP address text becomes the endpoint; anything else (a name, "[::1]", "") is left alone.
bool test_and_set(const std::string& domain, std::uint16_t port, proxy_settings::endpoint_type& endpoint) {
  // The error_code overload reports a name as an ordinary failure instead of throwing. The
  // endpoint is written only after a successful parse.
  boost::system::error_code ec;
  const auto address = boost::asio::ip::make_address(domain, ec);
  if (ec) return false;
  endpoint = proxy_settings::endpoint_type(address, port);
  return true;
}
}  // namespace

proxy_credentials::proxy_credentials(std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password)) {}

proxy_credentials& proxy_credentials::user(std::string value) {
  user_ = std::move(value);
  return *this;
}

proxy_credentials& proxy_credentials::password(std::string value) {
  password_ = std::move(value);
  return *this;
}

// Gives the complete header value, scheme included. User "a" with password "b" is encoded as
// "a:b", which makes "Basic YTpi".
std::string proxy_credentials::as_basic_auth_token() const {
  const std::string text = user_ + ":" + password_;
  std::string token = "Basic ";
  utils::to_base64(text, std::back_inserter(token));
  return token;
}

bool proxy_credentials::equal(const proxy_credentials& other) const {
  return user_ == other.user_ && password_ == other.password_;
}

bool operator==(const proxy_credentials& a, const proxy_credentials& b) { return a.equal(b); }
bool operator!=(const proxy_credentials& a, const proxy_credentials& b) { return !a.equal(b); }

proxy_settings::proxy_settings(proxy_type type, endpoint_type address, proxy_credentials credentials)
    : type_(type), address_(std::move(address)), credentials_(std::move(credentials)) {}

proxy_settings::proxy_settings(proxy_type type, const boost::asio::ip::address& address, std::uint16_t port,
                               proxy_credentials credentials)
    : type_(type), address_(address, port), credentials_(std::move(credentials)) {}

proxy_settings::proxy_settings(proxy_type type, const std::string& domain, std::uint16_t port,
                               proxy_credentials credentials)
    : type_(type), domain_(domain), port_(port), credentials_(std::move(credentials)) {
  // Keeps the rule that equal() depends on: a non-empty domain_ means the proxy is given by name,
  // an empty one that address_ counts. Text that is an IP address therefore moves into address_
  // and leaves no name behind.
  if (test_and_set(domain_, port_, address_)) domain_.clear();
}

// A null pointer is treated as an empty name, since building a std::string from null is undefined.
// An empty name does not parse as an address, so address_ keeps its initial value.
proxy_settings::proxy_settings(proxy_type type, const char* domain, std::uint16_t port, proxy_credentials credentials)
    : proxy_settings(type, std::string(domain ? domain : ""), port, std::move(credentials)) {}

proxy_settings::proxy_settings(proxy_settings&& other) noexcept
    : type_(other.type_),
      address_(other.address_),
      domain_(std::move(other.domain_)),
      port_(other.port_),
      credentials_(std::move(other.credentials_)) {
  // A moved-from string has an unspecified value, so the name and the credentials are reset
  // explicitly. Type, address and port stay in the source as they were.
  other.domain_.clear();
  other.credentials_ = proxy_credentials();
}

proxy_settings& proxy_settings::operator=(proxy_settings&& other) noexcept {
  // Without this test a self-move would reach the resets below and wipe the object's own name and
  // credentials.
  if (this == &other) return *this;
  type_ = other.type_;
  address_ = other.address_;
  domain_ = std::move(other.domain_);
  port_ = other.port_;
  credentials_ = std::move(other.credentials_);
  other.domain_.clear();
  other.credentials_ = proxy_credentials();
  return *this;
}

// Leaves domain_ as it is, so settings given by name can receive an endpoint and still compare by
// name.
proxy_settings& proxy_settings::address(const endpoint_type& endpoint) {
  address_ = endpoint;
  return *this;
}

// Settings given by name compare by name and port, and their endpoints are ignored: the same name
// and port are equal even if address_ differs. A name and an address are unequal even if the name
// leads to that address. Credentials count in both cases.
bool proxy_settings::equal(const proxy_settings& other) const {
  if (type_ != other.type_) return false;
  if (!credentials_.equal(other.credentials_)) return false;
  if (domain_.empty() != other.domain_.empty()) return false;
  if (!domain_.empty()) return domain_ == other.domain_ && port_ == other.port_;
  return address_ == other.address_;
}

bool operator==(const proxy_settings& a, const proxy_settings& b) { return a.equal(b); }
bool operator!=(const proxy_settings& a, const proxy_settings& b) { return !a.equal(b); }

}  // namespace velmora
