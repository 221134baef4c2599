// The request performer: one asynchronous download per request, its events folded into one
// response for the caller.
#include "velmora/http/HttpRequestPerform.h"

#include "url_for_log.h"

#include "velmora/core/format.h"
#include "velmora/core/logger.h"
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpDownloader.h"
#include "velmora/http/HttpError.h"
#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/util/OutputStream.h"
#include "velmora/util/StringOutputStream.h"

#include <boost/asio/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/make_shared.hpp>

#include <mutex>

namespace velmora::http {

using boost::system::error_code;
namespace asio = boost::asio;

// The performer keeps a reference to the context, which must outlive it.
std::shared_ptr<HttpRequestPerform> HttpFactory::createHttpRequestPerformer(HttpApplicationContext& context,
                                                                            const RedirectFilter& redirectFilter,
                                                                            bool interruptOnHeaders) {
  return HttpRequestPerformImpl::create(context, redirectFilter, interruptOnHeaders);
}

// State of one performer, reused from one request to the next. buffer, url and redirects belong to
// the latest request and are reset by perform.
struct HttpRequestPerformImpl::Impl {
  HttpApplicationContext& context;
  boost::shared_ptr<std::stringstream> buffer = boost::make_shared<std::stringstream>();
  boost::shared_ptr<OutputStream> sink = boost::make_shared<StringOutputStream>(buffer);
  // Replaced by perform (queue thread), read by cancel, released by Finish (I/O thread).
  std::mutex downloadMutex;
  boost::shared_ptr<HttpDownloaderImpl> download;
  std::shared_ptr<logger_t<false>> logger;
  HttpFactory::RedirectFilter redirectFilter;
  // The address being fetched now: it starts as the request's URL and moves on with each followed
  // redirect.
  std::string url;
  std::uint64_t redirects = 0;
  bool interruptOnHeaders = false;

  explicit Impl(HttpApplicationContext& context) : context(context) {}

  // Hands out a copy made under the lock, so the caller can use the downloader without holding the
  // mutex and it cannot be destroyed meanwhile.
  boost::shared_ptr<HttpDownloaderImpl> current() {
    std::lock_guard lock(downloadMutex);
    return download;
  }
};

namespace {

// Tells a server's answer with an error status from a transport failure, by the identity of the
// error category.
bool isHttpStatus(const error_code& ec) { return &ec.category() == &get_http_error_category(); }

}  // namespace

std::shared_ptr<HttpRequestPerformImpl> HttpRequestPerformImpl::create(HttpApplicationContext& context,
                                                                       const HttpFactory::RedirectFilter& redirectFilter,
                                                                       bool interruptOnHeaders) {
  // make_shared needs a public constructor, which this local type supplies. The performer has to
  // be owned by a shared_ptr because perform calls shared_from_this().
  struct Made : HttpRequestPerformImpl {
    Made(HttpApplicationContext& c, const HttpFactory::RedirectFilter& f, bool i) : HttpRequestPerformImpl(c, f, i) {}
  };
  return std::make_shared<Made>(context, redirectFilter, interruptOnHeaders);
}

HttpRequestPerformImpl::HttpRequestPerformImpl(HttpApplicationContext& context,
                                               const HttpFactory::RedirectFilter& redirectFilter,
                                               bool interruptOnHeaders)
    : impl_(std::make_unique<Impl>(context)) {
  impl_->redirectFilter = redirectFilter;
  impl_->interruptOnHeaders = interruptOnHeaders;
}

HttpRequestPerformImpl::~HttpRequestPerformImpl() = default;

void HttpRequestPerformImpl::perform(const HttpSimpleRequest& request, const Callback& callback,
                                     bool interruptOnHeaders) {
  perform(impl_->context, request, callback, interruptOnHeaders);
}

// Returns once the download is started; the result reaches the callback from the Finish event. One
// performer serves one request at a time, because the body buffer, the URL and the redirect count
// are shared by its requests.
void HttpRequestPerformImpl::perform(HttpApplicationContext& context, const HttpSimpleRequest& request,
                                     const Callback& callback, bool interruptOnHeaders) {
  auto& s = *impl_;
  if (s.current() && s.logger) s.logger->write(log::warning, "Performing new request when previous is not ended");
  s.buffer->str(std::string());
  s.buffer->clear();
  // The event callback holds this, so the performer lives until its download is over even if the
  // caller lets go of it. That forms a cycle through Impl::download, which Finish breaks by
  // resetting the pointer.
  auto self = shared_from_this();
  auto openResult = std::make_shared<error_code>();
  s.redirects = 0;
  s.url = request.url;
  // Either source is enough: the flag of this call or the one given at creation.
  const bool stopAfterHeaders = interruptOnHeaders || s.interruptOnHeaders;

  // Set before the download starts, so every event of this request sees its own logger.
  auto logger = std::make_shared<std::shared_ptr<logger_t<false>>>();
  boost::shared_ptr<BoundedOutputStream> bounded;
  if (request.maxContentSize > 0) bounded = BoundedOutputStream::create(s.sink, request.maxContentSize);
  HttpDownloaderEvent::Callback onEvent = [self, openResult, stopAfterHeaders, callback, logger, bounded](
                                              HttpDownloaderEvent::Event event, const error_code& ec) -> bool {
    auto& s = *self->impl_;
    auto download = s.current();
    // After Finish has released the download, a late event has nothing to act on.
    if (!download) return true;
    // The logger needs the downloader's tag, yet the downloader takes this callback in its
    // constructor. The callback therefore captures an empty box that perform fills before Start.
    const auto& out = *logger;
    out->write(log::trace, aux::format_safe("calling notify: event = %1%, ec = %2%, %3%", static_cast<int>(event),
                                                 ec.to_string(), ec.message()));
    switch (event) {
      case HttpDownloaderEvent::Open: {
        *openResult = ec;
        if (!ec.failed()) return true;
        // An error status such as 404 is still an answer, so true is returned for it and the body
        // can be gathered. Any other open failure returns false, unless only the headers were
        // wanted.
        const bool warning = stopAfterHeaders || isHttpStatus(ec);
        out->write(warning ? log::warning : log::error,
                        aux::format_safe("open event failed: ec = %1%, %2%, url = %3%", ec.to_string(), ec.message(), detail::urlForLog(s.url)));
        return warning;
      }
      case HttpDownloaderEvent::Redirect: {
        ++s.redirects;
        const HttpHeaders headers = download->GetParsedHeaders();
        const std::string oldUrl = s.url;
        s.url = GetRedirectLocationUrl(oldUrl, redirectLocation(headers));
        out->write(log::debug, aux::format_safe("making redirect from { %1% } to { %2% }", detail::urlForLog(oldUrl), detail::urlForLog(s.url)));
        // Without a filter each redirect is followed.
        const bool follow = s.redirectFilter ? s.redirectFilter(oldUrl, headers) : true;
        // A refused redirect makes the 3xx the final response: its URL is the one that answered.
        if (!follow) s.url = oldUrl;
        return follow;
      }
      case HttpDownloaderEvent::Finish: {
        error_code finish = ec;
        // The transport turns the close of a TLS stream that frames the body into eof; a short read
        // that still arrives cut a framed body and stays a failure.
        if (finish == asio::error::eof) finish = {};
        // The ceiling answered short: the body is longer than the request allows.
        if (finish.failed() && bounded && bounded->exceeded()) finish = boost::beast::http::error::body_limit;
        if (finish.failed())
          out->write(log::warning, aux::format_safe("finished with ec = %1%, %2%, url = %3%, redirected %4% times",
                                                         finish.to_string(), finish.message(), detail::urlForLog(s.url), s.redirects));
        HttpSimpleResponse response;
        response.headers = download->GetParsedHeaders();
        response.content = s.buffer->str();
        // A failure while finishing outranks the open result. A 404 page that arrives whole gives
        // error 404; if its body is cut, error holds the transport code and httpError still holds
        // the 404.
        response.error = finish.failed() ? finish : *openResult;
        response.url = s.url;
        if (openResult->failed() && isHttpStatus(*openResult)) response.httpError = *openResult;
        response.cookies = ParseHttpCookies(response.headers);
        {
          std::lock_guard lock(s.downloadMutex);
          // Released before the callback runs, so that the callback may start another request on
          // this performer. The comparison spares a newer download that perform has stored in the
          // meantime; the local copy keeps the old one alive until this event returns.
          if (s.download == download) s.download.reset();
        }
        callback(std::move(response));
        return true;
      }
      default:
        return true;
    }
  };

  // Common headers and cookies come first, then the request's own headers, which replace those of
  // the same name, Cookie included.
  HttpHeaders headers = ApplyCookies(context.commonHeaders(), request.cookies);
  ApplyHeaders(headers, request.headers);
  auto download = boost::make_shared<HttpDownloaderImpl>(context.executor(), context.connectionSettings(), request.url,
                                                         bounded ? boost::shared_ptr<OutputStream>(bounded) : s.sink,
                                                         onEvent, context.session());
  *logger = std::make_shared<logger_t<false>>("http", "RequestPerform", download->tag());
  s.logger = *logger;
  download->setHttpVersion(request.version);
  download->method(request.method);
  download->SetHeaders(headers);
  if (!request.content.empty()) download->SetContent(request.content);
  if (stopAfterHeaders) download->setOption("interruptOnHeaders", "1");
  {
    // Has to happen before Start: an event that finds no current download is ignored, so an early
    // Finish would be lost and the callback never called.
    std::lock_guard lock(s.downloadMutex);
    s.download = download;
  }
  download->Start();
}

void HttpRequestPerformImpl::cancel() {
  // The mutex is already free when Cancel runs, so a Finish event can lock it to release the
  // download.
  if (auto download = impl_->current()) download->Cancel();
}

}  // namespace velmora::http
