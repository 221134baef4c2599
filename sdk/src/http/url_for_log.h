// The form of a URL that may be written to a log: without the user and password a caller may have
// put in it, because secrets never reach a log.
#pragma once

#include <string>

namespace velmora::http::detail {

inline std::string urlForLog(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const auto authority = scheme + 3;
  const auto authorityEnd = url.find_first_of("/?#", authority);
  const auto at = url.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
  if (at == std::string::npos || at < authority) return url;
  return url.substr(0, authority) + url.substr(at + 1);
}

}  // namespace velmora::http::detail
