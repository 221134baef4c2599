// Tests and texts around a finished request: success and status tests, the failure text, a dump of
// the headers, the redirect target, and the TLS "stream truncated" test.
#pragma once

#include <boost/system/error_code.hpp>

#include <string>

namespace velmora::http {

class HttpHeaders;
struct HttpSimpleResponse;

// No failure, or the status 200 of the category "velmora.http".
bool IsOk(const HttpSimpleResponse& response);
// The status tests answer true only for a code of the category "velmora.http": a system or TLS
// error whose number happens to be a status is a failure, never a status.
bool IsCreated(const HttpSimpleResponse& response);
bool IsRedirect(const HttpSimpleResponse& response);  // 301, 302, 303, 307, 308
bool IsNotFound(const HttpSimpleResponse& response);
bool IsTooManyRequests(const HttpSimpleResponse& response);

// "Request to '<url>' failed with error: <category:value> (<message>)." (the URL without the user
// and password it may hold) and, with an HTTP error,
// " http error: <category:value> (<message>)".
std::string ErrorMessage(const HttpSimpleResponse& response);
// "name : value\n" per header; the values of Cookie, Set-Cookie, Authorization and
// Proxy-Authorization read "<hidden>".
std::string dbgFormatHeaders(const HttpSimpleResponse& response);

// The value of the first "Location" header, or an empty string.
std::string redirectLocation(const HttpHeaders& headers);
// Non-ASCII bytes of both texts percent-encoded, then BuildUrlFromHref.
std::string GetRedirectLocationUrl(const std::string& url, const std::string& location);
// `href` resolved against `base` as RFC 3986 section 5.2 says; a complete http or https URL comes
// back unchanged. Throws UriException "Url is empty" for an empty base and a relative reference.
std::string BuildUrlFromHref(std::string base, std::string href);

// Value 1 of the TLS stream category: the peer closed without a TLS shutdown.
bool isSslShortRead(const boost::system::error_code& error);

}  // namespace velmora::http
