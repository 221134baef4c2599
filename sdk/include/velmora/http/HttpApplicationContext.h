// The handle every HTTP user passes around: the executor on which asynchronous HTTP work completes,
// the connection settings, the headers sent with every request (the user agent among them), the
// bandwidth meter, the factory of request performers, an optional session hook and the connection
// pool of the pooled HTTP stack, made on first use.
//
// A copy is a new context on the same executor that shares the bandwidth meter and the factory,
// has its own copy of the settings and headers, and shares the session (sessions cannot be cloned).
// The setters must not run while other threads read the context.
#pragma once

#include "velmora/http/HttpHeaders.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

namespace velmora::http {

class HttpBandwidth;
class HttpConnectionSettings;
class HttpFactory;
class HttpSessionEmulator;
class pool;

class HttpApplicationContext {
 public:
  template <class Executor>
  explicit HttpApplicationContext(Executor executor) {
    makeImpl(boost::asio::any_io_executor(std::move(executor)));
  }
  HttpApplicationContext(const HttpApplicationContext& other);
  HttpApplicationContext& operator=(const HttpApplicationContext& other);
  HttpApplicationContext(HttpApplicationContext&& other) noexcept;
  HttpApplicationContext& operator=(HttpApplicationContext&& other) noexcept;
  ~HttpApplicationContext();

  boost::asio::any_io_executor executor() const;
  std::shared_ptr<HttpConnectionSettings> connectionSettings() const;
  void connectionSettings(const std::shared_ptr<HttpConnectionSettings>& settings);
  const boost::shared_ptr<HttpSessionEmulator>& session() const;
  void session(const boost::shared_ptr<HttpSessionEmulator>& session);
  const HttpHeaders& commonHeaders() const;
  void commonHeaders(const HttpHeaders& headers);
  // The first common header named "user-agent" (any letter case), or an empty string.
  std::string userAgent() const;
  void userAgent(const std::string& agent);
  std::shared_ptr<HttpBandwidth> bandwidth() const;
  std::shared_ptr<HttpFactory> factory() const;
  // Changes the shared implementation, not the handle.
  void factory(const std::shared_ptr<HttpFactory>& factory) const;
  // The connection pool of the pooled stack, made on this context's executor on first use (of
  // concurrent first calls, one pool survives). Throws std::logic_error after releasePool().
  ::velmora::http::pool& pool();
  // Starts the pool's shutdown (its end is logged at info, then the pool is destroyed) and forbids a
  // new pool. Nothing happens when no pool was made yet. Destroying the context does the same.
  void releasePool();

  struct Impl;

 private:
  void makeImpl(boost::asio::any_io_executor executor);
  static void deleteImpl(Impl* impl);

  Impl* impl_ = nullptr;
  void (*deleter_)(Impl*) = nullptr;
};

}  // namespace velmora::http
