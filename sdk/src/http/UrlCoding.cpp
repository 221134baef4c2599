/*
 * Converts text between its escaped and plain forms: percent encoding and query parameters for
 * URLs, numeric and named character references for HTML, and backslash escapes. Numeric references
 * become UTF-8 through codePointToUtf8, named ones through two tables that are built on first use.
 * The replacing functions are each driven by a pattern and can be used alone;
 * ReplaceHtmlSpecialChars chains three of them in an order that affects the result.
 */
#include "velmora/http/UrlCoding.h"

#include "ascii.h"
#include "split.h"

#include "velmora/core/utf.h"
#include "velmora/util/regex.h"
#include "velmora/util/text.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/container/flat_map.hpp>
#include <boost/optional.hpp>

#include <iterator>

namespace velmora::http {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string codePointToUtf8(char32_t code) { return utf32string_to_utf8(std::u32string(1, code)); }

using SymbolTable = boost::container::flat_map<std::string, std::string>;

SymbolTable makeTable(std::initializer_list<std::pair<const char*, char32_t>> entries) {
  SymbolTable table;
  for (const auto& [name, code] : entries) table.emplace(name, codePointToUtf8(code));
  return table;
}

boost::optional<std::string> getCaseInsensitiveXmlSymbol(const std::string& name) {
  // The keys must be lower case, because the name is lowered before the look-up; an entry with a
  // capital letter would not be found.
  static const SymbolTable table = makeTable({
      {"quot", 0x22},    {"amp", 0x26},    {"lt", 0x3C},      {"gt", 0x3E},     {"nbsp", 0xA0},   {"iexcl", 0xA1},
      {"cent", 0xA2},    {"pound", 0xA3},  {"curren", 0xA4},  {"yen", 0xA5},    {"brvbar", 0xA6}, {"sect", 0xA7},
      {"uml", 0xA8},     {"copy", 0xA9},   {"ordf", 0xAA},    {"laquo", 0xAB},  {"not", 0xAC},    {"shy", 0xAD},
      {"reg", 0xAE},     {"macr", 0xAF},   {"deg", 0xB0},     {"plusmn", 0xB1}, {"sup2", 0xB2},   {"sup3", 0xB3},
      {"acute", 0xB4},   {"micro", 0xB5},  {"para", 0xB6},    {"middot", 0xB7}, {"cedil", 0xB8},  {"sup1", 0xB9},
      {"ordm", 0xBA},    {"raquo", 0xBB},  {"frac14", 0xBC},  {"frac12", 0xBD}, {"frac34", 0xBE}, {"iquest", 0xBF},
      {"times", 0xD7},   {"divide", 0xF7}, {"szlig", 0xDF},   {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"euro", 0x20AC},
  });
  const auto found = table.find(detail::toLowerAscii(name));
  if (found == table.end()) return boost::none;
  return found->second;
}

boost::optional<std::string> getCaseSensitiveXmlSymbol(const std::string& name) {
  // Holds names whose case selects the letter: "ETH" is U+00D0 and "eth" is U+00F0. Such names
  // must stay out of the case-insensitive table, which is searched first and would give both the
  // same letter.
  static const SymbolTable table = makeTable({
      {"ETH", 0xD0},    {"eth", 0xF0},    {"THORN", 0xDE},  {"thorn", 0xFE},  {"AElig", 0xC6},
      {"aelig", 0xE6},  {"OElig", 0x152}, {"oelig", 0x153}, {"Aring", 0xC5},  {"Oslash", 0xD8},
      {"Ccedil", 0xC7}, {"ccedil", 0xE7}, {"Ntilde", 0xD1}, {"ntilde", 0xF1},
  });
  const auto found = table.find(name);
  if (found == table.end()) return boost::none;
  return found->second;
}

std::string group(const regex_results<char>& match, std::size_t index) {
  // A group that is absent or took no part in the match gives an empty string.
  return index < match.size() && match[index].matched ? match[index].str() : std::string();
}

// The zero before the x is optional, so both "&#x41;" and "&#0x41;" match.
const std::wstring hexHtmlPattern = L"&#0?x([0-9a-fA-F]+);";

}  // namespace

bool UrlHasParameters(const std::string& url) { return url.find('?') != std::string::npos; }

std::string UrlEncode(const std::string& text) {
  std::string encoded;
  uri::encode_rfc3896(text.begin(), text.end(), std::back_inserter(encoded));
  return encoded;
}

std::string UrlDecode(const std::string& text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      // Decodes in one pass and doesn't read its own output again: "a%2Bb+c" becomes "a+b c", and
      // "%2541" becomes "%41". A "%" without two hex digits after it, as in "%4" or "%zz", is kept
      // as it stands.
      decoded += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += c;
    }
  }
  return decoded;
}

std::vector<std::pair<std::string, std::string>> DecodeParameters(const std::string& query) {
  std::vector<std::pair<std::string, std::string>> parameters;
  // Splitting comes before decoding, so an escaped separator stays inside its value: "a=1%262"
  // gives a with "1&2". Order and repeated names are preserved.
  for (const auto& piece : detail::SplitAny(query, "&;", boost::algorithm::token_compress_off)) {
    const auto parts = Split(piece, '=', boost::algorithm::token_compress_off);
    // Pieces without exactly one "=" are left out, such as "a" or "a=b=c"; "a=" is kept with an
    // empty value.
    if (parts.size() != 2) continue;
    parameters.emplace_back(UrlDecode(boost::algorithm::replace_all_copy(parts[0], "+", " ")),
                            UrlDecode(boost::algorithm::replace_all_copy(parts[1], "+", " ")));
  }
  return parameters;
}

std::string FixUnicodeInUrl(const std::string& url) {
  std::string fixed;
  fixed.reserve(url.size());
  for (const char c : url) {
    // Plain char may be signed, in which case bytes from 0x80 up would be negative and pass as
    // ASCII without the cast. ASCII is copied unchanged, so separators and existing percent
    // escapes survive; the bytes of a multi-byte character are encoded one by one.
    if (static_cast<unsigned char>(c) < 0x80) {
      fixed += c;
    } else {
      uri::encode_rfc3896(&c, &c + 1, std::back_inserter(fixed));
    }
  }
  return fixed;
}

std::string ReplaceHtmlCodes(const std::string& text) {
  return ReplaceRegexFormatter(text, std::string(R"(&#(\d+);)"), [](const regex_results<char>& match) {
    const std::string digits = group(match, 1);
    try {
      const auto code = static_cast<char32_t>(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 10)));
      return codePointToUtf8(code);
    } catch (...) {
      // Reached when the number is too large for stoul or the conversion to UTF-8 throws; the bare
      // digits then replace the whole reference.
      return digits;
    }
  });
}

std::string ReplaceHexHtmlCodes(const std::string& text) { return ReplaceHexSymbols(text, hexHtmlPattern); }

std::string ReplaceXmlCodes(const std::string& text) {
  // Names may hold digits ("sup2", "frac14"); an unknown name of letters alone is replaced by the
  // name, while an unknown one with digits stays as it is.
  return ReplaceRegexFormatter(text, std::string(R"(&([a-zA-Z][a-zA-Z0-9]*);)"), [](const regex_results<char>& match) {
    const std::string name = group(match, 1);
    // "&COPY;" is found here in spite of its capitals, while "&Eth;" is in neither table and
    // becomes "Eth".
    if (auto symbol = getCaseInsensitiveXmlSymbol(name)) return *symbol;
    if (auto symbol = getCaseSensitiveXmlSymbol(name)) return *symbol;
    if (name.find_first_of("0123456789") != std::string::npos) return match[0].str();
    return name;
  });
}

std::string ReplaceHtmlSpecialChars(const std::string& text) {
  // Names are replaced last so that an escaped ampersand doesn't create a new numeric reference:
  // "&amp;#65;" ends as "&#65;". With names first it would turn into "A".
  return ReplaceXmlCodes(ReplaceHtmlCodes(ReplaceHexSymbols(text, hexHtmlPattern)));
}

// The qualifier is required: an unqualified call would find this very function and recurse without
// end.
std::string ReplaceUCodes4(const std::string& text) { return velmora::ReplaceUCodes4(text); }

std::string ReplaceHexSlashCodes(const std::string& text) {
  // Takes exactly two hex digits, so a third one after them remains as ordinary text.
  return ReplaceRegexFormatter(text, std::string(R"(\\x([0-9a-fA-F]{2}))"), ReplaceHexCodesFmt{});
}

std::string ReplaceSlashEscaping(const std::string& text) {
  // One pattern handles the four escapes together, so a doubled backslash is consumed as a pair.
  // Two backslashes followed by n give one backslash and an n, where separate passes could produce
  // a line break. Other escapes, such as a backslash with t, are left alone.
  return ReplaceRegexFormatter(text, std::string(R"(\\(?:(\\)|(\/)|(")|(n)))"), [](const regex_results<char>& match) {
    if (match[1].matched) return std::string("\\");
    if (match[2].matched) return std::string("/");
    if (match[3].matched) return std::string("\"");
    return std::string("\n");
  });
}

}  // namespace velmora::http
