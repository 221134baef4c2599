// Text helpers over the UTF conversions and the guarded regex calls.
#include "velmora/util/text.h"

#include "velmora/core/utf.h"
#include "velmora/util/regex.h"

#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <cctype>

namespace velmora {

namespace {

// Cleans, rewrites and splits text. The character-level helpers decode UTF-8 into wide or UTF-32
// strings, change single code points and encode the result again, while Trim and the splitters
// work directly on bytes. Escape replacement runs ReplaceUCodes4 through ReplaceHexSymbols to
// ReplaceHexSymbolsUnsafe, which does the matching and joins surrogate pairs.
bool isXmlChar(wchar_t c) {
  const auto code = static_cast<std::uint32_t>(c);
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0x7E) ||
         (code >= 0xA0 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFDCF) || (code >= 0xFDE0 && code <= 0xFFFD);
}

bool isSurrogate(unsigned long code) { return code >= 0xD800 && code <= 0xDFFF; }

// The pattern's first group has to capture the hex digits, without which there is no code to read.
// Text between matches is copied as it stands, and each match is replaced by its character.
std::string ReplaceHexSymbolsUnsafe(const std::string& text, const std::wstring& pattern) {
  const std::wstring wide = utf8_to_wstring(text);
  const boost::wregex regex(pattern, regex_default_syntax);
  using iterator = boost::regex_iterator<std::wstring::const_iterator>;
  iterator it(wide.cbegin(), wide.cend(), regex, regex_default_flags), end;
  // With no match the input is returned untouched, without a round trip through the conversions.
  if (it == end) return text;

  const auto codeOf = [](const boost::wsmatch& match) {
    return std::stoul(match[1].matched ? match[1].str() : std::wstring(), nullptr, 16);
  };
  std::wstring result;
  auto rest = wide.cbegin();
  for (; it != end; ++it) {
    result.append(rest, (*it)[0].first);
    rest = (*it)[0].second;
    const unsigned long code = codeOf(*it);
    if (!isSurrogate(code)) {
      // Codes above 0x10FFFF are no Unicode characters; their escapes vanish from the result.
      if (code <= 0x10FFFF) result += utf32string_to_wstring(std::u32string(1, static_cast<char32_t>(code)));
      continue;
    }
    auto next = it;
    ++next;
    if (next == end || (*next)[0].first != rest) continue;  // a lone surrogate gives nothing
    it = next;
    rest = (*it)[0].second;
    const unsigned long second = codeOf(*it);
    // Only a high surrogate followed by a low one makes a character.
    if (code > 0xDBFF || second < 0xDC00 || second > 0xDFFF) continue;
    result += utf16string_to_wstring(std::u16string{static_cast<char16_t>(code), static_cast<char16_t>(second)});
  }
  result.append(rest, wide.cend());
  return wstring_to_utf8(result);
}

}  // namespace

std::wstring correct_xml_chars(const std::wstring& text) {
  std::wstring result;
  result.reserve(text.size());
  for (wchar_t c : text) {
    // Unaccepted characters are removed, not replaced. Nothing above U+FFFD passes, and surrogate
    // halves fall between the accepted ranges.
    if (isXmlChar(c)) result += c;
  }
  return result;
}

std::string ReplaceHexSymbols(const std::string& text, const std::wstring& pattern) {
  return RegexFunctionCall(&ReplaceHexSymbolsUnsafe, text, pattern);
}

std::string ReplaceUCodes4(const std::string& text) { return ReplaceHexSymbols(text, L"\\\\u([0-9a-fA-F]{4})"); }

std::string utf8PunctuationsToFullWidth(const std::string& text) {
  std::u32string codes = utf8_to_utf32string(text);
  for (auto& c : codes) {
    if ((c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E)) {
      // The full-width forms lie at a fixed distance from ASCII: '!' 0x21 becomes 0xFF01. Letters,
      // digits and the space are outside the ranges and stay.
      c += 0xFEE0;
    }
  }
  return utf32string_to_utf8(codes);
}

std::string convertForbiddenFileSystemSymbolsToFullWidth(const std::string& text) {
  std::u32string codes = utf8_to_utf32string(text);
  for (auto& c : codes) {
    if (c == U':') c = 0xFF1A;
  }
  // front() and back() need at least one character.
  if (!codes.empty()) {
    if (codes.front() == U' ') codes.front() = 0xFF00;
    if (codes.back() == U' ') codes.back() = 0xFF00;
    if (codes.front() == U'.') codes.front() = 0xFF0E;
  }
  return utf32string_to_utf8(codes);
}

// Shortens text for display, counting in bytes. Each run of white space shrinks to its first
// character, and only the first 2 * maxLength bytes are looked at, so a huge text costs little.
// With maxLength 3, "a  bcdef" is read as "a  bcd", shrinks to "a bcd" and gives "a b ... "; the
// marker comes on top of maxLength.
std::string Trim(const std::string& text, std::size_t maxLength) {
  const std::string head = text.substr(0, 2 * maxLength);
  std::string result;
  bool inSpace = false;
  for (char c : head) {
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!(space && inSpace)) result += c;
    inSpace = space;
  }
  if (result.size() > maxLength) {
    result.resize(maxLength);
    result += " ... ";
  }
  return result;
}

std::vector<std::string> Split(std::string text, char separator, boost::algorithm::token_compress_mode_type mode) {
  // White space at the ends goes first, so a blank separator yields no empty parts there.
  boost::algorithm::trim(text);
  std::vector<std::string> parts;
  boost::algorithm::split(parts, text, [separator](char c) { return c == separator; }, mode);
  return parts;
}

std::vector<std::string> SplitBySeparator(const std::string& text, const std::string& separator,
                                          boost::algorithm::token_compress_mode_type mode) {
  // An empty separator would be found at every position without moving pos, and the loop below
  // would not end.
  if (separator.empty() || text.find(separator) == std::string::npos) return {text};
  std::vector<std::string> parts;
  std::size_t pos = 0;
  for (std::size_t found; (found = text.find(separator, pos)) != std::string::npos; pos = found + separator.size()) {
    std::string part = text.substr(pos, found - pos);
    // Compressing drops empty parts except a leading one: ",,a" gives "" and "a". The part after
    // the last separator is added below even when empty.
    if (parts.empty() || mode == boost::algorithm::token_compress_off || !part.empty()) parts.push_back(std::move(part));
  }
  parts.push_back(text.substr(pos));
  return parts;
}

// Later separators stay in the second part: "a=b=c" at "=" gives "a" and "b=c". Without a match
// the whole text is the first part.
std::pair<std::string, std::string> SplitByFirstSeparator(const std::string& text, const std::string& separator) {
  const auto found = separator.empty() ? std::string::npos : text.find(separator);
  if (found == std::string::npos) return {text, std::string()};
  return {text.substr(0, found), text.substr(found + separator.size())};
}

}  // namespace velmora
