// URL form (percent-encoding and decoding, query parameters) and the replacement of escapes by
// the characters they stand for: HTML/XML character references and backslash escapes.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velmora::http {

namespace uri {
// Copies A-Z, a-z, 0-9, "-", ".", "_" and "~"; every other byte becomes "%" and two upper-case
// hexadecimal digits.
template <class InputIt, class OutputIt>
OutputIt encode_rfc3896(InputIt first, InputIt last, OutputIt out) {
  constexpr char digits[] = "0123456789ABCDEF";
  for (; first != last; ++first) {
    const auto byte = static_cast<unsigned char>(*first);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      *out++ = static_cast<char>(byte);
    } else {
      *out++ = '%';
      *out++ = digits[byte >> 4];
      *out++ = digits[byte & 0x0F];
    }
  }
  return out;
}
}  // namespace uri

bool UrlHasParameters(const std::string& url);
std::string UrlEncode(const std::string& text);
// "+" becomes a blank and "%" with two hexadecimal digits the byte they give; any other "%"
// (a bad or cut escape) stays in the text as it is.
std::string UrlDecode(const std::string& text);
// The decoded name/value pairs of a query split at "&" and ";", in order. A piece with more than
// one "=", a piece without "=" and an empty piece give nothing.
std::vector<std::pair<std::string, std::string>> DecodeParameters(const std::string& query);
// Percent-encodes every byte from 0x80 up; everything else stays as it is.
std::string FixUnicodeInUrl(const std::string& url);

// "&#66;" decimal references.
std::string ReplaceHtmlCodes(const std::string& text);
// "&#x41;" and "&#0x41;" hexadecimal references.
std::string ReplaceHexHtmlCodes(const std::string& text);
// Named references ("&amp;", "&copy;", "&ETH;"); an unknown name is replaced by the name itself.
std::string ReplaceXmlCodes(const std::string& text);
// Hexadecimal, then decimal, then named references.
std::string ReplaceHtmlSpecialChars(const std::string& text);
// "\u00e9" escapes.
std::string ReplaceUCodes4(const std::string& text);
// "\x41" escapes, each taken as a code point.
std::string ReplaceHexSlashCodes(const std::string& text);
// The escapes of a slash, a backslash, a double quote and "n".
std::string ReplaceSlashEscaping(const std::string& text);

// "name=value" of every entry, each side percent-encoded, joined with "&", in the map's order.
template <class Map>
std::string UrlEncodeParameters(const Map& parameters) {
  std::string query;
  for (const auto& [name, value] : parameters) {
    if (!query.empty()) query += '&';
    query += UrlEncode(name);
    query += '=';
    query += UrlEncode(value);
  }
  return query;
}

// The URL with the encoded parameters appended after "?" (or "&" when it has a query already).
template <class Map>
std::string UrlEncode(std::string url, const Map& parameters) {
  if (parameters.empty()) return url;
  url += UrlHasParameters(url) ? '&' : '?';
  url += UrlEncodeParameters(parameters);
  return url;
}

}  // namespace velmora::http
