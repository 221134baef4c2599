/*
 * Runs HTTP downloads synchronously on top of the asynchronous downloader. HttpRequest holds the
 * options of one request and its own io_context; Perform runs that context on the calling thread
 * and folds the open and finish events into one error code. HttpDownloaderHelper sits above it: a
 * DownloadPage call merges the headers, runs a fresh HttpRequest and keeps the outcome in the
 * helper's members, where GetResponse reads it. Options have to be set before Perform, which
 * blocks until the download ends.
 */
#include "velmora/http/HttpRequest.h"

#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpDownloader.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/http/HttpSessionEmulator.h"
#include "velmora/util/OutputStream.h"
#include "velmora/util/StringOutputStream.h"

#include <boost/asio/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

namespace velmora::http {

using boost::system::error_code;
namespace asio = boost::asio;

struct HttpRequest::Impl {
  asio::io_context io;
  std::string body;
  HttpHeaders requestHeaders;
  HttpHeaders responseHeaders;
  std::shared_ptr<HttpConnectionSettings> settings;
  std::string url;
  boost::beast::http::verb method = boost::beast::http::verb::get;
  boost::shared_ptr<HttpSessionEmulator> session;
  // Shared with sink, which writes the arriving body into it. Perform empties it first and copies
  // its text to body after the run.
  boost::shared_ptr<std::stringstream> buffer = boost::make_shared<std::stringstream>();
  boost::shared_ptr<OutputStream> sink = boost::make_shared<StringOutputStream>(buffer);
  error_code openResult;
  error_code finishResult;
  std::string content;
  velmora::stop_token stop;
  // Zero means no ceiling.
  std::uint64_t maxContentSize = 0;
  bool stopAfterHeaders = false;
  bool stopOnError = true;

  // Records the open and finish codes for Perform to judge after the run. The answer is true for a
  // success; for a failure it is true only when stopOnError is off.
  bool eventNotify(HttpDownloaderEvent::Event event, const error_code& ec) {
    if (event == HttpDownloaderEvent::Open) openResult = ec;
    if (event == HttpDownloaderEvent::Finish) finishResult = ec;
    return ec.failed() ? !stopOnError : true;
  }
};

HttpRequest::HttpRequest(std::shared_ptr<HttpConnectionSettings> settings, const HttpHeaders& headers,
                         const std::string& url, const boost::shared_ptr<HttpSessionEmulator>& session, bool head)
    : HttpRequest(std::move(settings), headers, url, head ? boost::beast::http::verb::head : boost::beast::http::verb::get,
                  session) {}

HttpRequest::HttpRequest(std::shared_ptr<HttpConnectionSettings> settings, const HttpHeaders& headers,
                         const std::string& url, boost::beast::http::verb method,
                         const boost::shared_ptr<HttpSessionEmulator>& session)
    : impl_(std::make_unique<Impl>()) {
  impl_->requestHeaders = headers;
  impl_->settings = std::move(settings);
  impl_->url = url;
  impl_->method = method;
  impl_->session = session;
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::interruptOnHeaders(bool value) { impl_->stopAfterHeaders = value; }
void HttpRequest::interruptOnError(bool value) { impl_->stopOnError = value; }
void HttpRequest::SetContent(const std::string& content) { impl_->content = content; }
void HttpRequest::stopToken(velmora::stop_token token) { impl_->stop = std::move(token); }
void HttpRequest::maxContentSize(std::uint64_t bytes) { impl_->maxContentSize = bytes; }

error_code HttpRequest::Perform() {
  auto& s = *impl_;
  // An io_context whose run() has ended stays stopped, so without restart() a second Perform would
  // return from run() at once with nothing downloaded.
  s.io.restart();
  // A second call starts from an empty body, not after the first one's text.
  s.buffer->str(std::string());
  // str() replaces the text but not the stream's state flags; clear() resets those.
  s.buffer->clear();
  s.openResult = {};
  s.finishResult = {};
  // The callback holds a plain pointer to Impl, so this request must stay alive until Perform
  // returns.
  Impl* raw = impl_.get();
  boost::shared_ptr<BoundedOutputStream> bounded;
  // The wrapper is made anew for each run, so the count of one download does not carry over to the
  // next. It is kept in a local because exceeded() is asked after the run.
  if (s.maxContentSize > 0) bounded = BoundedOutputStream::create(s.sink, s.maxContentSize);
  auto download = boost::make_shared<HttpDownloaderImpl>(
      s.io.get_executor(), s.settings, s.url, bounded ? boost::shared_ptr<OutputStream>(bounded) : s.sink,
      [raw](HttpDownloaderEvent::Event event, const error_code& ec) { return raw->eventNotify(event, ec); }, s.session);
  download->method(s.method);
  download->SetHeaders(s.requestHeaders);
  if (s.stopAfterHeaders) download->setOption("interruptOnHeaders", "1");
  if (!s.content.empty()) download->SetContent(s.content);
  // A stop requested beforehand ends the call before the download is started.
  if (s.stop.stop_requested()) return asio::error::operation_aborted;
  download->Start();
  {
    // Cancel is safe from the stop registry's thread; the registration ends before the download.
    scoped_stop_action_registration stopping(
        s.stop.connect([weak = boost::weak_ptr<HttpDownloaderImpl>(download)] {
          // The weak pointer keeps the stop registration from prolonging the download's life; once
          // the download is gone, a stop does nothing here.
          if (auto running = weak.lock()) running->Cancel();
        }));
    // Returns when the context has no work left, so the codes, headers and body are read below
    // only after the download's handlers have run.
    s.io.run();
  }
  s.responseHeaders = download->GetParsedHeaders();
  s.body = s.buffer->str();
  // An end of stream at open does not count as a failure. Any other open error takes precedence
  // over the finish code, so a failed connection is reported as such whatever Finish said later.
  if (s.openResult == asio::error::eof) s.openResult = {};
  if (s.openResult.failed()) return s.openResult;
  // The open went well but the body did not arrive whole: that is the request's failure, never a
  // partial body reported as success. The transport already ends a body framed by the close of a
  // TLS stream as eof, so a TLS short read that arrives here cut a framed body.
  const error_code& finish = s.finishResult;
  // The ceiling answered short: the body is longer than the request allows.
  if (finish.failed() && bounded && bounded->exceeded()) return boost::beast::http::error::body_limit;
  // An eof here is the ordinary end of the body and falls through to success.
  if (finish.failed() && finish != asio::error::eof) return finish;
  return {};
}

HttpHeaders& HttpRequest::GetHeaders() { return impl_->responseHeaders; }
const std::string& HttpRequest::GetContent() const& { return impl_->body; }
// Moves the body out, so it can be taken once; the URL and response headers stay readable.
std::string&& HttpRequest::GetContent() && { return std::move(impl_->body); }
const std::string& HttpRequest::url() const { return impl_->url; }

HttpDownloaderHelper::HttpDownloaderHelper(const HttpApplicationContext& context)
    : settings_(context.connectionSettings()), session_(context.session()), commonHeaders_(context.commonHeaders()) {}

HttpDownloaderHelper::HttpDownloaderHelper(const std::shared_ptr<HttpConnectionSettings>& settings,
                                           const HttpHeaders& commonHeaders,
                                           const boost::shared_ptr<HttpSessionEmulator>& session)
    : settings_(settings), session_(session), commonHeaders_(commonHeaders) {}

bool HttpDownloaderHelper::DownloadPage(const std::string& url, bool head) {
  return DownloadPage(url, HttpCookies(), HttpHeaders(), head);
}
bool HttpDownloaderHelper::DownloadPage(const std::string& url, const HttpCookies& cookies, const HttpHeaders& headers,
                                        bool head) {
  return DownloadPage(url, cookies, headers, head ? boost::beast::http::verb::head : boost::beast::http::verb::get, {});
}
bool HttpDownloaderHelper::DownloadPage(const std::string& url, const HttpCookies& cookies, bool head) {
  return DownloadPage(url, cookies, HttpHeaders(), head);
}
bool HttpDownloaderHelper::DownloadPage(const std::string& url, const HttpHeaders& headers, bool head) {
  return DownloadPage(url, HttpCookies(), headers, head);
}
bool HttpDownloaderHelper::DownloadPage(const HttpSimpleRequest& request) {
  // A limit in the request replaces the helper's for this call only, and 0 keeps the helper's.
  // With a helper limit of 1000, a request with 5000 runs under 5000 and the next call is back to
  // 1000.
  const std::uint64_t helperLimit = maxContentSize_;
  if (request.maxContentSize > 0) maxContentSize_ = request.maxContentSize;
  const bool ok = DownloadPage(request.url, request.cookies, request.headers, request.method, request.content);
  maxContentSize_ = helperLimit;
  return ok;
}

// The other overloads end here. The members are filled in on failure too, so after a false result
// GetResponse still gives the error together with whatever headers and body arrived.
bool HttpDownloaderHelper::DownloadPage(const std::string& url, const HttpCookies& cookies, const HttpHeaders& headers,
                                        boost::beast::http::verb method, const std::string& body) {
  // The order sets the precedence: common headers and cookies first, then the session's changes,
  // then the headers of this call, which replace equal names. A Cookie header passed by the caller
  // therefore replaces the merged cookies rather than joining them.
  HttpHeaders requestHeaders = ApplyCookies(commonHeaders_, cookies);
  requestHeaders = HttpSessionUpdateHeaders(session_, url, requestHeaders);
  ApplyHeaders(requestHeaders, headers);
  HttpRequest request(settings_, requestHeaders, url, method, session_);
  request.interruptOnError(stopOnError_);
  request.interruptOnHeaders(stopAfterHeaders_);
  request.stopToken(stop_);
  request.maxContentSize(maxContentSize_);
  if (!body.empty()) request.SetContent(body);
  // Kept before the response is unpacked, as the return value below is derived from it.
  lastError_ = request.Perform();
  responseHeaders_ = request.GetHeaders();
  HttpSessionProcessHeaders(session_, url, responseHeaders_);
  url_ = request.url();
  body_ = std::move(request).GetContent();
  cookies_ = ParseHttpCookies(responseHeaders_);
  // A TLS short read is not excused here: Perform only reports one for a body that was cut.
  return !lastError_.failed();
}

// Copies the members, so it can be called repeatedly until the next DownloadPage overwrites them.
HttpSimpleResponse HttpDownloaderHelper::GetResponse() const& {
  HttpSimpleResponse response;
  response.error = lastError_;
  response.cookies = cookies_;
  response.headers = responseHeaders_;
  response.content = body_;
  response.url = url_;
  return response;
}
// Takes the copying overload as well, so the helper's members are left intact even on an rvalue.
HttpSimpleResponse HttpDownloaderHelper::GetResponse() && { return static_cast<const HttpDownloaderHelper&>(*this).GetResponse(); }

}  // namespace velmora::http
