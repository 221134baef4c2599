// The download stream: options, scheme to transport, the open with redirects and the TLS 1.2 retry.
#include "DownloadStream.h"

#include "url_for_log.h"

#include "velmora/core/Log2.h"
#include "velmora/core/MakeSharedHelper.h"
#include "velmora/core/format.h"
#include "velmora/http/HttpError.h"
#include "velmora/http/HttpResponseHelpers.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context_base.hpp>
#include <boost/format.hpp>
#include <boost/make_shared.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/system_executor.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/throw_exception.hpp>
#include <boost/url/parse.hpp>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <array>
#include <stdexcept>

namespace velmora::http {

namespace asio = boost::asio;
namespace bhttp = boost::beast::http;
using boost::system::error_code;

namespace {

constexpr const char* channel = "http.download.stream";

void warn(const std::string& text) { Log2::write(log::warning, channel, boost::format("%1%") % text); }

bool iequalsAny(const std::string& value, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (boost::algorithm::iequals(value, name)) return true;
  return false;
}

// The caller's credentials: they go only to the origin they were given for.
bool isCredentialHeader(const std::string& name) {
  return iequalsAny(name, {"authorization", "cookie", "proxy-authorization"});
}

// Handshake failures after which a TLS 1.2 connection is worth a try.
bool worthTls12Retry(const error_code& ec) {
  if (ec.category() != asio::error::get_ssl_category()) return false;
  const auto value = static_cast<unsigned long>(static_cast<unsigned int>(ec.value()));
  if (ERR_GET_LIB(value) != ERR_LIB_SSL) return false;
  switch (ERR_GET_REASON(value)) {
    case SSL_R_TLSV1_ALERT_PROTOCOL_VERSION:
    case SSL_R_SSLV3_ALERT_HANDSHAKE_FAILURE:
    case SSL_R_WRONG_VERSION_NUMBER:
    case SSL_R_UNKNOWN_PROTOCOL:
    case SSL_R_UNSUPPORTED_PROTOCOL:
    case SSL_R_HTTP_REQUEST:
    case SSL_R_NO_SHARED_CIPHER:
      return true;
    default:
      return false;
  }
}

std::string schemeOf(const std::string& url) {
  const auto parsed = boost::urls::parse_uri(url);
  return parsed ? std::string(parsed->scheme()) : std::string();
}

// Scheme, host and port (the scheme's own when none is written) are the same in both URLs.
bool sameOrigin(const std::string& a, const std::string& b) {
  const auto first = boost::urls::parse_uri(a), second = boost::urls::parse_uri(b);
  if (!first || !second) return false;
  const auto port = [](const boost::urls::url_view& u) -> unsigned {
    if (u.has_port() && !u.port().empty()) return u.port_number();
    if (boost::algorithm::iequals(u.scheme(), "https")) return 443;
    if (boost::algorithm::iequals(u.scheme(), "http")) return 80;
    return 0;
  };
  const auto host = [](const boost::urls::url_view& u) {
    return u.host_type() == boost::urls::host_type::ipv6 ? std::string(u.host_address()) : std::string(u.host());
  };
  return boost::algorithm::iequals(first->scheme(), second->scheme()) &&
         boost::algorithm::iequals(host(*first), host(*second)) && port(*first) == port(*second);
}

}  // namespace

DownloadStream::DownloadStream(asio::any_io_executor executor, const iptree& options, const void* tag)
    : executor_(std::move(executor)), options_(options), tag_(tag) {}

boost::shared_ptr<DownloadStream> DownloadStream::make(asio::any_io_executor executor, const void* tag) {
  return make(std::move(executor), iptree(), tag);
}

boost::shared_ptr<DownloadStream> DownloadStream::make(asio::any_io_executor executor, const iptree& options,
                                                       const void* tag) {
  return boost::make_shared<MakeSharedHelper<DownloadStream>>(std::move(executor), options, tag);
}

bool DownloadStream::isReservedHeader(const std::string& name) {
  return iequalsAny(name, {"connection", "proxy-connection", "content-length", "transfer-encoding", "upgrade"});
}

bool DownloadStream::isReservedOption(const std::string& key) {
  return iequalsAny(key, {"scheme", "host", "service", "target", "original_url"});
}

void DownloadStream::refuseReserved(const std::string& key) const {
  if (isReservedOption(key)) BOOST_THROW_EXCEPTION(std::logic_error(aux::format_safe("reserved option %1%", key)));
}

void DownloadStream::addHeader(const std::string& name, const std::string& value) {
  if (name.find('.') != std::string::npos) BOOST_THROW_EXCEPTION(std::logic_error("header name shouldn't contain dots"));
  if (isReservedHeader(name)) BOOST_THROW_EXCEPTION(std::logic_error(aux::format_safe("unexpected header %1%", name)));
  addOption("additional." + name, value);
}

void DownloadStream::removeHeader(const std::string& name) {
  auto additional = options_.get_child_optional("additional");
  if (!additional) return;
  for (auto it = additional->begin(); it != additional->end();) {
    if (boost::algorithm::iequals(it->first, name)) it = additional->erase(it);
    else ++it;
  }
}

void DownloadStream::withholdCredentials() {
  const bool first = !withheld_;
  if (first) withheld_.emplace();
  auto additional = options_.get_child_optional("additional");
  if (!additional) return;
  for (auto it = additional->begin(); it != additional->end();) {
    if (!isCredentialHeader(it->first)) {
      ++it;
      continue;
    }
    // Once the caller's are kept aside, what is left under these names was added for another
    // origin on the way (a session's cookies) and goes.
    if (first) withheld_->emplace_back(it->first, it->second.data());
    it = additional->erase(it);
  }
}

void DownloadStream::restoreCredentials() {
  if (!withheld_) return;
  if (auto additional = options_.get_child_optional("additional")) {
    for (auto it = additional->begin(); it != additional->end();) {
      if (isCredentialHeader(it->first)) it = additional->erase(it);
      else ++it;
    }
  }
  for (const auto& [name, value] : *withheld_) options_.add("additional." + name, value);
  withheld_.reset();
}

void DownloadStream::addOption(const std::string& key, const std::string& value) {
  refuseReserved(key);
  options_.add(key, value);
}

bool DownloadStream::isWellFormedUrl(const std::string& url) {
  const auto parsed = boost::urls::parse_uri(url);
  if (!parsed) return false;
  // After an authority the path is empty or begins with "/". The parser also takes
  // "http://user:pass/word@host/" as the host "user" with an empty port and the path
  // "pass/word@host/": a request would send the password to the host named by the user.
  const auto path = parsed->encoded_path();
  return !parsed->has_authority() || path.empty() || path.front() == '/';
}

void DownloadStream::splitUrl(const std::string& url) {
  const auto parsed = boost::urls::parse_uri(url);
  if (!parsed || !isWellFormedUrl(url)) {
    options_.put("scheme", "");
    options_.put("original_url", url);
    return;
  }
  const auto& u = *parsed;
  const std::string scheme(u.scheme());
  options_.put("scheme", scheme);
  std::string host = u.host_type() == boost::urls::host_type::ipv6 ? std::string(u.host_address())
                                                                   : std::string(u.host());
  if (!host.empty()) options_.put("host", host);
  options_.put("service", u.has_port() && !u.port().empty() ? std::string(u.port()) : scheme);
  std::string target;
  if (boost::algorithm::iequals(scheme, "file")) {
    // A local path: percent escapes decoded, the query is no part of it.
    target = std::string(u.path());
  } else {
    target = std::string(u.encoded_path());
    if (u.has_query()) target += "?" + std::string(u.encoded_query());
  }
  options_.put("target", target.empty() ? "/" : target);
  options_.put("original_url", url);
}

bool DownloadStream::reset(const std::string& url, bhttp::verb method) {
  if (isOpen()) {
    warn(aux::format_safe("expected closed stream, original = %1%, new = %2%",
                          detail::urlForLog(options_.get<std::string>("original_url", "(undefined)")),
                          detail::urlForLog(url)));
    error_code ec;
    closeCurrent(ec);
    if (ec) warn(aux::format_safe("close error, ec = %1%", ec));
  }
  if (getOption<bhttp::verb>("method", bhttp::verb::get) != method) {
    options_.put("method", static_cast<long long>(method));
    if (method == bhttp::verb::get)
      while (options_.erase("content") > 0) {
      }
  }
  const std::string scheme = options_.get<std::string>("scheme", "");
  if (boost::algorithm::iequals(scheme, "file")) {
    setCurrent({boost::make_shared<detail::FileStream>(executor_), nullptr});
  } else if (boost::algorithm::iequals(scheme, "http")) {
    setCurrent({nullptr, detail::HttpStream::make(executor_, options_, tag_)});
  } else if (boost::algorithm::iequals(scheme, "https")) {
    setCurrent({nullptr, detail::HttpSStream::make(executor_, options_, tag_)});
  } else {
    return false;
  }
  return true;
}

DownloadStream::Current DownloadStream::current() const {
  std::lock_guard lock(currentMutex_);
  return {file_, http_};
}

void DownloadStream::setCurrent(Current current) {
  std::lock_guard lock(currentMutex_);
  file_ = std::move(current.file);
  http_ = std::move(current.http);
}

unsigned DownloadStream::httpStatus() const {
  const auto [file, http] = current();
  if (file) throw std::logic_error("unexpected type velmora::http::detail::FileStream");
  if (!http) return 200;
  detail::StreamLock lock(http->mutex());
  if (!http->headerRead(lock)) return 501;
  // The number as the server sent it: a status the library does not list must not turn into 0,
  // which would read as success.
  return http->status(lock);
}

error_code DownloadStream::statusAsErrorCode() const {
  if (const auto [file, http] = current(); !file && !http) return make_error_code(boost::system::errc::owner_dead);
  const unsigned status = httpStatus();
  if (status == 200) return {};
  return error_code(static_cast<int>(status), get_http_error_category());
}

bool DownloadStream::needRedirect(std::string& url, bhttp::verb& method, error_code& refused) {
  const unsigned status = httpStatus();
  // Only the redirects the library lists are followed; another 3xx is a final answer.
  if (status < 300 || status > 399 || bhttp::int_to_status(status) == bhttp::status::unknown) return false;
  const auto& fields = headers();
  const auto location = fields.find(bhttp::field::location);
  if (location == fields.end()) {
    warn(aux::format_safe("redirect to nowhere from %1%",
                          detail::urlForLog(options_.get<std::string>("original_url", "(undefined)"))));
    return false;
  }
  const std::string previous = url;
  url = GetRedirectLocationUrl(url, std::string(location->value()));
  // A target that is no URL (a raw space, say) is not guessed at: nothing is sent for it.
  if (!isWellFormedUrl(url)) {
    warn(aux::format_safe("redirect refused from %1%: its target is not a valid URL", detail::urlForLog(previous)));
    refused = error::redirect::target_not_a_url;
    return false;
  }
  // Redirects come from the network: only http and https, and never from https down to http.
  const std::string from = schemeOf(previous), to = schemeOf(url);
  const bool allowed = boost::algorithm::iequals(to, "https") ||
                       (boost::algorithm::iequals(to, "http") && !boost::algorithm::iequals(from, "https"));
  if (!allowed) {
    warn(aux::format_safe("redirect refused from %1% to %2%", detail::urlForLog(previous), detail::urlForLog(url)));
    refused = make_error_code(boost::system::errc::operation_not_permitted);
    return false;
  }
  // The caller's credentials were meant for the origin they asked: they go with every request to
  // it, also after a detour through another origin, and to no other. The proxy's own login is an
  // option of its own and stays.
  if (sameOrigin(credentialOrigin_.empty() ? previous : credentialOrigin_, url)) restoreCredentials();
  else withholdCredentials();
  const bool answer = redirectHook_ ? redirectHook_(previous, url) : true;
  if (status == 303 && answer) method = bhttp::verb::get;
  return answer;
}

bool DownloadStream::isOpen() const {
  std::unique_lock lock(currentMutex_);
  if (file_) return file_->isOpen();
  const auto http = http_;
  lock.unlock();
  return http && http->isOpen();
}

void DownloadStream::close(error_code& ec) {
  {
    std::lock_guard lock(currentMutex_);
    ++closes_;
  }
  closeCurrent(ec);
}

void DownloadStream::closeCurrent(error_code& ec) {
  ec = {};
  std::unique_lock lock(currentMutex_);
  if (file_) return file_->close();
  const auto http = http_;
  lock.unlock();
  if (http) http->close(ec);
  else ec = make_error_code(boost::system::errc::owner_dead);
}

const bhttp::fields& DownloadStream::headers() const {
  static const bhttp::fields empty;
  const auto http = current().http;
  // The fields live in the transport stream, which the owner keeps while it reads them.
  return http ? http->headers() : empty;
}

const void* DownloadStream::tag() const {
  const auto [file, http] = current();
  if (file) return file.get();
  return http.get();
}

void DownloadStream::asyncReadSome(asio::mutable_buffer buffer, detail::ReadHandler handler) {
  std::unique_lock guard(currentMutex_);
  if (file_) return file_->asyncReadSome(buffer, std::move(handler));
  const auto http = http_;
  guard.unlock();
  if (!http) {
    // No transport (the open refused the URL): the read fails at once instead of never completing.
    asio::post(executor_, [h = std::move(handler)] { h(asio::error::not_connected, 0); });
    return;
  }
  detail::StreamLock lock(http->mutex());
  http->asyncReadSome(lock, buffer, std::move(handler));
}

void DownloadStream::asyncCloseCurrent(detail::OpenHandler handler) {
  std::unique_lock guard(currentMutex_);
  if (file_) return file_->asyncClose(std::move(handler));
  const auto http = http_;
  guard.unlock();
  if (!http) {
    asio::post(executor_, [h = std::move(handler)] { h({}); });
    return;
  }
  detail::StreamLock lock(http->mutex());
  http->asyncClose(lock, std::move(handler));
}

// One open: connection, redirects, the TLS 1.2 retry. Holds the download stream weakly; every
// suspension holds the coroutine strongly. A close of the download stream while the open runs ends
// it with operation_aborted: nothing more is connected, sent or followed.
struct DownloadStream::OpenCoro : boost::enable_shared_from_this<DownloadStream::OpenCoro> {
  OpenCoro(boost::weak_ptr<DownloadStream> stream_, std::string url_, bhttp::verb method_, unsigned long epoch_,
           detail::OpenHandler handler_)
      : stream(std::move(stream_)), url(std::move(url_)), method(method_), epoch(epoch_), handler(std::move(handler_)) {}

  boost::weak_ptr<DownloadStream> stream;
  unsigned long redirects = 0;
  std::string url;
  bhttp::verb method;
  unsigned long epoch;  // the stream's close count when the open began
  bool posting = true;
  detail::OpenHandler handler;

  void complete(const boost::shared_ptr<DownloadStream>& self, error_code ec) {
    auto h = std::move(handler);
    if (posting) asio::post(self ? self->executor_ : asio::any_io_executor(asio::system_executor()), [h, ec] { h(ec); });
    else h(ec);
  }

  bool closed(const DownloadStream& self) const {
    std::lock_guard guard(self.currentMutex_);
    return self.closes_ != epoch;
  }

  void open() {
    auto self = stream.lock();
    if (!self) return complete(self, make_error_code(boost::system::errc::owner_dead));
    if (closed(*self)) return complete(self, asio::error::operation_aborted);
    self->splitUrl(url);
    if (!self->reset(url, method)) return complete(self, asio::error::operation_not_supported);
    auto me = shared_from_this();
    auto done = [me](error_code ec) { me->opened(ec); };
    const auto [file, http] = self->current();
    // The check and the start share the lock a close takes, so a close either comes first (and
    // nothing is opened) or finds the transport's open running and cuts it.
    std::unique_lock guard(self->currentMutex_);
    if (self->closes_ != epoch) {
      guard.unlock();
      return complete(self, asio::error::operation_aborted);
    }
    posting = false;
    if (file) return file->asyncOpen(self->options_.get<std::string>("target"), done);
    detail::StreamLock lock(http->mutex());
    guard.unlock();
    http->asyncOpen(lock, self->options_.get<std::string>("host", ""), self->options_.get<std::string>("service"),
                    self->options_.get<std::string>("target"), done);
  }

  void opened(error_code ec) {
    auto self = stream.lock();
    if (!self) return complete(self, ec ? ec : make_error_code(boost::system::errc::owner_dead));
    if (closed(*self)) return complete(self, asio::error::operation_aborted);
    if (ec) {
      if (boost::dynamic_pointer_cast<detail::HttpSStream>(self->current().http) && worthTls12Retry(ec) &&
          self->getOption<int>("ssl.method", asio::ssl::context_base::tlsv13) == asio::ssl::context_base::tlsv13) {
        self->options_.put("ssl.method", static_cast<int>(asio::ssl::context_base::tlsv12));
        self->setCurrent({});
        return open();
      }
      return complete(self, ec);
    }
    if (self->current().file) return complete(self, {});
    error_code refused;
    if (self->needRedirect(url, method, refused)) {
      const unsigned long followed = redirects++;
      if (followed < self->getOption<unsigned long>("max_redirects", 0)) {
        auto me = shared_from_this();
        self->asyncCloseCurrent([me](error_code) { me->open(); });
        return;
      }
    }
    if (refused) return complete(self, refused);
    complete(self, self->statusAsErrorCode());
  }
};

void DownloadStream::asyncOpen(const std::string& url, detail::OpenHandler handler) {
  unsigned long epoch;
  {
    std::lock_guard guard(currentMutex_);
    epoch = closes_;
  }
  // The headers the caller set are for the URL opened now. An open that starts again on the
  // credentials' origin after a redirect took them away (a restart of the whole download) gets
  // them back; one that starts elsewhere goes without.
  if (!withheld_) credentialOrigin_ = url;
  else if (sameOrigin(credentialOrigin_, url)) restoreCredentials();
  auto coro = boost::make_shared<OpenCoro>(weak_from_this(), url, getOption<bhttp::verb>("method", bhttp::verb::get),
                                           epoch, std::move(handler));
  coro->open();
}

}  // namespace velmora::http
