// The proxy of the pooled stack as plain values: its kind, where it is (an endpoint, or a host
// name still to be resolved with its port) and the credentials for it.
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <string>

namespace velmora {

enum class proxy_type : std::int32_t {
  none = 0,
  http = 1,
  socks5 = 2,
};

class proxy_credentials {
 public:
  proxy_credentials() = default;
  proxy_credentials(std::string user, std::string password);

  const std::string& user() const { return user_; }
  proxy_credentials& user(std::string value);
  const std::string& password() const { return password_; }
  proxy_credentials& password(std::string value);

  // No user name means no credentials, whatever the password holds.
  bool empty() const { return user_.empty(); }
  // The value of a Basic authorisation header: "Basic " and the Base64 of "user:password".
  std::string as_basic_auth_token() const;
  bool equal(const proxy_credentials& other) const;

 private:
  std::string user_;
  std::string password_;
};

bool operator==(const proxy_credentials& a, const proxy_credentials& b);
bool operator!=(const proxy_credentials& a, const proxy_credentials& b);

class proxy_settings {
 public:
  using endpoint_type = boost::asio::ip::basic_endpoint<boost::asio::ip::tcp>;

  proxy_settings() = default;
  proxy_settings(proxy_type type, endpoint_type address, proxy_credentials credentials);
  proxy_settings(proxy_type type, const boost::asio::ip::address& address, std::uint16_t port,
                 proxy_credentials credentials);
  // A domain that is an IP address text becomes the endpoint (the domain is then empty).
  proxy_settings(proxy_type type, const std::string& domain, std::uint16_t port, proxy_credentials credentials);
  proxy_settings(proxy_type type, const char* domain, std::uint16_t port, proxy_credentials credentials);
  proxy_settings(const proxy_settings&) = default;
  proxy_settings& operator=(const proxy_settings&) = default;
  // The moved-from value keeps its type, endpoint and port; its strings are empty.
  proxy_settings(proxy_settings&& other) noexcept;
  proxy_settings& operator=(proxy_settings&& other) noexcept;

  proxy_type type() const { return type_; }
  const endpoint_type& address() const { return address_; }
  // Replaces the endpoint only: domain and port stay, so resolved settings still need resolving.
  proxy_settings& address(const endpoint_type& endpoint);
  const std::string& domain() const { return domain_; }
  std::uint16_t port() const { return port_; }
  const proxy_credentials& credentials() const { return credentials_; }
  bool need_resolve() const { return !domain_.empty(); }

  // Same type and credentials, then: with domains on both sides the domains and ports; without a
  // domain on either side the endpoints. Settings of which only one has a domain differ.
  bool equal(const proxy_settings& other) const;

 private:
  proxy_type type_ = proxy_type::none;
  endpoint_type address_;
  std::string domain_;
  std::uint16_t port_ = 0;
  proxy_credentials credentials_;
};

bool operator==(const proxy_settings& a, const proxy_settings& b);
bool operator!=(const proxy_settings& a, const proxy_settings& b);

}  // namespace velmora
