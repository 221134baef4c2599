/*
 * Feeds responses to a session and lets it alter outgoing requests, also for callers that hold
 * just a URL and headers. The public methods forward to their Impl counterparts. The header-level
 * Impl methods defined here wrap their arguments in a temporary response or GET request and go
 * through processResponseImpl or updateRequestImpl, so a change to either of those also shows in
 * the header calls, and one to updateRequestImpl in getSimpleCookies as well.
 */
#include "velmora/http/HttpSessionEmulator.h"

#include "velmora/http/HttpSimpleRequest.h"
#include "velmora/http/pool/cookie.h"

namespace velmora::http {

namespace {
HttpSimpleRequest getRequest(std::string url) {
  HttpSimpleRequest request;
  request.url = std::move(url);
  request.method = boost::beast::http::verb::get;
  request.version = 11;
  return request;
}
}  // namespace

void HttpSessionEmulator::processResponse(const HttpSimpleResponse& response) { processResponseImpl(response); }

void HttpSessionEmulator::updateRequest(HttpSimpleRequest& request) { updateRequestImpl(request); }

void HttpSessionEmulator::reset() { resetImpl(); }

bool HttpSessionEmulator::processRedirect(const std::string& url, const HttpHeaders& headers) {
  return processRedirectImpl(url, headers);
}

void HttpSessionEmulator::processHeaders(const std::string& url, const HttpHeaders& headers) {
  processHeadersImpl(url, headers);
}

void HttpSessionEmulator::updateHeaders(const std::string& url, HttpHeaders& headers) {
  updateHeadersImpl(url, headers);
}

HttpCookies HttpSessionEmulator::getSimpleCookies(std::string url) {
  HttpSimpleRequest request = getRequest(std::move(url));
  updateRequestImpl(request);
  // The cookies are a member of a local object, which a plain return would copy, hence the
  // explicit move.
  return std::move(request.cookies);
}

void HttpSessionEmulator::updateCookies(const std::string& url, std::vector<cookie>& cookies) {
  updateCookiesImpl(url, cookies);
}

std::vector<cookie> HttpSessionEmulator::getCookies(const std::string& url) {
  std::vector<cookie> cookies;
  updateCookiesImpl(url, cookies);
  return cookies;
}

bool HttpSessionEmulator::addCookie(cookie c) {
  // A cookie lacking a name or a domain is refused here, so addCookieImpl can count on both when
  // called from this method.
  if (c.name().empty() || c.domain().empty()) return false;
  addCookieImpl(std::move(c));
  return true;
}

bool HttpSessionEmulator::processRedirectImpl(const std::string&, const HttpHeaders&) { return true; }

void HttpSessionEmulator::processHeadersImpl(const std::string& url, const HttpHeaders& headers) {
  HttpSimpleResponse response;
  response.url = url;
  response.headers = headers;
  processResponseImpl(response);
}

void HttpSessionEmulator::updateHeadersImpl(const std::string& url, HttpHeaders& headers) {
  HttpSimpleRequest request = getRequest(url);
  updateRequestImpl(request);
  // Only the cookies are taken over; whatever else updateRequestImpl set on the temporary request
  // is dropped with it.
  headers = headers.ApplyCookies(request.cookies);
}

HttpHeaders HttpSessionUpdateHeaders(const boost::shared_ptr<HttpSessionEmulator>& session, const std::string& url,
                                     HttpHeaders headers) {
  // With a null session the headers go back exactly as they were passed in.
  if (session) session->updateHeadersImpl(url, headers);
  return headers;
}

void HttpSessionProcessHeaders(const boost::shared_ptr<HttpSessionEmulator>& session, const std::string& url,
                               const HttpHeaders& headers) {
  if (session) session->processHeadersImpl(url, headers);
}

}  // namespace velmora::http
