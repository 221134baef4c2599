/*
 * Interprets finished responses and works out where a redirect leads. The status checks read the
 * HTTP status from the response's error code, and the formatting functions turn a response into
 * text for messages and logs. For a redirect, GetRedirectLocationUrl passes both addresses to
 * BuildUrlFromHref, which resolves a relative one by splitting it into parts, merging it with the
 * base and removing dot segments. The functions share no state and can be called in any order.
 */
#include "velmora/http/HttpResponseHelpers.h"

#include "ascii.h"
#include "url_for_log.h"

#include "velmora/http/HttpContentHeaders.h"
#include "velmora/http/HttpError.h"
#include "velmora/http/HttpSimpleRequest.h"
#include "velmora/http/Uri.h"
#include "velmora/http/UrlCoding.h"

#include <boost/asio/ssl/error.hpp>
#include <boost/format.hpp>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace velmora::http {

namespace {

// The status travels as an error code of the HTTP category. Anything else, plain success and
// transport errors included, gives -1, which matches no status.
int httpStatus(const HttpSimpleResponse& response) {
  return response.error.category() == get_http_error_category() ? response.error.value() : -1;
}

// A URI reference split as RFC 3986 appendix B does; each part knows whether it was present.
struct Reference {
  // The flags tell an empty part from an absent one: "/a?" has an empty query and "/a" has none,
  // and resolveReference treats the two differently.
  bool hasScheme = false, hasAuthority = false, hasQuery = false, hasFragment = false;
  std::string scheme, authority, path, query, fragment;
};

Reference splitReference(const std::string& text) {
  Reference ref;
  std::size_t pos = 0;
  const auto schemeEnd = text.find_first_of(":/?#");
  // A colon ends a scheme only if it comes before any slash, question mark or hash, so "a/b:c" is
  // all path.
  if (schemeEnd != std::string::npos && schemeEnd > 0 && text[schemeEnd] == ':') {
    ref.hasScheme = true;
    ref.scheme = text.substr(0, schemeEnd);
    pos = schemeEnd + 1;
  }
  if (text.compare(pos, 2, "//") == 0) {
    // find_first_of gives npos when no delimiter follows; min turns that into the end of the text.
    const auto end = std::min(text.find_first_of("/?#", pos + 2), text.size());
    ref.hasAuthority = true;
    ref.authority = text.substr(pos + 2, end - pos - 2);
    pos = end;
  }
  const auto pathEnd = std::min(text.find_first_of("?#", pos), text.size());
  ref.path = text.substr(pos, pathEnd - pos);
  pos = pathEnd;
  if (pos < text.size() && text[pos] == '?') {
    const auto end = std::min(text.find('#', pos), text.size());
    ref.hasQuery = true;
    ref.query = text.substr(pos + 1, end - pos - 1);
    pos = end;
  }
  if (pos < text.size() && text[pos] == '#') {
    ref.hasFragment = true;
    ref.fragment = text.substr(pos + 1);
  }
  return ref;
}

// RFC 3986 section 5.2.4.
std::string removeDotSegments(std::string input) {
  std::string output;
  auto dropLastSegment = [&output] {
    const auto slash = output.rfind('/');
    // With no slash left the whole output is cleared, so a ".." above the root is dropped: "/../x"
    // becomes "/x".
    output.erase(slash == std::string::npos ? 0 : slash);
  };
  while (!input.empty()) {
    if (input.rfind("../", 0) == 0) {
      input.erase(0, 3);
    } else if (input.rfind("./", 0) == 0) {
      input.erase(0, 2);
    } else if (input.rfind("/./", 0) == 0) {
      input.erase(0, 2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.rfind("/../", 0) == 0) {
      // Three characters, not four: the slash after the dots stays as the start of the next
      // segment.
      input.erase(0, 3);
      dropLastSegment();
    } else if (input == "/..") {
      input = "/";
      dropLastSegment();
    } else if (input == "." || input == "..") {
      input.clear();
    } else {
      // The search starts at 1 so that a leading slash stays with its segment. At least one
      // character is taken each time, which guarantees the loop ends.
      const auto next = input.find('/', 1);
      const auto length = next == std::string::npos ? input.size() : next;
      output.append(input, 0, length);
      input.erase(0, length);
    }
  }
  return output;
}

// RFC 3986 sections 5.2.2, 5.2.3 and 5.3.
std::string resolveReference(const std::string& baseText, const std::string& referenceText) {
  const Reference base = splitReference(baseText);
  const Reference ref = splitReference(referenceText);
  Reference target;
  if (ref.hasScheme) {
    target = ref;
    target.path = removeDotSegments(ref.path);
  } else {
    if (ref.hasAuthority) {
      target.hasAuthority = true;
      target.authority = ref.authority;
      target.path = removeDotSegments(ref.path);
      target.hasQuery = ref.hasQuery;
      target.query = ref.query;
    } else {
      if (ref.path.empty()) {
        target.path = base.path;
        // The base's query survives only when the reference has neither a path nor a query of its
        // own.
        target.hasQuery = ref.hasQuery || base.hasQuery;
        target.query = ref.hasQuery ? ref.query : base.query;
      } else {
        if (ref.path[0] == '/') {
          target.path = removeDotSegments(ref.path);
        } else if (base.hasAuthority && base.path.empty()) {
          target.path = removeDotSegments("/" + ref.path);
        } else {
          const auto slash = base.path.rfind('/');
          // Keeps the base path up to and including its last slash, so "/a/b" gives "/a/".
          const std::string directory = slash == std::string::npos ? std::string() : base.path.substr(0, slash + 1);
          target.path = removeDotSegments(directory + ref.path);
        }
        target.hasQuery = ref.hasQuery;
        target.query = ref.query;
      }
      target.hasAuthority = base.hasAuthority;
      target.authority = base.authority;
    }
    target.hasScheme = base.hasScheme;
    target.scheme = base.scheme;
  }
  // The base's fragment is not inherited, even for an empty reference.
  target.hasFragment = ref.hasFragment;
  target.fragment = ref.fragment;

  std::string text;
  if (target.hasScheme) text += target.scheme + ":";
  if (target.hasAuthority) text += "//" + target.authority;
  text += target.path;
  if (target.hasQuery) text += "?" + target.query;
  if (target.hasFragment) text += "#" + target.fragment;
  return text;
}

}  // namespace

// A status of 200 counts as success even if the code itself reports failed().
bool IsOk(const HttpSimpleResponse& response) { return !response.error.failed() || httpStatus(response) == 200; }

bool IsCreated(const HttpSimpleResponse& response) { return httpStatus(response) == 201; }

// Only statuses that send the client to another address count; 300 and 304 do not.
bool IsRedirect(const HttpSimpleResponse& response) {
  const int status = httpStatus(response);
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool IsNotFound(const HttpSimpleResponse& response) { return httpStatus(response) == 404; }

bool IsTooManyRequests(const HttpSimpleResponse& response) { return httpStatus(response) == 429; }

std::string ErrorMessage(const HttpSimpleResponse& response) {
  std::string text = (boost::format("Request to '%1%' failed with error: %2% (%3%).") % detail::urlForLog(response.url) %
                      response.error.to_string() % response.error.message())
                         .str();
  // Present when the server answered with an error status. It adds to the text when error holds a
  // later transport failure, and repeats the status when error is that same code.
  if (response.httpError) {
    text += (boost::format(" http error: %1% (%2%)") % response.httpError->to_string() % response.httpError->message())
                .str();
  }
  return text;
}

std::string dbgFormatHeaders(const HttpSimpleResponse& response) {
  // The dump is made for the log, where cookies and credentials must not appear.
  static constexpr std::string_view secret[] = {"Cookie", "Set-Cookie", "Authorization", "Proxy-Authorization"};
  std::string text;
  for (const auto& header : response.headers) {
    // Names are compared without regard to case, so "set-cookie" is hidden too. A header that is
    // not in the list is printed with its value, so a new one that carries credentials has to be
    // added there.
    const bool hidden = std::any_of(std::begin(secret), std::end(secret),
                                    [&header](std::string_view name) { return detail::iequalsAscii(header.name, name); });
    text += header.name + " : " + (hidden ? std::string("<hidden>") : header.value) + "\n";
  }
  return text;
}

// Empty when the response has no such header.
std::string redirectLocation(const HttpHeaders& headers) { return headers.GetHeader("location"); }

std::string GetRedirectLocationUrl(const std::string& url, const std::string& location) {
  return BuildUrlFromHref(FixUnicodeInUrl(url), FixUnicodeInUrl(location));
}

std::string BuildUrlFromHref(std::string base, std::string href) {
  // Checked before the base, so an absolute address works with an empty base and is returned
  // unchanged, dot segments included. A relative one with an empty base throws.
  if (IsAbsoluteUrl(href)) return href;
  if (base.empty()) throw UriException("Url is empty");
  return resolveReference(base, href);
}

// True when the peer closed the connection without the TLS closing message, so the end of the data
// is not confirmed.
bool isSslShortRead(const boost::system::error_code& error) {
  return error == boost::system::error_code(boost::asio::ssl::error::stream_truncated);
}

}  // namespace velmora::http
