// Splitting at any of a set of separator characters, after trimming white space at both ends.
#pragma once

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <string>
#include <vector>

namespace velmora::http::detail {

inline std::vector<std::string> SplitAny(std::string text, const char* separators,
                                         boost::algorithm::token_compress_mode_type mode) {
  boost::algorithm::trim(text);
  std::vector<std::string> parts;
  boost::algorithm::split(parts, text, boost::algorithm::is_any_of(separators), mode);
  return parts;
}

// The elements that are not empty, joined with `separator`.
inline std::string joinNotEmpty(const std::vector<std::string>& parts, const std::string& separator) {
  std::string joined;
  bool first = true;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    if (!first) joined += separator;
    joined += part;
    first = false;
  }
  return joined;
}

}  // namespace velmora::http::detail
