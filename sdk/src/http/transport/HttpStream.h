// The transport's stream objects: HttpStream (plain TCP) and HttpSStream (TLS over TCP) carry one
// HTTP exchange over one connection (connect, write the request, read the response header, read
// the body in pieces, close); FileStream reads the file behind a "file" URL with the same
// completion values. Sockets, TLS state, the read buffer and the response parser live in the
// implementation file: this header is what the download stream and the tests see, and every
// asynchronous operation is compiled once, in HttpStream.cpp, for the type-erased handlers below.
//
// Locking: every stream has one non-recursive mutex. The initiating members take the caller's lock
// on it, run their first step under it and release it before they return; later steps lock it at
// each resumption. Handlers always run with the mutex released and never inside the initiating
// call (a completion known at once is posted to the stream's executor).
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/fields.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/lock_types.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/weak_ptr.hpp>

#include <cstddef>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace velmora::http {

// A request's options: string keys compared ignoring case, "." separating path parts.
using iptree = boost::property_tree::basic_ptree<std::string, std::string,
                                                 boost::property_tree::detail::less_nocase<std::string>>;

namespace detail {

using OpenHandler = std::function<void(boost::system::error_code)>;
using ReadHandler = std::function<void(boost::system::error_code, std::size_t)>;
using StreamLock = boost::unique_lock<boost::mutex>;

class HttpBase {
 public:
  struct State;

  HttpBase(const HttpBase&) = delete;
  HttpBase& operator=(const HttpBase&) = delete;
  virtual ~HttpBase();

  // The same object as a shared pointer; empty when not made by make() or being destroyed.
  virtual boost::shared_ptr<HttpBase> trackingPtr() = 0;

  boost::mutex& mutex() const;
  const iptree& options() const;
  const void* tag() const;

  bool isOpen() const;
  bool isOpen(StreamLock& lock) const;
  // Immediate close: cancel, shut down and close the TCP socket (no TLS goodbye). `ec` gets the
  // result of the close itself; the other steps are only logged.
  void close(boost::system::error_code& ec);
  void close(StreamLock& lock, boost::system::error_code& ec);

  // The response header's fields once read; otherwise an empty field list (the same every call).
  const boost::beast::http::fields& headers() const;
  // Whether a response header has been read, and its status code (caller holds the mutex).
  bool headerRead(StreamLock& lock) const;
  unsigned status(StreamLock& lock) const;

  // Connect to host and service, for TLS verify the server and shake hands, send the request built
  // from the options and read the response header. Interim answers (100, 102-199) are read past to
  // the final one; any final HTTP status is a success here; a 101 fails with protocol_error. Through
  // an HTTP proxy on a plain stream the target is the option "original_url" without user
  // information and fragment.
  virtual void asyncOpen(StreamLock& lock, std::string host, std::string service, std::string target,
                         OpenHandler handler) = 0;
  // Orderly close: TLS close notification, half-close, wait for the peer, close.
  virtual void asyncClose(StreamLock& lock, OpenHandler handler) = 0;
  // Body bytes into `buffer`: need_buffer when it was filled and more follows, eof with the last
  // bytes, any other code a failure (a body cut short is always a failure).
  virtual void asyncReadSome(StreamLock& lock, boost::asio::mutable_buffer buffer, ReadHandler handler) = 0;

  // Connects the stream's TCP socket directly, or through the proxy of the options "proxy",
  // "proxy.type" (0 HTTP, 1 SOCKS4, 2 SOCKS5; others: operation_not_supported), "proxy.address",
  // "proxy.port", "proxy.user" and "proxy.password". A plain stream with an HTTP proxy connects to
  // the proxy and leaves the request to it (opaque); a TLS stream tunnels with CONNECT. in_progress
  // when a connection was attempted on this stream before.
  void asyncConnect(StreamLock& lock, const std::string& host, const std::string& service, OpenHandler handler);

 protected:
  explicit HttpBase(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

class HttpStream : public HttpBase {
 public:
  static boost::shared_ptr<HttpStream> make(boost::asio::any_io_executor executor, const iptree& options,
                                            const void* tag);
  ~HttpStream() override;
  boost::shared_ptr<HttpStream> shared_from_this() { return self_.lock(); }
  boost::shared_ptr<HttpBase> trackingPtr() override { return self_.lock(); }

  void asyncOpen(StreamLock& lock, std::string host, std::string service, std::string target,
                 OpenHandler handler) override;
  void asyncClose(StreamLock& lock, OpenHandler handler) override;
  void asyncReadSome(StreamLock& lock, boost::asio::mutable_buffer buffer, ReadHandler handler) override;

  // Public for the shared allocation of make(); use make().
  HttpStream(boost::asio::any_io_executor executor, const iptree& options, const void* tag);

 private:
  boost::weak_ptr<HttpStream> self_;
};

class HttpSStream : public HttpBase {
 public:
  // The TLS context follows the option "ssl.method" (Boost.Asio's ssl::context::method numbering,
  // 18 = TLS 1.3 only when absent or not a number); peers are verified against the system's trusted
  // certificates (OpenSSL honours SSL_CERT_FILE and SSL_CERT_DIR). Throws boost::system::system_error
  // when the context cannot be made.
  static boost::shared_ptr<HttpSStream> make(boost::asio::any_io_executor executor, const iptree& options,
                                             const void* tag);
  ~HttpSStream() override;
  boost::shared_ptr<HttpSStream> shared_from_this() { return self_.lock(); }
  boost::shared_ptr<HttpBase> trackingPtr() override { return self_.lock(); }

  void asyncOpen(StreamLock& lock, std::string host, std::string service, std::string target,
                 OpenHandler handler) override;
  void asyncClose(StreamLock& lock, OpenHandler handler) override;
  void asyncReadSome(StreamLock& lock, boost::asio::mutable_buffer buffer, ReadHandler handler) override;
  // Takes the mutex itself.
  void asyncReadSome(boost::asio::mutable_buffer buffer, ReadHandler handler);

  HttpSStream(boost::asio::any_io_executor executor, const iptree& options, const void* tag);

 private:
  boost::weak_ptr<HttpSStream> self_;
};

// The stream of a "file" URL. The file is read synchronously inside each call; only the completion
// is posted to the executor. No lock: one owner drives it from one thread.
class FileStream {
 public:
  explicit FileStream(boost::asio::any_io_executor executor);
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // no_such_file_or_directory (generic) when the file cannot be opened for reading or is a folder.
  void asyncOpen(std::string path, OpenHandler handler);
  // need_buffer when the buffer was filled, eof when the file ended (n may be 0), io_error (generic)
  // when reading failed, not_connected when the file is not open or its end or a failure was met
  // before.
  std::size_t readSome(boost::asio::mutable_buffer buffer, boost::system::error_code& ec);
  void asyncReadSome(boost::asio::mutable_buffer buffer, ReadHandler handler);
  void asyncClose(OpenHandler handler);
  bool isOpen() const { return file_.is_open(); }
  // Synchronous close; always succeeds.
  void close();

 private:
  boost::asio::any_io_executor executor_;
  std::ifstream file_;
};

// Trace dump of a header in wire form with the values of Authorization, Proxy-Authorization and
// Cookie replaced by "<redacted>".
std::string redactedHeader(const boost::beast::http::fields& fields, const std::string& firstLine);

}  // namespace detail
}  // namespace velmora::http
