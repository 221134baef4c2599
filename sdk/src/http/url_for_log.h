// The form of a URL that may be written to a log: without the user and password a caller may have
// put in it, because secrets never reach a log.
#pragma once

#include <string>

namespace velmora::http::detail {

// Everything from the "//" to the last "@" goes whenever an "@" follows the "//": a password may
// hold an unescaped "/", "?" or "#", so the end of the authority cannot be told from the text. An
// "@" in a path or query hides more than the user information, which is the safe side.
inline std::string urlForLog(const std::string& url) {
  const auto slashes = url.find("//");
  if (slashes == std::string::npos) return url;
  const auto authority = slashes + 2;
  const auto at = url.rfind('@');
  if (at == std::string::npos || at < authority) return url;
  return url.substr(0, authority) + url.substr(at + 1);
}

}  // namespace velmora::http::detail
