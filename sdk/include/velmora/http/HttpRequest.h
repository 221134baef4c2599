// Synchronous requests: HttpRequest runs one download on a private io_context driven by the calling
// thread and keeps the response headers and body; HttpDownloaderHelper adds the common headers and
// cookies around it and keeps the outcome of one page fetch.
#pragma once
#include "velmora/async/stop_token.h"
#include "velmora/http/HttpCookies.h"
#include "velmora/http/HttpHeaders.h"
#include "velmora/http/HttpSimpleRequest.h"
#include <boost/beast/http/verb.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <cstdint>
#include <memory>
#include <string>

namespace velmora::http {

class HttpApplicationContext;
class HttpConnectionSettings;
class HttpSessionEmulator;

class HttpRequest {
 public:
  HttpRequest(std::shared_ptr<HttpConnectionSettings> settings, const HttpHeaders& headers, const std::string& url,
              const boost::shared_ptr<HttpSessionEmulator>& session, bool head);
  HttpRequest(std::shared_ptr<HttpConnectionSettings> settings, const HttpHeaders& headers, const std::string& url,
              boost::beast::http::verb method, const boost::shared_ptr<HttpSessionEmulator>& session);
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  // Stop right after the response header.
  void interruptOnHeaders(bool value);
  // When true (the default) a failed open (transport error or a final status other than 200) ends
  // the request at once; when false the error page is read as well.
  void interruptOnError(bool value);
  void SetContent(const std::string& content);
  // The body is read up to this many bytes; a longer one fails the request with
  // boost::beast::http::error::body_limit. 0 (the default): no limit.
  void maxContentSize(std::uint64_t bytes);
  // A stop requested through the token cancels the running request (operation_aborted); one
  // requested before Perform makes it fail at once.
  void stopToken(velmora::stop_token token);

  // Success for a final 200 read to its end; the status (category "velmora.http") for any other
  // final status; the transport's error when the open or the body failed. Each call starts afresh.
  boost::system::error_code Perform();

  HttpHeaders& GetHeaders();
  const std::string& GetContent() const&;
  std::string&& GetContent() &&;
  // The URL given at construction; redirects do not change it.
  const std::string& url() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class HttpDownloaderHelper {
 public:
  explicit HttpDownloaderHelper(const HttpApplicationContext& context);
  HttpDownloaderHelper(const std::shared_ptr<HttpConnectionSettings>& settings, const HttpHeaders& commonHeaders,
                       const boost::shared_ptr<HttpSessionEmulator>& session);

  void interruptOnHeaders(bool value) { stopAfterHeaders_ = value; }
  void interruptOnError(bool value) { stopOnError_ = value; }
  // Passed to every later request (HttpRequest::stopToken).
  void stopToken(velmora::stop_token token) { stop_ = std::move(token); }
  // Passed to every later request (HttpRequest::maxContentSize); a request's own limit, when it
  // gives one, takes its place.
  void maxContentSize(std::uint64_t bytes) { maxContentSize_ = bytes; }

  bool DownloadPage(const std::string& url, bool head);
  bool DownloadPage(const std::string& url, const HttpCookies& cookies, const HttpHeaders& headers, bool head);
  bool DownloadPage(const std::string& url, const HttpCookies& cookies, bool head);
  bool DownloadPage(const std::string& url, const HttpHeaders& headers, bool head);
  bool DownloadPage(const std::string& url, const HttpCookies& cookies, const HttpHeaders& headers,
                    boost::beast::http::verb method, const std::string& body);
  // The request's version is not used.
  bool DownloadPage(const HttpSimpleRequest& request);

  HttpSimpleResponse GetResponse() const&;
  HttpSimpleResponse GetResponse() &&;
  boost::system::error_code GetLastError() const { return lastError_; }

 private:
  std::shared_ptr<HttpConnectionSettings> settings_;
  boost::shared_ptr<HttpSessionEmulator> session_;
  HttpHeaders commonHeaders_;
  boost::system::error_code lastError_;
  HttpHeaders responseHeaders_;
  std::string body_;
  std::string url_;
  HttpCookies cookies_;
  velmora::stop_token stop_;
  std::uint64_t maxContentSize_ = 0;
  bool stopAfterHeaders_ = false;
  bool stopOnError_ = true;
};

}  // namespace velmora::http
