// velmora::tcp::ssl: the client side of TLS over another connector (direct or through a proxy),
// which it owns and whose shared state it shares: one mutex, one socket, one pair of deadlines.
// Its connect lets the inner connector connect, then verifies the server's certificate chain
// against OpenSSL's default trust store (SSL_CERT_FILE / SSL_CERT_DIR honoured) and the certificate
// against the connect job's host, which is also sent as the server name; the handshake offers TLS
// 1.2 and 1.3 and the application protocols of `protocols` (alp ids; 0 offers none), and completes
// with the id the server selected. Reads and writes go through the TLS stream; the shutdown sends
// the close notification and shuts the socket down.
#pragma once

#include "velmora/tcp/connection.h"
#include "velmora/tcp/logger.h"

namespace velmora::tcp {

class ssl : public connection {
 public:
  struct data_t;
  class connect_op;

  // Throws boost::system::system_error when the TLS state can't be made.
  ssl(std::unique_ptr<connection> inner, int protocols);
  ~ssl() override;

  std::shared_ptr<impl>& get_impl() override { return inner_->get_impl(); }
  const std::shared_ptr<impl>& get_impl() const override { return inner_->get_impl(); }

  void initiate_connect_impl(std::unique_lock<std::mutex>& lock, connect_job_base* job) override;
  void initiate_read_impl(std::unique_lock<std::mutex>& lock, read_job_base* job) override;
  void initiate_write_impl(std::unique_lock<std::mutex>& lock, write_job_base* job) override;
  void initiate_shutdown_impl(std::unique_lock<std::mutex>& lock, shutdown_job_base* job) override;

  connection& inner() { return *inner_; }

 private:
  std::unique_ptr<connection> inner_;
  // Shared with every pending TLS operation, so none outlives the stream it runs on.
  std::shared_ptr<data_t> data_;
  tcp_logger_t<false> logger_;
};

}  // namespace velmora::tcp
