// Test helper: Debian's nginx (/usr/sbin/nginx) started as a child process on 127.0.0.1 with an
// ephemeral port, its configuration, logs, pid and temporary files in a folder of its own. The
// constructor returns once the port accepts connections and throws when nginx is missing or does
// not start (a test that needs it then fails). The destructor stops it by its pid and waits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace velmora::test {

class NginxServer {
 public:
  // `serverBlock` is put inside the server { } block after the listen line, for example
  // "location / { return 200 'ok'; }". The document root is root() (empty at start).
  // With a certificate and key file, the port speaks TLS only.
  explicit NginxServer(const std::string& serverBlock = {}, const std::string& certificate = {},
                       const std::string& key = {});
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  std::uint16_t port() const { return port_; }
  const std::filesystem::path& root() const { return root_; }
  // The error log so far, for failure messages.
  std::string errorLog() const;

 private:
  void stop();

  std::filesystem::path dir_;
  std::filesystem::path root_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace velmora::test
