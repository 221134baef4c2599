/*
 * Checks the cookie container and the conversions between it and HTTP text. One test covers
 * storing, replacing, removing and merging, and the others cover a single Set-Cookie value, a
 * whole Cookie header, and a list of response headers applied to cookies already held. Most
 * parsing cases sit in tables whose rows pair an input with its exact result. Containers are
 * compared as ordered maps, so no test depends on the order in which cookies are stored.
 */
#include "velmora/http/HttpCookies.h"
#include "velmora/http/HttpHeaders.h"

#include <gtest/gtest.h>

#include <boost/optional/optional_io.hpp>

#include <map>
#include <vector>

using namespace velmora::http;

namespace {

using Sorted = std::map<std::string, std::string>;

// Copies into a map ordered by name, so that two containers with the same cookies compare equal
// whatever their iteration order.
Sorted sorted(const HttpCookies& cookies) { return Sorted(cookies.begin(), cookies.end()); }

using Pair = std::pair<std::string, std::string>;

}  // namespace

TEST(HttpCookies, SetCookieInsertsReplacesAndRemoves) {
  HttpCookies cookies(Pair{"a", "1"});
  cookies.SetCookie("b", "2");
  cookies.SetCookie("a", "3");
  cookies.SetCookie("c", "");  // absent and empty: nothing
  EXPECT_EQ(sorted(cookies), (Sorted{{"a", "3"}, {"b", "2"}}));
  cookies.SetCookie(Pair{"b", ""});
  EXPECT_EQ(sorted(cookies), (Sorted{{"a", "3"}}));
  EXPECT_EQ(cookies.GetValue("a"), "3");
  EXPECT_EQ(cookies.GetValue("A"), "");  // names are case-sensitive
  EXPECT_EQ(cookies.GetValueOpt("a"), std::string("3"));
  EXPECT_FALSE(cookies.GetValueOpt("b"));
  // The constructor follows the rule of SetCookie: an empty value stores nothing.
  EXPECT_TRUE(HttpCookies(Pair{"x", ""}).empty());

  HttpCookies other;
  other.SetCookie("a", "9");
  other.SetCookie("d", "4");
  // The right operand wins for a shared name (a is 3 on the left and 9 on the right, so 9), and
  // both operands stay as they were. MergeCookies gives the same result but changes its first
  // argument.
  const HttpCookies sum = cookies + other;
  EXPECT_EQ(sorted(sum), (Sorted{{"a", "9"}, {"d", "4"}}));
  EXPECT_EQ(sorted(cookies), (Sorted{{"a", "3"}}));
  MergeCookies(cookies, other);
  EXPECT_EQ(sorted(cookies), sorted(sum));
}

TEST(HttpCookies, SetCookieValueTable) {
  const std::string big(16 * 1024, 'v');
  struct Case {
    std::string text;
    Pair expected;
  };
  // The name ends at the first "=" after any leading one, even when a ";" comes before it, so
  // "flag; a=1;" has the name "flag; a". The value then runs to the next ";" and may hold further
  // "=" signs. Blanks are dropped in front of a name or value but kept behind it. Text without a
  // usable "=" gives an empty pair.
  const std::vector<Case> cases = {
      {"id=42", {"id", "42"}},  // the plain form, no ";"
      {"id=42; Path=/; HttpOnly", {"id", "42"}},
      {"id=42; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Secure", {"id", "42"}},
      {"id=\"42\"; Path=/", {"id", "\"42\""}},  // quotes around a value stay
      {"id=\"\"; Path=/", {"id", ""}},          // two quotes alone are an empty value
      {"id=; Path=/", {"id", ""}},
      {"id=", {"id", ""}},
      {" a = 1 ;", {"a ", "1 "}},
      {"=x; a=1", {"x; a", "1"}},
      {"token=a=b; Path=/", {"token", "a=b"}},
      {"flag; a=1;", {"flag; a", "1"}},
      {"noequals", {"", ""}},
      {"", {"", ""}},
      {"big=" + big, {"big", big}},
      {"big=" + big + "; Path=/", {"big", big}},
      {big, {"", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractHttpCookie(c.text), c.expected) << c.text.substr(0, 40);
}

TEST(HttpCookies, CookieHeaderTextTable) {
  struct Case {
    std::string text;
    Sorted expected;
  };
  // Pairs are applied from left to right, so a repeated name takes its last value and an empty
  // value removes the earlier one. Only one ";" ends a value; extra ones become part of the next
  // name, as in ";;b".
  const std::vector<Case> cases = {
      {"a=1; b=2", {{"a", "1"}, {"b", "2"}}},
      {"a=1; b=2;", {{"a", "1"}, {"b", "2"}}},
      {"a=1; a=2;", {{"a", "2"}}},
      {"a=1; a=;", {}},
      {"flag; a=1;", {{"flag; a", "1"}}},
      {"", {}},
      {"a=1;;;b=2", {{"a", "1"}, {";;b", "2"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(sorted(ExtractHttpCookies(c.text)), c.expected) << c.text;
}

TEST(HttpCookies, CookieHeaderRoundTrip) {
  HttpCookies cookies;
  cookies.SetCookie("sid", "abc");
  cookies.SetCookie("lang", "en");
  cookies.SetCookie("theme", "dark");
  const std::string text = UseHttpCookies(cookies);
  // Only the length is compared, because the order of the cookies is not fixed: 7 + 7 + 10
  // characters and two separators of 2 give 28 in any order, with no separator at the end.
  EXPECT_EQ(text.size(), std::string("sid=abc; lang=en; theme=dark").size());
  EXPECT_EQ(sorted(ExtractHttpCookies(text)), sorted(cookies));
  EXPECT_EQ(UseHttpCookies(HttpCookies()), "");
  EXPECT_EQ(UseHttpCookies(HttpCookies(Pair{"a", "1"})), "a=1");

  HttpHeaders request;
  request.emplace_back("Cookie", "old=1");
  // The cookie already in the request must survive next to the added ones, and the lookup in lower
  // case must find it.
  EXPECT_EQ(sorted(ExtractHttpCookies(request.ApplyCookies(cookies).GetHeader("cookie"))),
            (Sorted{{"old", "1"}, {"sid", "abc"}, {"lang", "en"}, {"theme", "dark"}}));
}

TEST(HttpCookies, ParseSetCookieHeadersLaterHeaderWins) {
  struct Case {
    const char* what;
    std::vector<std::string> values;
    Sorted before;
    Sorted expected;
  };
  // Headers apply in order on top of the held cookies. In "value then removal" s goes from 0 to 9
  // and is then erased by the empty value. "junk" has no "=" and changes nothing.
  const std::vector<Case> cases = {
      {"plain", {"id=42"}, {}, {{"id", "42"}}},
      {"longer first", {"s=123;", "s=1;"}, {}, {{"s", "1"}}},
      {"longer last", {"s=1;", "s=123;"}, {}, {{"s", "123"}}},
      {"removal then value", {"s=;", "s=9;"}, {}, {{"s", "9"}}},
      {"value then removal", {"s=9;", "s=;"}, {{"s", "0"}}, {}},
      {"removal of a held cookie", {"s=; Max-Age=0"}, {{"s", "0"}, {"t", "1"}}, {{"t", "1"}}},
      {"several names", {"a=1; Path=/", "b=2", "junk"}, {{"c", "3"}}, {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
  };
  for (const auto& c : cases) {
    HttpHeaders headers;
    headers.emplace_back("Content-Type", "text/html");
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      // Alternates the spelling of the header name, so rows with several values also check that
      // case is ignored.
      headers.emplace_back(i % 2 ? "set-cookie" : "Set-Cookie", c.values[i]);
    }
    HttpCookies cookies;
    for (const auto& [name, value] : c.before) cookies.SetCookie(name, value);
    ParseHttpCookies(headers, cookies);
    EXPECT_EQ(sorted(cookies), c.expected) << c.what;
    // The form that returns a new container starts empty, so it can match only the rows without
    // held cookies.
    if (c.before.empty()) EXPECT_EQ(sorted(ParseHttpCookies(headers)), c.expected) << c.what;
  }
}
