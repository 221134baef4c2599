// The hook through which a browser-like session can watch every response and adjust every request
// of the HTTP client: it sees each response's URL and headers and may rewrite the headers of the
// next request for a URL. The client consults it through HttpSessionUpdateHeaders and
// HttpSessionProcessHeaders, which do nothing without a session.
#pragma once

#include "velmora/http/HttpCookies.h"
#include "velmora/http/HttpHeaders.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace velmora::http {

class cookie;
struct HttpSimpleRequest;
struct HttpSimpleResponse;

class HttpSessionEmulator {
 public:
  virtual ~HttpSessionEmulator() = default;

  void processResponse(const HttpSimpleResponse& response);
  void updateRequest(HttpSimpleRequest& request);
  void reset();
  bool processRedirect(const std::string& url, const HttpHeaders& headers);
  void processHeaders(const std::string& url, const HttpHeaders& headers);
  void updateHeaders(const std::string& url, HttpHeaders& headers);
  // The cookies that updateRequestImpl puts on a GET request for the URL.
  HttpCookies getSimpleCookies(std::string url);
  void updateCookies(const std::string& url, std::vector<cookie>& cookies);
  std::vector<cookie> getCookies(const std::string& url);
  // Refuses (false) a cookie without a name or without a domain.
  bool addCookie(cookie c);

 protected:
  virtual void processResponseImpl(const HttpSimpleResponse& response) = 0;
  virtual void updateRequestImpl(HttpSimpleRequest& request) = 0;
  virtual void resetImpl() = 0;
  // Accepts every redirect.
  virtual bool processRedirectImpl(const std::string& url, const HttpHeaders& headers);
  // Hands processResponseImpl a response that carries only the URL and the headers.
  virtual void processHeadersImpl(const std::string& url, const HttpHeaders& headers);
  // Lets updateRequestImpl fill a GET request for the URL and adds the request's cookies to the
  // "Cookie" header; other headers the request got are not used.
  virtual void updateHeadersImpl(const std::string& url, HttpHeaders& headers);
  virtual void addCookieImpl(cookie c) = 0;
  virtual void updateCookiesImpl(const std::string& url, std::vector<cookie>& cookies) = 0;

  friend HttpHeaders HttpSessionUpdateHeaders(const boost::shared_ptr<HttpSessionEmulator>& session,
                                              const std::string& url, HttpHeaders headers);
  friend void HttpSessionProcessHeaders(const boost::shared_ptr<HttpSessionEmulator>& session, const std::string& url,
                                        const HttpHeaders& headers);
};

// The headers as the session updates them for the URL; unchanged without a session.
HttpHeaders HttpSessionUpdateHeaders(const boost::shared_ptr<HttpSessionEmulator>& session, const std::string& url,
                                     HttpHeaders headers);
// Shows the session the headers of a response for the URL; nothing without a session.
void HttpSessionProcessHeaders(const boost::shared_ptr<HttpSessionEmulator>& session, const std::string& url,
                               const HttpHeaders& headers);

}  // namespace velmora::http
