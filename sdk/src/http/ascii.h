// Letter-case folding of ASCII letters only. Header names, scheme names and encoding tokens are
// ASCII; the application sets a global locale in which other folds apply (a Turkish one folds "i"
// differently), so these comparisons never consult a locale.
#pragma once

#include <string>
#include <string_view>

namespace velmora::http::detail {

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool iequalsAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

inline std::string toLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = asciiLower(c);
  return lower;
}

constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace velmora::http::detail
