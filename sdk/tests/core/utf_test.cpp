/*
 * Runs conversions between UTF-8, UTF-16, UTF-32, wide and ANSI strings over valid and malformed
 * text. Lenient functions drop what is invalid and keep the rest, while strict ones return an
 * empty string for the whole input. Each table row holds one input and the expected results, and
 * every function of a group is checked against it.
 */
#include "velmora/core/utf.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora;

// Byte sequences shared by every table: valid text, a lone continuation byte, an overlong '/',
// an encoded surrogate U+D800 and an encoded U+110000.
const std::string kValid = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
// The literal is split because "b" is a hex digit and would otherwise become part of the escape.
const std::string kLoneContinuation = "a\x80" "b";
// The payload bits of C0 AF give 0x2F, a value that fits in one byte, so the two-byte form is
// invalid.
const std::string kOverlong = "a\xC0\xAF" "b";
// ED A0 80 decodes to (0xD << 12) + (0x20 << 6) = 0xD800, the first surrogate.
const std::string kSurrogate = "a\xED\xA0\x80" "b";
// F4 90 80 80 decodes to (4 << 18) + (0x10 << 12) = 0x110000, one past the highest code point.
const std::string kAboveMax = "a\xF4\x90\x80\x80" "b";

struct Utf8Case {
  const char* name;
  std::string input;
  std::wstring lenient;  // utf8_to_wstring
  std::wstring strict;   // utf8_to_utf16
};

TEST(Utf, Utf8ToWideLenientAndStrict) {
  const std::wstring valid = L"a\u00E9\u20AC\U0001F600";
  const Utf8Case cases[] = {
      {"valid", kValid, valid, valid},
      {"lone continuation", kLoneContinuation, L"ab", L""},
      {"overlong", kOverlong, L"ab", L""},
      {"surrogate", kSurrogate, L"ab", L""},
      {"above U+10FFFF", kAboveMax, L"ab", L""},
      {"empty", "", L"", L""},
      // A sequence cut short loses only its own bytes, never the character that follows.
      {"truncated two-byte", "\xC3" "a", L"a", L""},
      {"truncated three-byte", "x\xE2\x82" "b\xC3\xA9", L"xb\u00E9", L""},
      {"truncated four-byte before a two-byte", "\xF0\x9F\x98\xC3\xA9", L"\u00E9", L""},
      {"truncated at the end", "ab\xE2\x82", L"ab", L""},
      {"lead byte after lead byte", "\xC3\xC3\xA9", L"\u00E9", L""},
      {"invalid lead bytes", "a\xF8\xFF" "b", L"ab", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8_to_wstring(c.input), c.lenient);
    EXPECT_EQ(utf8_to_utf16_2(c.input), c.lenient);
    EXPECT_EQ(experimental::utf8_to_wstring(c.input), c.lenient);
    EXPECT_EQ(utf8_to_utf16(c.input), c.strict);
    // Copying element by element is a correct UTF-32 expectation only where one wchar_t holds a
    // whole code point; with 16-bit units the emoji would be two elements.
    EXPECT_EQ(utf8_to_utf32string(c.input), std::u32string(c.lenient.begin(), c.lenient.end()));
  }
}

TEST(Utf, WideToUtf8DropsInvalidCodePoints) {
  struct Case {
    const char* name;
    std::wstring input;
    std::string lenient;
    std::string strict;
  } cases[] = {
      {"valid", L"a\u00E9\u20AC\U0001F600", kValid, kValid},
      {"surrogate", std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'}, "ab", ""},
      {"above U+10FFFF", std::wstring{L'a', static_cast<wchar_t>(0x110000), L'b'}, "ab", ""},
      {"empty", L"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wstring_to_utf8(c.input), c.lenient);
    EXPECT_EQ(utf16_to_utf8_2(c.input), c.lenient);
    EXPECT_EQ(experimental::wstring_to_utf8(c.input), c.lenient);
    EXPECT_EQ(utf16_to_utf8(c.input), c.strict);
    // The expected value comes from utf8_to_utf32string, so a fault in that function also shows up
    // here.
    EXPECT_EQ(wstring_to_utf32string(c.input), utf8_to_utf32string(c.lenient));
    // The input is copied with its invalid values still in it, so utf32string_to_wstring has to
    // drop them itself.
    EXPECT_EQ(utf32string_to_wstring(std::u32string(c.input.begin(), c.input.end())), utf8_to_wstring(c.lenient));
  }
}

// A surrogate counts only as a high half directly followed by a low half. In the misordered row
// neither half has its partner, so both are dropped and "ab" remains.
TEST(Utf, Utf16Family) {
  struct Case {
    const char* name;
    std::u16string input;
    std::wstring wide;
  } cases[] = {
      {"pair", u"a\U0001F600", L"a\U0001F600"},
      {"lone high surrogate", std::u16string{u'a', 0xD83D, u'b'}, L"ab"},
      {"lone low surrogate", std::u16string{u'a', 0xDE00, u'b'}, L"ab"},
      {"misordered pair", std::u16string{u'a', 0xDE00, 0xD83D, u'b'}, L"ab"},
      {"empty", u"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf16string_to_wstring(c.input), c.wide);
  }
  // For U+1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D, its lower ten bits 0x200
  // give 0xDE00.
  EXPECT_EQ(wstring_to_utf16string(L"a\U0001F600"), (std::u16string{u'a', 0xD83D, 0xDE00}));
  EXPECT_EQ(experimental::utf8_to_utf16(kValid), (std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(experimental::utf8_to_utf16(kLoneContinuation), u"ab");
  // The lead byte C3 lacks its continuation byte and is dropped alone; the "a" after it survives.
  EXPECT_EQ(experimental::utf8_to_utf16("\xC3" "a\xF0\x9F\x98\x80"), (std::u16string{u'a', 0xD83D, 0xDE00}));
  EXPECT_EQ(experimental::utf16_to_utf8(std::u16string{u'a', 0xD83D, u'b'}), "ab");
  EXPECT_EQ(experimental::utf16_to_utf8(u"a\U0001F600"), "a\xF0\x9F\x98\x80");
}

TEST(Utf, CountsCodePointsNotBytes) {
  EXPECT_EQ(count_utf8_code_points(""), 0u);
  EXPECT_EQ(count_utf8_code_points("abc"), 3u);
  // The four characters take 1, 2, 3 and 4 bytes, so counting bytes would give 10.
  EXPECT_EQ(count_utf8_code_points(kValid), 4u);
}

TEST(Utf, AnsiConversions) {
  // The malformed byte passes through unchanged here, neither dropped as in the lenient functions
  // nor emptying the result as in the strict ones.
  EXPECT_EQ(utf8_to_ansi(kLoneContinuation), kLoneContinuation);
  EXPECT_EQ(ansi_to_utf8("plain"), "plain");
  EXPECT_EQ(ansi_to_utf8(""), "");
}

}  // namespace
