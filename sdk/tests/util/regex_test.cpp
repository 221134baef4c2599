// Guarded regex calls: results of search, match and replace, and the one-warning-then-throw rule
// for bad patterns and for matches that grow too complex on long subjects.
#include "velmora/util/regex.h"

#include "log_capture.h"

#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmora;

// Checks what the guarded regex helpers return and how they fail. The first two tests compare
// results for short subjects; the other two provoke errors, or use subjects of 100 KB, and count
// log lines through a LogCapture. A capture sees what is logged after its construction, so it has
// to be created before the call under test.
TEST(Regex, SearchGroups) {
  struct Case {
    std::string text, pattern;
    int group;
    boost::optional<std::string> expected;
  };
  // The pattern has groups 0 to 2, so 3 and -1 are out of range and give none, just like a group
  // that took no part in the match.
  const Case cases[] = {
      {"key=value", "key(=(\\w+))?", 2, std::string("value")},
      {"key", "key(=(\\w+))?", 2, boost::none},  // the group did not take part
      {"key=value", "key(=(\\w+))?", 3, boost::none},
      {"key=value", "key(=(\\w+))?", -1, boost::none},
      {"key=value", "key(=(\\w+))?", 0, std::string("key=value")},
      {"nothing", "key(=(\\w+))?", 0, boost::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SearchRegexOpt(c.text, c.pattern, c.group), c.expected) << c.text << " " << c.group;
  }

  const std::string cookies = "a=1; b=2; c";
  // Two matches, "a=1" and "b=2", since the last "c" has no '='. Each list holds the captured
  // groups without the whole match, hence {"b", "2"}.
  const auto all = RegexFunctionCall(&SearchRegexGroupsUnsafe<char, const char*>, cookies, "(\\w)=(\\d)?");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1], (std::vector<std::string>{"b", "2"}));

  // A pattern without groups still matches, so the result is not empty, but converting it to a
  // group list leaves nothing.
  const auto noGroups = RegexFunctionCall(&SearchRegexResultsUnsafe<char, std::string>, cookies, std::string("b=2"),
                                          regex_default_flags, regex_default_syntax);
  EXPECT_FALSE(noGroups.empty());
  EXPECT_TRUE(RegexMatchResultToGroupResult<char>(noGroups).empty());

  const std::string url = "http://host/path";
  // The match has to cover the whole text: \w+ stops at the '/' after "host", so this one fails.
  // With (.+) the result has two entries, the whole match and its group.
  EXPECT_TRUE(MatchRegexResults(url.cbegin(), url.cend(), std::string("http://\\w+")).empty());
  EXPECT_EQ(MatchRegexResults(url.cbegin(), url.cend(), std::string("http://(.+)")).size(), 2u);
  // '^' and '$' anchor at the ends of the text, '.' does not match a newline, as in ECMAScript.
  EXPECT_EQ(SearchRegexOpt(std::string("a\nb"), "^b$", 0), boost::none);
  EXPECT_EQ(SearchRegexOpt(std::string("a\nb"), "a.b", 0), boost::none);
}

TEST(Regex, Replace) {
  EXPECT_EQ(ReplaceRegex(std::string("abc"), ".", ""), "abc");  // would leave nothing
  EXPECT_EQ(ReplaceRegex(std::string("a-b-c"), "-", ""), "abc");
  EXPECT_EQ(ReplaceRegex(std::string("ab"), "(a)(b)", "$2$1"), "ba");
  EXPECT_EQ(ReplaceRegex(std::wstring(L"x\u00e9y"), L"\u00e9", L"e"), L"xey");

  // After C++ unescaping the regex is \\x([0-9a-fA-F]{2}): a literal backslash, an x and two
  // captured hex digits.
  const char hex[] = "\\\\x([0-9a-fA-F]{2})";
  // The digits name a code point, not a raw byte: c3 becomes U+00C3, which is the two bytes C3 83
  // in UTF-8.
  const std::pair<std::string, std::string> escapes[] = {
      {"\\x41", "A"},
      {"<\\x41\\x42>", "<AB>"},
      {"\\xc3", "\xC3\x83"},
      {"plain", "plain"},
  };
  for (const auto& [in, out] : escapes) EXPECT_EQ(ReplaceRegexFormatter(in, hex, ReplaceHexCodesFmt()), out) << in;
  // A group that is no number comes back as it was.
  EXPECT_EQ(ReplaceRegexFormatter(std::string("[zz]"), "\\[(\\w*)\\]", ReplaceHexCodesFmt()), "zz");
}

TEST(Regex, FailuresAreLoggedOnceAndThrown) {
  const std::string text = "abc";
  // Each entry point gets the same unclosed parenthesis, so one set of expectations fits them all.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"search", [&] { SearchRegexOpt(text, std::string("a(b"), 1); }},
      {"match", [&] { MatchRegexResults(text.cbegin(), text.cend(), std::string("a(b")); }},
      {"replace", [&] { ReplaceRegex(text, std::string("a(b"), ""); }},
      {"formatter", [&] { ReplaceRegexFormatter(text, std::string("a(b"), ReplaceHexCodesFmt()); }},
      {"groups", [&] { RegexFunctionCall(&SearchRegexGroupsUnsafe<char, std::string>, text, std::string("a(b")); }},
  };
  for (const auto& [name, call] : calls) {
    // A new capture for each call keeps the count of one from including warnings of earlier calls.
    test::LogCapture log;
    try {
      call();
      ADD_FAILURE() << name << ": nothing thrown";
    } catch (const boost::regex_error& e) {
      EXPECT_EQ(e.code(), boost::regex_constants::error_paren) << name;
      // rfind with position 0 can match at the start of the string only, which makes it a prefix
      // test.
      EXPECT_EQ(std::string(e.what()).rfind("Regex 'a(b', ", 0), 0u) << name << ": " << e.what();
      ASSERT_EQ(log.warnings().size(), 1u) << name;
      EXPECT_EQ(log.warnings()[0], e.what()) << name;
    }
  }

  test::LogCapture log;
  EXPECT_THROW(ReplaceRegex(std::wstring(L"x"), L"\u00e9(", L""), boost::regex_error);
  ASSERT_EQ(log.warnings().size(), 1u);
  // A wide pattern is reported in UTF-8: U+00E9 appears as the bytes C3 A9.
  EXPECT_EQ(log.warnings()[0].rfind("Regex '\xC3\xA9(', ", 0), 0u);

  // Anything else is logged with the pattern and passes unchanged.
  test::LogCapture other;
  EXPECT_THROW(RegexWrapperFunctionCall<boost::regex_error>(
                   [](const std::string&) -> int { throw std::out_of_range("inner"); }, std::string("p")),
               std::out_of_range);
  ASSERT_EQ(other.warnings().size(), 1u);
  EXPECT_EQ(other.warnings()[0].rfind("Regex 'p', ", 0), 0u);
}

TEST(Regex, LongSubjectsDoNotCrash) {
  std::string subject;
  while (subject.size() < 100 * 1024) subject += "ab";
  // A repeated character set has to match all 102400 characters, unlike the repeated groups
  // further down.
  const auto whole = MatchRegexResults(subject.cbegin(), subject.cend(), std::string("[ab]+"));
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].length(), static_cast<long>(subject.size()));
  // The subject is 51200 pairs of "ab", so removing each b leaves 51200 a's.
  EXPECT_EQ(ReplaceRegex(subject, "b", ""), std::string(subject.size() / 2, 'a'));

  // Patterns that keep one backtracking state per character, or backtrack exponentially: the
  // engine gives up with a catchable error, logged once, instead of overflowing the stack.
  const std::string as(100 * 1024, 'a');
  // The second subject has no b, so (a*)*b cannot match, and the many ways to split the run of a's
  // between the two stars are what the engine would have to try.
  const std::pair<std::string, std::string> heavy[] = {{subject, "(a|b)*"}, {as, "(a*)*b"}};
  for (const auto& [text, pattern] : heavy) {
    test::LogCapture log;
    try {
      SearchRegexOpt(text, pattern, 0);
      ADD_FAILURE() << pattern << ": no error";
    } catch (const boost::regex_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Regex '" + pattern + "', ", 0), 0u) << e.what();
    }
    EXPECT_EQ(log.warnings().size(), 1u) << pattern;
  }
}

}  // namespace
