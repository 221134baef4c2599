// Test helpers: real proxies started as child processes on 127.0.0.1 with an ephemeral port, their
// configuration and log in a folder of their own.
// - TinyproxyServer: Debian's tinyproxy as an HTTP proxy (CONNECT tunnels), with Basic
//   authorisation when a user name is given.
// - MicrosocksServer: Debian's microsocks as a SOCKS5 proxy, with user name and password when a
//   user name is given.
// The constructor returns once the port accepts connections and throws when the program is missing
// or does not start (a test that needs it then fails). The destructor stops it by its pid and waits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>

namespace velmora::test {

class ProxyServerBase {
 public:
  ProxyServerBase(const ProxyServerBase&) = delete;
  ProxyServerBase& operator=(const ProxyServerBase&) = delete;
  std::uint16_t port() const { return port_; }
  // What the proxy logged so far, for failure messages.
  std::string log() const;

 protected:
  explicit ProxyServerBase(const char* name);
  ~ProxyServerBase();
  // Starts `program` with the arguments that `arguments(port)` gives (after the program name), on
  // a free port; tried again on another port when the program exits at once.
  void start(const char* program, const std::function<std::vector<std::string>(std::uint16_t)>& arguments);
  void stop();

  std::filesystem::path dir_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
};

class TinyproxyServer : public ProxyServerBase {
 public:
  explicit TinyproxyServer(const std::string& user = {}, const std::string& password = {});
  ~TinyproxyServer();
};

class MicrosocksServer : public ProxyServerBase {
 public:
  explicit MicrosocksServer(const std::string& user = {}, const std::string& password = {});
  ~MicrosocksServer();
};

}  // namespace velmora::test
