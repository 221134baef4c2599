// Text helpers: XML characters, escapes (surrogate pairs included), full-width substitutes,
// shortening and the three split forms.
#include "velmora/util/text.h"

#include "log_capture.h"

#include <boost/regex/pattern_except.hpp>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using boost::algorithm::token_compress_off;
using boost::algorithm::token_compress_on;
using Parts = std::vector<std::string>;

TEST(Text, XmlCharacters) {
  const std::wstring in = {L'a', 0x9, 0xA, 0xD, 0x1, 0x7F, 0x85, 0xA0, 0xD7FF, 0xE000, 0xFDD0, 0xFDE0, 0xFFFD, 0xFFFE,
                           0x1F600, L'z'};
  const std::wstring out = {L'a', 0x9, 0xA, 0xD, 0xA0, 0xD7FF, 0xE000, 0xFDE0, 0xFFFD, L'z'};
  EXPECT_EQ(correct_xml_chars(in), out);
}

TEST(Text, UnicodeEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"caf\\u00e9!", "caf\xC3\xA9!"},
      {"\\u00E9\\u00e9", "\xC3\xA9\xC3\xA9"},
      {"[\\uD83D\\uDE00]", "[\xF0\x9F\x98\x80]"},  // a surrogate pair becomes one character
      {"end\\uD83D", "end"},                        // a high surrogate at the end disappears
      {"\\uD83D\\u0041", ""},                       // not a pair: both escapes give nothing
      {"\\uD83D-\\u0041", "-A"},                    // text between: kept, the second decoded alone
      {"no escapes \xFF\xC3", "no escapes \xFF\xC3"},  // byte for byte, invalid UTF-8 included
      {"\\u12", "\\u12"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ReplaceUCodes4(in), out) << in;

  // A group that is no number: logged once by the guard and thrown.
  test::LogCapture log;
  EXPECT_THROW(ReplaceHexSymbols("%zz", L"%(\\w+)"), std::invalid_argument);
  EXPECT_EQ(log.warnings().size(), 1u);
  EXPECT_THROW(ReplaceHexSymbols("x", L"("), boost::regex_error);
  EXPECT_EQ(log.warnings().size(), 2u);
}

TEST(Text, FullWidthSubstitutes) {
  EXPECT_EQ(utf8PunctuationsToFullWidth("a1 !~"), "a1 \xEF\xBC\x81\xEF\xBD\x9E");
  const std::pair<std::string, std::string> names[] = {
      {"a:b", "a\xEF\xBC\x9A" "b"},
      {" x ", "\xEF\xBC\x80x\xEF\xBC\x80"},
      {".hidden", "\xEF\xBC\x8Ehidden"},
      {"a.b", "a.b"},
      {"", ""},
  };
  for (const auto& [in, out] : names) EXPECT_EQ(convertForbiddenFileSystemSymbolsToFullWidth(in), out) << in;
}

TEST(Text, TrimAndSplit) {
  EXPECT_EQ(Trim("abcdefghij", 5), "abcde ... ");
  EXPECT_EQ(Trim("a \t\n b", 10), "a b");
  EXPECT_EQ(Trim("abc", 5), "abc");

  EXPECT_EQ(Split(" a,,b ", ',', token_compress_off), (Parts{"a", "", "b"}));
  EXPECT_EQ(Split("a,,b", ',', token_compress_on), (Parts{"a", "b"}));
  EXPECT_EQ(Split("", ',', token_compress_on), (Parts{""}));

  struct Case {
    std::string text, separator;
    Parts off, on;
  };
  const Case cases[] = {
      {"x&&y", "&", {"x", "", "y"}, {"x", "y"}},
      {"x&", "&", {"x", ""}, {"x", ""}},
      {"&x", "&", {"", "x"}, {"", "x"}},
      {"a--b--", "--", {"a", "b", ""}, {"a", "b", ""}},
      {"plain", "&", {"plain"}, {"plain"}},
      {"", "&", {""}, {""}},
      {"x&y", "", {"x&y"}, {"x&y"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitBySeparator(c.text, c.separator, token_compress_off), c.off) << c.text;
    EXPECT_EQ(SplitBySeparator(c.text, c.separator, token_compress_on), c.on) << c.text;
  }

  EXPECT_EQ(SplitByFirstSeparator("a=b=c", "="), std::make_pair(std::string("a"), std::string("b=c")));
  EXPECT_EQ(SplitByFirstSeparator("abc", "="), std::make_pair(std::string("abc"), std::string()));
  EXPECT_EQ(SplitByFirstSeparator("abc", ""), std::make_pair(std::string("abc"), std::string()));
}

}  // namespace
