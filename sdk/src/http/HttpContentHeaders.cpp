/*
 * Works out what a redirect location is relative to, resolves dot segments in URLs, and reads the
 * body size, chunked encoding and byte range from response headers. Numbers in headers go through
 * one strict parser, so a malformed one counts as absent and raises no error. RebuildUrl is
 * different: it throws a std::string when ".." climbs above the start of a path without an
 * authority.
 */
#include "velmora/http/HttpContentHeaders.h"

#include "ascii.h"

#include "velmora/http/HttpHeaders.h"
#include "velmora/util/regex.h"

#include <limits>
#include <vector>

namespace velmora::http {

namespace {

// The number rules of a lexical cast to unsigned long long: decimal digits with one optional sign,
// "-" negating modulo 2^64; no blanks, no overflow, not empty.
boost::optional<unsigned long long> parseUnsigned(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  // Catches the empty text as well as a lone "+" or "-".
  if (i == text.size()) return boost::none;
  unsigned long long value = 0;
  constexpr auto max = std::numeric_limits<unsigned long long>::max();
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return boost::none;
    const unsigned digit = static_cast<unsigned>(c - '0');
    // Tested before multiplying, so value never wraps. With 1844674407370955161 so far, a next
    // digit 5 gives exactly the maximum and passes, while 6 lowers the bound to
    // 1844674407370955160 and is refused.
    if (value > (max - digit) / 10) return boost::none;
    value = value * 10 + digit;
  }
  // Unsigned subtraction wraps, so "-1" gives 18446744073709551615.
  return negative ? 0ULL - value : value;
}

}  // namespace

bool IsAbsoluteUrl(const std::string& url) {
  const auto match = MatchRegexResults(url.cbegin(), url.cend(), std::string(R"(https?:\/\/.+)"));
  return !match.empty();
}

RedirectType getRedirectType(const std::string& location) {
  if (IsAbsoluteUrl(location)) return RedirectType::Absolute;
  if (location.empty()) return RedirectType::Relative;
  if (location[0] == '/') return RedirectType::RootRelative;
  return RedirectType::Relative;
}

void RebuildUrl(std::string& url) {
  const auto schemeEnd = url.find("://");
  const bool hasAuthority = schemeEnd != std::string::npos;
  const std::string prefix = hasAuthority ? url.substr(0, schemeEnd + 3) : std::string();
  const std::string path = hasAuthority ? url.substr(schemeEnd + 3) : url;

  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start < path.size()) {
    const auto slash = path.find('/', start);
    if (slash == std::string::npos) {
      segments.push_back(path.substr(start));
      break;
    }
    segments.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  // The loop ends right after a final slash without recording what follows it; the empty segment
  // added here makes the join below put that slash back.
  if (!path.empty() && path.back() == '/') segments.emplace_back();

  // With "://" the first segment is the authority: ".." right after it stays at the root.
  const std::size_t floor = hasAuthority ? 1 : 0;
  std::size_t i = 0;
  while (i < segments.size()) {
    if (segments[i] == "." && !(hasAuthority && i == 0)) {
      segments.erase(segments.begin() + static_cast<long>(i));
    } else if (segments[i] == ".." && !(hasAuthority && i == 0)) {
      if (i <= floor) {
        if (!hasAuthority) throw std::string("Can't build Url");
        segments.erase(segments.begin() + static_cast<long>(i));
      } else if (!hasAuthority && i == 1 && segments[0].empty()) {
        throw std::string("Can't build Url");
      } else {
        segments.erase(segments.begin() + static_cast<long>(i - 1), segments.begin() + static_cast<long>(i + 1));
        // Two segments are gone, so stepping back one puts i on the segment that followed the
        // "..".
        --i;
      }
    } else {
      ++i;
    }
  }
  std::string rebuilt = prefix;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    if (k) rebuilt += '/';
    rebuilt += segments[k];
  }
  url = std::move(rebuilt);
}

std::string GetHttpContentType(const HttpHeaders& headers) { return headers.GetHeader("Content-Type"); }

boost::optional<unsigned long long> GetHttpContentSizeOpt(const HttpHeaders& headers, const std::string& headerName) {
  for (const auto& header : headers) {
    if (!detail::iequalsAscii(header.name, headerName)) continue;
    // A value that doesn't parse is passed over, so a later header of the same name can still
    // supply the size; the first valid one wins.
    if (auto size = parseUnsigned(header.value)) return size;
  }
  return boost::none;
}

boost::optional<unsigned long long> GetHttpContentSizeOpt(const HttpHeaders& headers) {
  return GetHttpContentSizeOpt(headers, "Content-Length");
}

unsigned long long GetHttpContentSize(const HttpHeaders& headers, unsigned long long defaultSize) {
  return GetHttpContentSizeOpt(headers).value_or(defaultSize);
}

bool GetChunkedEncoding(const HttpHeaders& headers) {
  for (const auto& header : headers) {
    if (detail::iequalsAscii(header.name, "Transfer-Encoding") && detail::iequalsAscii(header.value, "chunked")) {
      return true;
    }
  }
  return false;
}

HttpContentRange ExtractHttpContentRange(const std::string& value) {
  static const std::string pattern = R"(\s*bytes\s*(\d+)-(\d+)/(\d+))";
  const auto match = RegexFunctionCall(&SearchRegexResultsUnsafe<char, std::string>, value, pattern,
                                       regex_default_flags, regex_default_syntax);
  const auto groups = RegexMatchResultToGroupResult<char>(match);
  if (groups.size() != 3) return {};
  const auto first = parseUnsigned(groups[0]);
  const auto last = parseUnsigned(groups[1]);
  const auto total = parseUnsigned(groups[2]);
  // Digits alone don't ensure a value: a number too large for 64 bits matches the pattern but
  // fails to parse.
  if (!first || !last || !total) return {};
  return {*first, *last, *total, true};
}

HttpContentRange GetHttpContentRange(const HttpHeaders& headers) {
  const auto found = headers.Find("Content-Range");
  if (found == headers.end()) return {};
  return ExtractHttpContentRange(found->value);
}

}  // namespace velmora::http
