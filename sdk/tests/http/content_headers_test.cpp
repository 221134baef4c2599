/*
 * Checks the functions that classify and tidy URLs and those that read length, range, type and
 * transfer encoding from a header list. Most tests walk a table of inputs with expected results
 * and then add cases that need several headers or none. Header names match whatever their case.
 * Repeated headers are treated differently: a length is taken from a later header if the first is
 * unusable, while a range is judged by the first alone.
 */
#include "velmora/http/HttpContentHeaders.h"
#include "velmora/http/HttpHeaders.h"

#include <gtest/gtest.h>

#include <boost/optional/optional_io.hpp>

#include <vector>

using namespace velmora::http;

namespace {
HttpHeaders one(const std::string& name, const std::string& value) {
  HttpHeaders headers;
  headers.emplace_back(name, value);
  return headers;
}
// 2^64 - 1, or 18446744073709551615: the largest length that fits, and also what "-1" is read as.
constexpr unsigned long long allOnes = ~0ULL;
}  // namespace

TEST(HttpContentHeaders, AbsoluteUrlAndRedirectType) {
  struct Case {
    std::string url;
    bool absolute;
    RedirectType type;
  };
  // The scheme must be lower case, start the string and be followed by something. A leading slash
  // alone decides RootRelative, so "//h/x" belongs there too.
  const std::vector<Case> cases = {
      {"http://a", true, RedirectType::Absolute},        {"https://a b", true, RedirectType::Absolute},
      {"https://h/x", true, RedirectType::Absolute},     {"http://", false, RedirectType::Relative},
      {"HTTP://a", false, RedirectType::Relative},       {"ftp://a", false, RedirectType::Relative},
      {" http://a", false, RedirectType::Relative},      {"http://a\nb", false, RedirectType::Relative},
      {"", false, RedirectType::Relative},               {"x/y", false, RedirectType::Relative},
      {"?q=1", false, RedirectType::Relative},           {"/x", false, RedirectType::RootRelative},
      {"//h/x", false, RedirectType::RootRelative},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAbsoluteUrl(c.url), c.absolute) << c.url;
    EXPECT_EQ(getRedirectType(c.url), c.type) << c.url;
  }
  EXPECT_TRUE(IsAbsoluteUrl("https://h/" + std::string(64 * 1024, 'a')));
}

TEST(HttpContentHeaders, RebuildUrlTable) {
  struct Case {
    std::string url;
    std::string expected;  // empty with `throws`
    bool throws = false;
  };
  // In the first row ".." removes "b" and "." vanishes, which leaves /a/c/d/. Without an authority
  // to stop at, a ".." with nothing before it is an error.
  const std::vector<Case> cases = {
      {"http://h/a/b/../c/./d/", "http://h/a/c/d/"},
      {"a//b", "a//b"},
      {"a/..", ""},
      {"http://h/../x", "http://h/x"},  // ".." stops at the authority
      {"http://h/a/../../x", "http://h/x"},
      {"http://h/a/./", "http://h/a/"},
      {"http://", "http://"},
      {"../a", "", true},
      {"/../a", "", true},
  };
  for (const auto& c : cases) {
    // RebuildUrl() changes its argument in place, so it works on a copy and c.url stays for
    // comparison.
    std::string url = c.url;
    if (c.throws) {
      try {
        RebuildUrl(url);
        ADD_FAILURE() << c.url << " gave " << url;
      } catch (const std::string& error) {
        EXPECT_EQ(error, "Can't build Url");
        // A failed call must leave the URL as it was.
        EXPECT_EQ(url, c.url);
      }
    } else {
      RebuildUrl(url);
      EXPECT_EQ(url, c.expected) << c.url;
    }
  }
}

TEST(HttpContentHeaders, ContentLengthTable) {
  struct Case {
    std::string value;
    boost::optional<unsigned long long> expected;
  };
  // The whole value must be a number: a space or letter before or after it gives no result, and
  // neither does 2^64, one more than fits. Leading zeros do not mean octal: "0018" is 18.
  const std::vector<Case> cases = {
      {"12", 12ULL},  {"+12", 12ULL},      {"-1", allOnes}, {"0", 0ULL},
      {"", {}},       {"12 ", {}},         {" 12", {}},     {"12abc", {}},
      {"+", {}},      {"18446744073709551615", allOnes},    {"18446744073709551616", {}},
      {"0018", 18ULL},
  };
  for (const auto& c : cases) {
    const auto headers = one("content-length", c.value);
    EXPECT_EQ(GetHttpContentSizeOpt(headers), c.expected) << c.value;
    // 77 is the fallback, returned when the value cannot be used.
    EXPECT_EQ(GetHttpContentSize(headers, 77), c.expected.value_or(77)) << c.value;
  }
  // The unusable "abc" does not hide the second header, so the result is 7 and not the fallback.
  HttpHeaders two = one("Content-Length", "abc");
  two.emplace_back("CONTENT-LENGTH", "7");
  EXPECT_EQ(GetHttpContentSize(two, allOnes), 7u);
  EXPECT_EQ(GetHttpContentSize(HttpHeaders(), allOnes), allOnes);
  EXPECT_EQ(GetHttpContentSizeOpt(one("X-Size", "5"), "x-size"), 5ULL);
}

TEST(HttpContentHeaders, ContentRangeTable) {
  struct Case {
    std::string value;
    HttpContentRange expected;
  };
  // The unit is case-sensitive but need not start the value, as "xbytes" shows. A "*" for the
  // range or the total makes the result invalid, as does a number beyond 64 bits; {} stands for
  // that result.
  const std::vector<Case> cases = {
      {"bytes 0-99/1000", {0, 99, 1000, true}},
      {"xbytes 1-2/3", {1, 2, 3, true}},
      {"  bytes   5-9/10", {5, 9, 10, true}},
      {"bytes 9-5/3", {9, 5, 3, true}},  // the numbers are not related to one another
      {"bytes */1000", {}},
      {"bytes 0-99/*", {}},
      {"Bytes 0-99/1000", {}},
      {"bytes=0-99/1000", {}},
      {"bytes 0-99/18446744073709551616", {}},
      {"bytes 0-" + std::string(16 * 1024, '9'), {}},
  };
  for (const auto& c : cases) {
    const auto range = GetHttpContentRange(one("content-range", c.value));
    // Cut to 40 characters, because the last value is over 16 KiB long and would flood a failure
    // message.
    EXPECT_EQ(range.first, c.expected.first) << c.value.substr(0, 40);
    EXPECT_EQ(range.last, c.expected.last) << c.value.substr(0, 40);
    EXPECT_EQ(range.total, c.expected.total) << c.value.substr(0, 40);
    EXPECT_EQ(range.valid, c.expected.valid) << c.value.substr(0, 40);
  }
  HttpHeaders two = one("Content-Range", "junk");
  two.emplace_back("Content-Range", "bytes 0-1/2");
  EXPECT_FALSE(GetHttpContentRange(two).valid);  // only the first header counts
  EXPECT_FALSE(GetHttpContentRange(HttpHeaders()).valid);
}

TEST(HttpContentHeaders, TypeAndChunked) {
  EXPECT_EQ(GetHttpContentType(one("content-type", "text/html; charset=utf-8")), "text/html; charset=utf-8");
  EXPECT_EQ(GetHttpContentType(HttpHeaders()), "");
  EXPECT_TRUE(GetChunkedEncoding(one("Transfer-Encoding", "CHUNKED")));
  // The value is compared as a whole, not split at commas. Two separate headers do work, as the
  // last check shows.
  EXPECT_FALSE(GetChunkedEncoding(one("Transfer-Encoding", "gzip, chunked")));
  HttpHeaders two = one("transfer-encoding", "gzip");
  two.emplace_back("TRANSFER-ENCODING", "chunked");
  EXPECT_TRUE(GetChunkedEncoding(two));
}
