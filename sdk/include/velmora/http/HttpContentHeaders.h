// Facts read from a response's header list (content type, length, range, chunked transfer) and the
// classification and dot-segment clean-up of redirect targets.
#pragma once

#include <boost/optional.hpp>

#include <string>

namespace velmora::http {

class HttpHeaders;

enum class RedirectType { Absolute = 0, RootRelative = 1, Relative = 2 };

struct HttpContentRange {
  unsigned long long first = 0;
  unsigned long long last = 0;  // inclusive
  unsigned long long total = 0;
  bool valid = false;
};

RedirectType getRedirectType(const std::string& location);
// A complete http or https URL: "http://" or "https://" and at least one more character, no line break.
bool IsAbsoluteUrl(const std::string& url);
// Removes "." and ".." segments of the text after "://" in place; ".." never removes the authority.
// Throws the std::string "Can't build Url" when ".." would climb above the start of a URL
// without "://" ("../a", "/../a"); `url` is then unchanged.
void RebuildUrl(std::string& url);

std::string GetHttpContentType(const HttpHeaders& headers);
unsigned long long GetHttpContentSize(const HttpHeaders& headers, unsigned long long defaultSize);
boost::optional<unsigned long long> GetHttpContentSizeOpt(const HttpHeaders& headers);
// The first value of a header of that name that is a number ("+12", and "-1" as all ones, accepted).
boost::optional<unsigned long long> GetHttpContentSizeOpt(const HttpHeaders& headers, const std::string& headerName);
bool GetChunkedEncoding(const HttpHeaders& headers);
// "bytes first-last/total", found anywhere in the value.
HttpContentRange ExtractHttpContentRange(const std::string& value);
HttpContentRange GetHttpContentRange(const HttpHeaders& headers);

}  // namespace velmora::http
