// Connection parameters that an HTTP context hands to every downloader: proxy, time-outs, the wait
// after the bandwidth limit was exceeded and the redirect limit.
#pragma once

#include <boost/signals2/signal.hpp>

#include <chrono>
#include <cstdint>
#include <string>

namespace velmora::http {

enum class ProxyType : std::int32_t { Http = 0, Socks4 = 1, Socks5 = 2 };

struct HttpProxySettings {
  ProxyType type = ProxyType::Http;
  std::string host;
  std::string port = "https";  // a service name or a decimal number
  std::string user;
  std::string password;
  bool enabled = true;

  // Type, host, port, user and password; `enabled` is not compared.
  bool equal(const HttpProxySettings& other) const;
};

class HttpConnectionSettings {
 public:
  static constexpr std::chrono::milliseconds defaultOpenTimeout{120000};
  static constexpr std::chrono::milliseconds defaultReadTimeout{120000};
  static constexpr std::chrono::milliseconds defaultLimiterTimeout{600};
  static constexpr std::int64_t defaultTcpTimeout = 16;

  HttpConnectionSettings() = default;
  // Copies the proxy and the numbers; the copy's signal has no connections.
  HttpConnectionSettings(const HttpConnectionSettings& other);
  HttpConnectionSettings& operator=(const HttpConnectionSettings&) = delete;
  virtual ~HttpConnectionSettings();

  HttpProxySettings proxy;
  std::chrono::milliseconds openTimeout = defaultOpenTimeout;
  std::chrono::milliseconds readTimeout = defaultReadTimeout;
  std::chrono::milliseconds limiterTimeout = defaultLimiterTimeout;
  std::int64_t tcpTimeout = defaultTcpTimeout;
  std::int64_t maxRedirects = -1;  // -1: no limit
  boost::signals2::signal<void(const HttpProxySettings&)> onProxyChanged;
};

}  // namespace velmora::http
