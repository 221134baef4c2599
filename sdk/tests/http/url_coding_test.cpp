/*
 * Checks percent coding, query parameters, and the decoding of HTML entities and backslash
 * escapes. Most tests run a table of inputs and expected texts; three of them also put their
 * inputs to Python's standard library, so that the tables themselves are checked against an
 * independent implementation. Bytes travel to and from that process as hexadecimal through the
 * helpers below. Where Python is not installed, the helper returns no results and only the tables
 * count.
 */
#include "velmora/http/UrlCoding.h"

#include "velmora/core/utf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <unordered_map>
#include <vector>

using namespace velmora::http;

namespace {

// The loop variable is unsigned on purpose. As a signed char, a byte such as 0xC3 would be
// negative and the shift would give a negative index; unsigned, it yields digits 12 and 3, "c3".
std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  return text;
}

// Reverses hex(), two digits to a byte, so "c3a9" gives two bytes. The bound i + 1 skips an odd
// last digit, and std::stoi throws if a pair does not start with a hexadecimal digit.
std::string unhex(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return bytes;
}

// Runs Debian's Python over each input (passed as hexadecimal) and returns one output per input,
// or nothing when the interpreter is not installed.
std::vector<std::string> python(const std::string& function, const std::vector<std::string>& inputs) {
  const char* interpreter = "/usr/bin/python3";
  // Opening the file is only a test for its presence. The empty list returned otherwise makes the
  // callers' comparison loops run zero times, so a missing interpreter is not a failure.
  if (std::FILE* probe = std::fopen(interpreter, "r")) {
    std::fclose(probe);
  } else {
    return {};
  }
  // The shell sees the script in single quotes, so the expression in function must not contain
  // any; callers use double quotes. Each result is printed as hexadecimal on a line of its own,
  // which keeps newlines or zero bytes in a result from upsetting the split into lines.
  std::string command = std::string(interpreter) +
                        " -c 'import sys, html, urllib.parse\n"
                        "for h in sys.argv[1:]:\n"
                        "    s = bytes.fromhex(h[1:])\n"
                        "    print((" + function + ").encode(\"utf-8\").hex())'";
  // The "x" keeps an empty input an argument of its own.
  for (const auto& input : inputs) command += " x" + hex(input);
  // Inputs need no shell quoting, since the arguments hold only "x" and hexadecimal digits.
  std::FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  if (!pipe) return {};
  std::string output;
  char buffer[4096];
  // Appends by count and not as a C string, and stops when fread returns 0, at the end of the
  // output or on an error.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  std::vector<std::string> lines;
  std::istringstream stream(output);
  // An empty result still prints a newline, so it arrives as an empty line and keeps its place
  // among the inputs.
  for (std::string line; std::getline(stream, line);) lines.push_back(unhex(line));
  EXPECT_EQ(lines.size(), inputs.size());
  return lines;
}

std::string utf8(char32_t code) { return velmora::utf32string_to_utf8(std::u32string(1, code)); }

}  // namespace

TEST(UrlCoding, EncodingMatchesPythonQuoteWithNothingSafe) {
  // Expected values as urllib.parse.quote(s, safe='') printed them.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"abc", "abc"},
      {"a b/c~", "a%20b%2Fc~"},
      {"\xC3\xA9", "%C3%A9"},
      {"A-Z_a.z~0-9", "A-Z_a.z~0-9"},
      {"?&=#+%", "%3F%26%3D%23%2B%25"},
      {"100% sure", "100%25%20sure"},
      {"\xE2\x82\xAC/\xE6\x97\xA5\xE6\x9C\xAC", "%E2%82%AC%2F%E6%97%A5%E6%9C%AC"},
      {"line\nfeed\t", "line%0Afeed%09"},
      {std::string("\0\x7F", 2), "%00%7F"},
      {"'\"<>[]{}|\\^`", "%27%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60"},
      {"@:!$*(),;", "%40%3A%21%24%2A%28%29%2C%3B"},
  };
  std::vector<std::string> inputs;
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(UrlEncode(input), expected) << input;
    EXPECT_EQ(UrlDecode(expected), input) << expected;
    inputs.push_back(input);
  }
  const auto quoted = python("urllib.parse.quote(s, safe=\"\")", inputs);
  for (std::size_t i = 0; i < quoted.size(); ++i) EXPECT_EQ(UrlEncode(inputs[i]), quoted[i]) << inputs[i];

  // Every byte value has to survive the round trip. '+' and '%' are the delicate ones: the decoder
  // turns a bare '+' into a space, so the encoder must write %2B.
  std::string all;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(UrlDecode(UrlEncode(all)), all);
}

TEST(UrlCoding, DecodingKeepsBadEscapesLiterally) {
  // An escape counts only when exactly two hexadecimal digits follow the '%'. "%-1" and "% 4x"
  // guard against number parsing that would accept a sign or a leading blank. In "%%41" the first
  // '%' stays as it is and the scan goes on at the second, which gives "%A".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a+b%20c", "a b c"}, {"100%", "100%"},   {"%4", "%4"},      {"%zz", "%zz"},     {"%-1", "%-1"},
      {"%", "%"},           {"% 4x", "% 4x"},   {"%2B", "+"},      {"%2b%2F", "+/"},   {"%%41", "%A"},
      {"%4G", "%4G"},       {"%00", std::string(1, '\0')},         {"%ff", "\xFF"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(UrlDecode(input), expected) << input;
}

TEST(UrlCoding, QueryParameters) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The blanks around the whole text are trimmed, '+' becomes a space, and names and values are
  // split before the escapes are decoded.
  EXPECT_EQ(DecodeParameters(" a=1&b=x+y;c=%41 "), (Pairs{{"a", "1"}, {"b", "x y"}, {"c", "A"}}));
  // A piece needs exactly one '=' to count. "a=b=c" and a lone "a" are dropped, while "=v" is kept
  // with an empty name; UriQuery parsing treats the last two the other way round.
  EXPECT_EQ(DecodeParameters("a=b=c"), Pairs{});
  EXPECT_EQ(DecodeParameters("=v"), (Pairs{{"", "v"}}));
  EXPECT_EQ(DecodeParameters("a&&b=2;"), (Pairs{{"b", "2"}}));
  EXPECT_EQ(DecodeParameters("n=%zz"), (Pairs{{"n", "%zz"}}));

  EXPECT_TRUE(UrlHasParameters("?"));
  EXPECT_FALSE(UrlHasParameters(""));
  // A std::map iterates in key order, so the encoded text is predictable and can be compared
  // whole.
  const std::map<std::string, std::string> parameters = {{"a b", "1&2"}, {"q", "\xC3\xA9"}};
  EXPECT_EQ(UrlEncodeParameters(parameters), "a%20b=1%262&q=%C3%A9");
  EXPECT_EQ(UrlEncode(std::string("http://h/p"), parameters), "http://h/p?a%20b=1%262&q=%C3%A9");
  // The URL already has a '?', so the parameters are joined with '&' and not with a second '?'.
  EXPECT_EQ(UrlEncode(std::string("http://h/p?x=1"), parameters), "http://h/p?x=1&a%20b=1%262&q=%C3%A9");
  const std::unordered_map<std::string, std::string> none;
  EXPECT_EQ(UrlEncodeParameters(none), "");
  // With no parameters the URL comes back without a trailing '?'.
  EXPECT_EQ(UrlEncode(std::string("http://h/p"), none), "http://h/p");
}

TEST(UrlCoding, FixUnicodeInUrlEncodesOnlyNonAsciiBytes) {
  // The space and the existing %41 pass through unchanged. Encoding '%' here would turn a URL that
  // is already escaped into a doubly escaped one.
  EXPECT_EQ(FixUnicodeInUrl("http://h/caf\xC3\xA9?q=a b&x=%41"), "http://h/caf%C3%A9?q=a b&x=%41");
  EXPECT_EQ(FixUnicodeInUrl("http://h/plain ascii"), "http://h/plain ascii");
  // The rule works on bytes, so sequences that are not valid UTF-8 are escaped as well.
  EXPECT_EQ(FixUnicodeInUrl("\xFF\x80"), "%FF%80");
  EXPECT_EQ(FixUnicodeInUrl(""), "");
}

TEST(EntityDecoding, NamedReferencesMatchTheTablesAndPython) {
  const std::vector<std::pair<std::string, char32_t>> caseInsensitive = {
      {"quot", 0x22},   {"amp", 0x26},    {"lt", 0x3C},     {"gt", 0x3E},      {"nbsp", 0xA0},    {"iexcl", 0xA1},
      {"cent", 0xA2},   {"pound", 0xA3},  {"curren", 0xA4}, {"yen", 0xA5},     {"brvbar", 0xA6},  {"sect", 0xA7},
      {"uml", 0xA8},    {"copy", 0xA9},   {"ordf", 0xAA},   {"laquo", 0xAB},   {"not", 0xAC},     {"shy", 0xAD},
      {"reg", 0xAE},    {"macr", 0xAF},   {"deg", 0xB0},    {"plusmn", 0xB1},  {"sup2", 0xB2},    {"sup3", 0xB3},
      {"acute", 0xB4},  {"micro", 0xB5},  {"para", 0xB6},   {"middot", 0xB7},  {"cedil", 0xB8},   {"sup1", 0xB9},
      {"ordm", 0xBA},   {"raquo", 0xBB},  {"frac14", 0xBC}, {"frac12", 0xBD},  {"frac34", 0xBE},  {"iquest", 0xBF},
      {"times", 0xD7},  {"divide", 0xF7}, {"szlig", 0xDF},  {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"euro", 0x20AC},
  };
  // For these names the case picks the character: "ETH" is U+00D0 and "eth" is U+00F0. They must
  // not be matched without regard to case like the first table.
  const std::vector<std::pair<std::string, char32_t>> caseSensitive = {
      {"ETH", 0xD0},    {"eth", 0xF0},    {"THORN", 0xDE},  {"thorn", 0xFE},  {"AElig", 0xC6},
      {"aelig", 0xE6},  {"OElig", 0x152}, {"oelig", 0x153}, {"Aring", 0xC5},  {"Oslash", 0xD8},
      {"Ccedil", 0xC7}, {"ccedil", 0xE7}, {"Ntilde", 0xD1}, {"ntilde", 0xF1},
  };
  std::vector<std::string> inputs;
  for (const auto* table : {&caseInsensitive, &caseSensitive}) {
    for (const auto& [name, code] : *table) {
      const std::string reference = "&" + name + ";";
      EXPECT_EQ(ReplaceXmlCodes(reference), utf8(code)) << name;
      // The surrounding brackets show that the full decoder replaces the reference alone and
      // leaves neighbouring markup characters as they are.
      EXPECT_EQ(ReplaceHtmlSpecialChars("<" + reference + ">"), "<" + utf8(code) + ">") << name;
      inputs.push_back(reference);
    }
  }
  const auto unescaped = python("html.unescape(s.decode(\"utf-8\"))", inputs);
  for (std::size_t i = 0; i < unescaped.size(); ++i) EXPECT_EQ(ReplaceXmlCodes(inputs[i]), unescaped[i]) << inputs[i];

  // Names from the first table match in mixed case, but "&Eth;" matches neither spelling of its
  // name. An unknown name made of letters loses its '&' and ';', whereas unknown names with digits
  // and numeric references stay whole.
  const std::vector<std::pair<std::string, std::string>> other = {
      {"&AMP;&Copy;", "&\xC2\xA9"}, {"&ETH;&eth;", "\xC3\x90\xC3\xB0"}, {"&Eth;", "Eth"},
      {"&foo;", "foo"},             {"&#38;", "&#38;"},                  {"a & b", "a & b"},
      {"&Sup2;&FRAC12;", "\xC2\xB2\xC2\xBD"}, {"&foo1;&1a;", "&foo1;&1a;"},
  };
  for (const auto& [input, expected] : other) EXPECT_EQ(ReplaceXmlCodes(input), expected) << input;
}

TEST(EntityDecoding, NumericReferencesAndEscapes) {
  // Inputs on which the full decoder and Python agree. The two lists are parallel, so an entry
  // added to one needs its partner at the same index in the other. "&amp;amp;" becomes "&amp;":
  // the named step does not decode its own output again.
  const std::vector<std::string> common = {"A&#66;C", "&#8364;", "x&#233;y", "&#x41;", "&#x20AC;&#x1F600;",
                                           "&lt;b&gt; &amp;amp;", "&#60;&#x3E;", "no references"};
  const std::vector<std::string> kept = {"ABC", "\xE2\x82\xAC", "x\xC3\xA9y", "A", "\xE2\x82\xAC\xF0\x9F\x98\x80",
                                         "<b> &amp;", "<>", "no references"};
  for (std::size_t i = 0; i < common.size(); ++i) EXPECT_EQ(ReplaceHtmlSpecialChars(common[i]), kept[i]) << common[i];
  const auto unescaped = python("html.unescape(s.decode(\"utf-8\"))", common);
  // Fatal on purpose, since the loop after it indexes kept by the size of Python's answer. An
  // empty answer passes.
  ASSERT_LE(unescaped.size(), kept.size());
  for (std::size_t i = 0; i < unescaped.size(); ++i) EXPECT_EQ(unescaped[i], kept[i]) << common[i];

  struct Case {
    std::string (*function)(const std::string&);
    std::string input;
    std::string expected;
  };
  // In "&#x26;amp;" the hexadecimal step first gives "&amp;" and the named step then gives "&".
  // 55296 is 0xD800, a surrogate, which is no character by itself. "\\xe9" stands for code point
  // U+00E9 and so becomes two UTF-8 bytes, and the pair d83d, de00 joins into one four-byte
  // character.
  const std::vector<Case> cases = {
      {ReplaceHtmlCodes, "A&#66;C", "ABC"},
      {ReplaceHtmlCodes, "&#8364;", "\xE2\x82\xAC"},
      {ReplaceHtmlCodes, "x&#" + std::string(23, '9') + ";", "x" + std::string(23, '9')},
      {ReplaceHtmlCodes, "&#55296;", "&#55296;"},
      {ReplaceHtmlCodes, "a&#55296;", "a"},
      {ReplaceHexHtmlCodes, "&#x41;", "A"},
      {ReplaceHexHtmlCodes, "&#0x41;", "A"},
      {ReplaceHexHtmlCodes, "&#X41;", "&#X41;"},
      {ReplaceHtmlSpecialChars, "&#x26;amp;", "&"},
      {ReplaceHexSlashCodes, "\\x41\\x42", "AB"},
      {ReplaceHexSlashCodes, "\\xe9", "\xC3\xA9"},
      {ReplaceHexSlashCodes, "\\x4", "\\x4"},
      {ReplaceUCodes4, "\\u00e9\\ud83d\\ude00", "\xC3\xA9\xF0\x9F\x98\x80"},
      {ReplaceSlashEscaping, "a\\/b\\\\c\\\"d\\ne", "a/b\\c\"d\ne"},
      {ReplaceSlashEscaping, "\\t\\u0041", "\\t\\u0041"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.function(c.input), c.expected) << c.input;
}

TEST(EntityDecoding, LongInputsNeitherCrashNorHang) {
  // 65536 ampersands, each a possible start of a reference that never ends. The text has to come
  // back unchanged.
  const std::string big(64 * 1024, '&');
  EXPECT_EQ(ReplaceHtmlSpecialChars(big), big);
  const std::string many = [] {
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "&amp;&#65;";
    return text;
  }();
  // Each of the 4000 rounds shrinks to "&A", two bytes, which gives 8000.
  EXPECT_EQ(ReplaceHtmlSpecialChars(many).size(), 8000u);
}
