// Test helpers for TLS peers on 127.0.0.1:
// - TestCa: a certificate authority made with the openssl tool in a temporary folder, issuing
//   server certificates for a host name, and self-signed certificates; point SSL_CERT_FILE at
//   caFile() so that the client trusts it.
// - OpenSslServer: `openssl s_server -www` as a child process with such a certificate and extra
//   options ("-tls1_2", "-tls1_3"); stopped by its pid in the destructor.
// - TlsScriptedServer: a loopback TLS server that reads one request per connection and answers with
//   exact bytes, then ends the connection with or without a TLS close notification (or closes the
//   TCP connection during the handshake).
// Constructors throw when the openssl tool is missing or a peer does not start.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <sys/types.h>

namespace velmora::test {

struct CertificateFiles {
  std::string certificate;
  std::string key;
};

class TestCa {
 public:
  TestCa();
  ~TestCa();
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  const std::string& caFile() const { return caFile_; }
  // A certificate for `hostName` (subject alternative name DNS) signed by this authority.
  CertificateFiles issue(const std::string& hostName);
  // A certificate for `hostName` that signs itself (no authority vouches for it).
  CertificateFiles selfSigned(const std::string& hostName);

 private:
  std::filesystem::path dir_;
  std::string caFile_;
  std::string caKey_;
  int serial_ = 0;
};

class OpenSslServer {
 public:
  OpenSslServer(const CertificateFiles& files, const std::vector<std::string>& options = {});
  ~OpenSslServer();
  OpenSslServer(const OpenSslServer&) = delete;
  OpenSslServer& operator=(const OpenSslServer&) = delete;
  std::uint16_t port() const { return port_; }

 private:
  void stop();
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
};

class TlsScriptedServer {
 public:
  enum class Ending { CloseNotify, TcpClose, CloseInHandshake, StaySilent };
  // Each accepted connection: handshake, read one request header, send `response`, end as told.
  // StaySilent: after the handshake nothing is read through TLS or sent; the connection stays open
  // (a close notification goes unanswered) until the client ends it.
  TlsScriptedServer(const CertificateFiles& files, std::string response, Ending ending);
  ~TlsScriptedServer();
  TlsScriptedServer(const TlsScriptedServer&) = delete;
  TlsScriptedServer& operator=(const TlsScriptedServer&) = delete;
  std::uint16_t port() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace velmora::test
