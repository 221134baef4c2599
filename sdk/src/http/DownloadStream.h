// The URL stream under the downloader: keeps a request's options, picks the transport for the
// URL's scheme ("file", "http", "https"), opens it, follows redirects up to a limit (only to http
// and https URLs, never from https down to http), retries a failed TLS 1.3 handshake once with
// TLS 1.2, and lets its owner read the body and close. One owner uses it at a time; every
// completion runs on its executor.
#pragma once

#include "transport/HttpStream.h"

#include <boost/beast/http/verb.hpp>
#include <boost/function.hpp>
#include <boost/smart_ptr/enable_shared_from_this.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora::http {

class DownloadStream : public boost::enable_shared_from_this<DownloadStream> {
 public:
  using RedirectHook = boost::function<bool(const std::string&, const std::string&)>;

  static boost::shared_ptr<DownloadStream> make(boost::asio::any_io_executor executor, const void* tag);
  static boost::shared_ptr<DownloadStream> make(boost::asio::any_io_executor executor, const iptree& options,
                                                const void* tag);

  // Throws std::logic_error for a name with a "." ("header name shouldn't contain dots") or a
  // reserved name ("unexpected header <name>").
  void addHeader(const std::string& name, const std::string& value);
  void removeHeader(const std::string& name);
  // Throw std::logic_error "reserved option <key>" for the keys the stream fills itself.
  void addOption(const std::string& key, const std::string& value);
  template <class T>
  void setOption(const std::string& key, const T& value) {
    refuseReserved(key);
    if constexpr (std::is_enum_v<T>) options_.put(key, static_cast<long long>(value));
    else options_.put(key, value);
  }
  template <class T>
  T getOption(const std::string& key, const T& fallback) const {
    if constexpr (std::is_enum_v<T>) {
      const auto value = options_.get_optional<long long>(key);
      return value ? static_cast<T>(*value) : fallback;
    } else {
      return options_.get<T>(key, fallback);
    }
  }
  // Throws boost::property_tree::ptree_bad_path when absent.
  std::string getOption(const std::string& key) const { return options_.get<std::string>(key); }
  const iptree& options() const { return options_; }

  // An absolute URL whose path, after an authority, is empty or begins with "/"; anything else is
  // never opened.
  static bool isWellFormedUrl(const std::string& url);
  static bool isReservedHeader(const std::string& name);
  static bool isReservedOption(const std::string& key);

  void onRedirect(RedirectHook hook) { redirectHook_ = std::move(hook); }
  const RedirectHook& onRedirect() const { return redirectHook_; }

  // Completes once: success for status 200, the status in "velmora.http" for any other, the
  // transport's error, operation_not_supported for a scheme other than file/http/https,
  // operation_not_permitted for a refused redirect target (redirect::target_not_a_url of
  // "velmora.http.redirect" for one that is no URL), owner_dead when the stream is gone.
  void asyncOpen(const std::string& url, detail::OpenHandler handler);
  void asyncReadSome(boost::asio::mutable_buffer buffer, detail::ReadHandler handler);
  bool isOpen() const;
  // Also ends an open in progress: it completes with operation_aborted, and nothing more is
  // connected, sent or followed for it.
  void close(boost::system::error_code& ec);
  const boost::beast::http::fields& headers() const;
  // 200 success, any other status as a "velmora.http" code; owner_dead without a stream.
  boost::system::error_code statusAsErrorCode() const;
  // The current transport stream's address; null before the first open.
  const void* tag() const;

  // Steps of the open, public for tests.
  void splitUrl(const std::string& url);
  bool reset(const std::string& url, boost::beast::http::verb method);
  // True when the response is a redirect to follow; `url` becomes the new URL. `refused` is set when
  // the new URL's scheme may not be followed. The Authorization, Cookie and Proxy-Authorization
  // headers the caller added go only to the origin (scheme, host and port) of the URL the open
  // began with: a new URL of another origin is asked without them, and a later one on that origin,
  // or a new open of it, with them again.
  bool needRedirect(std::string& url, boost::beast::http::verb& method, boost::system::error_code& refused);
  // The current status as received, listed by the library or not (501 before a header was read,
  // 200 without a transport stream).
  unsigned httpStatus() const;

 protected:
  DownloadStream(boost::asio::any_io_executor executor, const iptree& options, const void* tag);

 private:
  struct OpenCoro;
  void refuseReserved(const std::string& key) const;
  void asyncCloseCurrent(detail::OpenHandler handler);
  // The transport's close, without ending an open in progress (the open's own steps use it).
  void closeCurrent(boost::system::error_code& ec);
  // Takes the caller's credential headers out of the request while it goes to another origin, and
  // puts them back for the credentials' own origin.
  void withholdCredentials();
  void restoreCredentials();

  struct Current {
    boost::shared_ptr<detail::FileStream> file;
    boost::shared_ptr<detail::HttpBase> http;
  };
  Current current() const;
  void setCurrent(Current current);

  boost::asio::any_io_executor executor_;
  // The current transport: a file stream or an HTTP stream, or neither. The downloader closes it
  // from other threads (cancel), so the pointers and the file stream's synchronous calls are
  // guarded; an HTTP stream guards itself.
  mutable std::mutex currentMutex_;
  boost::shared_ptr<detail::FileStream> file_;
  boost::shared_ptr<detail::HttpBase> http_;
  unsigned long closes_ = 0;  // calls of close(), under the same lock
  iptree options_;
  // The URL of the open whose origin the caller's credentials are for, and the credentials while
  // the request goes elsewhere (name and value, in the caller's order); empty while they are in it.
  std::string credentialOrigin_;
  std::optional<std::vector<std::pair<std::string, std::string>>> withheld_;
  RedirectHook redirectHook_;
  const void* tag_;
};

}  // namespace velmora::http
