/*
 * Exercises the header list as an ordered sequence of name and value pairs that may hold the same
 * name more than once. Lookups ignore ASCII case and settle on the first match; setters, merging
 * and cookies build on that rule and keep the spelling and place of a field that is already there.
 * Most tests build a list with make(), act on it and flatten it with fields(), so order, spelling
 * and duplicates are compared together. One test swaps the global locale for its duration and puts
 * it back before its last checks.
 */
#include "velmora/http/HttpHeaders.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <boost/core/detail/string_view.hpp>
#include <boost/regex.hpp>

#include <locale>
#include <utility>
#include <vector>

using namespace velmora::http;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields fields(const HttpHeaders& headers) {
  Fields result;
  for (const auto& h : headers) result.emplace_back(h.name, h.value);
  return result;
}

// Appends without looking for an existing name, unlike SetHeader, so lists with duplicates arrive
// as written.
HttpHeaders make(const Fields& list) {
  HttpHeaders headers;
  for (const auto& [name, value] : list) headers.emplace_back(name, value);
  return headers;
}

}  // namespace

TEST(HttpHeaders, LookupIgnoresTheCaseOfAsciiLettersOnly) {
  // The two content types differ in value, so each lookup shows that the first field wins, even
  // when the second is spelled exactly as asked.
  const HttpHeaders headers = make({{"content-type", "text/plain"}, {"Content-Type", "text/html"}, {"X-Id", "7"}});
  struct Case {
    std::string name;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"content-type", "text/plain"}, {"CONTENT-TYPE", "text/plain"}, {"Content-Type", "text/plain"},
      {"cOnTeNt-TyPe", "text/plain"}, {"x-id", "7"},                  {"X-ID", "7"},
      {"Content-Type ", ""},          {"Content-Typ", ""},            {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(headers.GetHeader(c.name), c.expected) << c.name;
    EXPECT_EQ(GetHttpHeaderValue(headers, c.name), c.expected) << c.name;
    // No field in this list has an empty value, so an empty expectation here means the name is
    // absent and Find must give end().
    EXPECT_EQ(headers.Find(c.name) == headers.end(), c.expected.empty()) << c.name;
  }
  EXPECT_EQ(HttpHeaders().GetHeader("a"), "");
  EXPECT_EQ(HttpHeaders().Find("a"), HttpHeaders().end());
}

// A ctype that folds as a Turkish locale does: "i" upper-cases to a dotted capital I (0xDD in
// ISO-8859-9), so "id" and "ID" differ under it.
class TurkishCtype : public std::ctype<char> {
 protected:
  char do_toupper(char c) const override { return c == 'i' ? '\xDD' : std::ctype<char>::do_toupper(c); }
  // The range form of toupper is a separate virtual function; without this override it would keep
  // the classic folding for code that converts whole strings.
  const char* do_toupper(char* first, const char* last) const override {
    for (; first != last; ++first) *first = do_toupper(*first);
    return last;
  }
};

TEST(HttpHeaders, LookupDoesNotFollowTheGlobalLocale) {
  // The locale takes ownership of the facet and deletes it with its last copy. Results are
  // gathered while it is in force and checked after the old locale is back.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new TurkishCtype));
  ASSERT_NE(std::use_facet<std::ctype<char>>(std::locale()).toupper('i'), 'I');  // the fold is in force
  HttpHeaders headers = make({{"Content-Disposition", "inline"}, {"X-Id", "7"}});
  const std::string disposition = headers.GetHeader("CONTENT-DISPOSITION");
  const std::string id = headers.GetHeader("x-ID");
  headers.SetUserAgent("a");
  headers.SetUserAgent("b");
  std::locale::global(previous);
  EXPECT_EQ(disposition, "inline");
  EXPECT_EQ(id, "7");
  // Two fields from make() plus one User-Agent: the second SetUserAgent has to find the field the
  // first one added, under a locale where "i" doesn't fold to "I".
  EXPECT_EQ(fields(headers).size(), 3u);
}

TEST(HttpHeaders, FieldsKeepNamesAsGiven) {
  const char* value = "v";
  const std::string text = "t";
  const boost::core::string_view name("X-View"), view("w");
  const HttpHeaders headers = {{"A", value}, {"b", "lit"}, {"C ", text}, {name, view}};
  EXPECT_EQ(fields(headers), (Fields{{"A", "v"}, {"b", "lit"}, {"C ", "t"}, {"X-View", "w"}}));
  EXPECT_EQ(headers.GetHeader("C"), "");  // no trimming
}

TEST(HttpHeaders, FindOrAddSetHeaderAndUserAgentActOnTheFirstMatch) {
  HttpHeaders headers = make({{"content-type", "a"}, {"Content-Type", "b"}});
  headers.SetHeader("CONTENT-TYPE", std::string("c"));
  EXPECT_EQ(fields(headers), (Fields{{"content-type", "c"}, {"Content-Type", "b"}}));

  HttpHeader& added = headers.FindOrAdd("Range");
  EXPECT_EQ(added.value, "");
  added.value = "bytes=0-";
  // The same address as the last element shows that the second call found the "Range" field and
  // added nothing.
  EXPECT_EQ(&headers.FindOrAdd("RANGE"), &headers.back());
  EXPECT_EQ(headers.size(), 3u);
  headers["range"] = "bytes=5-";
  EXPECT_EQ(fields(headers).back(), (std::pair<std::string, std::string>("Range", "bytes=5-")));

  HttpHeaders agent = make({{"user-agent", "old"}, {"Accept", "*/*"}});
  EXPECT_EQ(&agent.SetUserAgent("new"), &agent);
  EXPECT_EQ(fields(agent), (Fields{{"user-agent", "new"}, {"Accept", "*/*"}}));
  HttpHeaders none;
  none.SetUserAgent("agent");
  EXPECT_EQ(fields(none), (Fields{{"User-Agent", "agent"}}));
}

TEST(HttpHeaders, MergeUpdatesFirstMatchesAndAppendsNewNamesOnce) {
  const HttpHeaders a = make({{"A", "1"}, {"B", "2"}});
  // Merged into a, "b" finds "B" and changes its value to 3 but not its spelling; the first "C" is
  // appended with 4, and the second finds it there and overwrites it with 5.
  const HttpHeaders b = make({{"b", "3"}, {"C", "4"}, {"C", "5"}});
  const Fields expected = {{"A", "1"}, {"B", "3"}, {"C", "5"}};

  EXPECT_EQ(fields(a + b), expected);
  EXPECT_EQ(fields(a), (Fields{{"A", "1"}, {"B", "2"}}));  // operands unchanged
  HttpHeaders sum = a;
  sum += b;
  EXPECT_EQ(fields(sum), expected);
  HttpHeaders applied = a;
  EXPECT_EQ(&ApplyHeaders(applied, b), &applied);
  EXPECT_EQ(fields(applied), expected);

  HttpHeaders twice = make({{"X", "1"}, {"x", "2"}});
  twice += make({{"X", "9"}});
  EXPECT_EQ(fields(twice), (Fields{{"X", "9"}, {"x", "2"}}));
  // Merging a list into itself: "X" sets itself to 9, then "x" with value 2 matches the first
  // field and makes it 2. Nothing is appended, as each name is found.
  twice += twice;
  EXPECT_EQ(fields(twice), (Fields{{"X", "2"}, {"x", "2"}}));
}

TEST(HttpHeaders, ApplyCookiesTable) {
  struct Case {
    const char* what;
    Fields headers;
    std::vector<std::pair<std::string, std::string>> cookies;
    Fields expected;
  };
  const std::vector<Case> cases = {
      {"empty map, no cookie field", {{"A", "1"}}, {}, {{"A", "1"}}},
      {"empty map keeps a cookie field", {{"cookie", "x=1"}}, {}, {{"cookie", "x=1"}}},
      {"no cookie field: appended last", {{"A", "1"}, {"B", "2"}}, {{"s", "9"}}, {{"A", "1"}, {"B", "2"}, {"Cookie", "s=9"}}},
      {"lower-case field keeps name and place",
       {{"cookie", "x=1"}, {"A", "1"}},
       {{"s", "9"}},
       {{"cookie", "x=1; s=9"}, {"A", "1"}}},
      {"empty cookie field gets the map alone", {{"COOKIE", ""}}, {{"s", "9"}}, {{"COOKIE", "s=9"}}},
  };
  // Goes through the member and the free function, and checks that both work on a copy and leave
  // the source list alone.
  for (const auto& c : cases) {
    HttpCookies cookies;
    for (const auto& [name, value] : c.cookies) cookies.SetCookie(name, value);
    const HttpHeaders headers = make(c.headers);
    EXPECT_EQ(fields(headers.ApplyCookies(cookies)), c.expected) << c.what;
    EXPECT_EQ(fields(ApplyCookies(headers, cookies)), c.expected) << c.what;
    EXPECT_EQ(fields(headers), c.headers) << c.what;
  }

  HttpCookies two;
  two.SetCookie("a", "1");
  two.SetCookie("b", "2");
  const auto value = make({{"Cookie", "x=0"}}).ApplyCookies(two).GetHeader("Cookie");
  // Either order of the two cookies is accepted, but the value already in the field has to stay in
  // front.
  EXPECT_TRUE(value == "x=0; a=1; b=2" || value == "x=0; b=2; a=1") << value;
}

TEST(HttpHeaders, GetHeaderRegexPicksTheFirstFieldWhoseGroupOneMatches) {
  const HttpHeaders headers =
      make({{"Link", "<a>; rel=\"\""}, {"Other", "rel=\"x\""}, {"link", "<b>; rel=\"next\""}, {"LINK", "<c>; rel=\"last\""}});
  const std::string anyRel = "rel=\"([^\"]*)\"";
  const std::string lastRel = "rel=\"(last)\"";
  const std::string noGroup = "rel=\"[^\"]+\"";
  // The first Link is passed over because its group 1 matches empty text, and "Other" because of
  // its name. The result is the whole field value, not the text of the group.
  EXPECT_EQ(headers.GetHeaderRegex("link", anyRel), "<b>; rel=\"next\"");
  EXPECT_EQ(GetHttpHeaderValueRegex(headers, "LINK", lastRel), "<c>; rel=\"last\"");
  EXPECT_EQ(headers.GetHeaderRegex("link", noGroup), "");  // no group 1
  EXPECT_EQ(headers.GetHeaderRegex("absent", "("), "");              // never compiled

  velmora::test::LogCapture log;
  // A pattern that doesn't compile is logged once and the exception still reaches the caller. On
  // the absent name above, the same pattern does no harm.
  EXPECT_THROW(headers.GetHeaderRegex("link", "("), boost::regex_error);
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("Regex '('"), std::string::npos);
}

TEST(HttpHeaders, GetHeaderRegexOnA16KiBValueNeitherCrashesNorHangs) {
  const std::string value = "v=" + std::string(16 * 1024, 'a');
  const HttpHeaders headers = make({{"X", value}});
  // The greedy group has to take all 16384 letters before the end anchor can match, which puts a
  // long repeat on the regex engine.
  const std::string pattern = "v=(a+)$";
  EXPECT_EQ(headers.GetHeaderRegex("x", pattern), value);
}
