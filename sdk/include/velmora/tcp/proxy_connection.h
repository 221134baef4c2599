// Connectors that reach a server through a proxy. Both connect the socket to the proxy and have it
// open a tunnel to the connect job's endpoint (the destination's address; names are resolved by
// the caller); afterwards the connection is a plain byte stream to the destination, read, written
// and shut down by the defaults of velmora::tcp::connection, so TLS can run on top.
// - http_proxy: one HTTP CONNECT request, with Basic proxy authorisation when a user name is set;
//   a status other than a 2xx success is reported in "velmora.tcp.http" with the status as value.
// - socks5_proxy: SOCKS5 with the methods "none" and "user name and password"; a refusing reply
//   is reported in "velmora.tcp.socks5" with the reply code as value.
// Neither sets a timer: the connection's deadline (armed by the caller) bounds the whole exchange.
#pragma once

#include "velmora/tcp/connection.h"
#include "velmora/tcp/proxy_settings.h"

namespace velmora::tcp {

class proxy_connection : public connection {
 public:
  const endpoint_type& proxy() const { return proxy_; }
  proxy_connection& proxy(endpoint_type endpoint) {
    proxy_ = endpoint;
    return *this;
  }
  const proxy_credentials& credentials() const { return credentials_; }
  proxy_connection& credentials(proxy_credentials value) {
    credentials_ = std::move(value);
    return *this;
  }

 private:
  endpoint_type proxy_;
  proxy_credentials credentials_;
};

class http_proxy : public proxy_connection {
 public:
  class connect_op;
  explicit http_proxy(executor_type executor);
  ~http_proxy() override;

  std::shared_ptr<impl>& get_impl() override { return impl_; }
  const std::shared_ptr<impl>& get_impl() const override { return impl_; }
  void initiate_connect_impl(std::unique_lock<std::mutex>& lock, connect_job_base* job) override;

 private:
  std::shared_ptr<impl> impl_;
};

class socks5_proxy : public proxy_connection {
 public:
  class connect_op;
  explicit socks5_proxy(executor_type executor);
  ~socks5_proxy() override;

  std::shared_ptr<impl>& get_impl() override { return impl_; }
  const std::shared_ptr<impl>& get_impl() const override { return impl_; }
  void initiate_connect_impl(std::unique_lock<std::mutex>& lock, connect_job_base* job) override;

 private:
  std::shared_ptr<impl> impl_;
};

}  // namespace velmora::tcp
