/*
 * Checks placeholder formatting, the shortening of class names and the streaming of QString. A
 * pattern that does not fit its arguments makes format throw a Boost.Format exception, while
 * format_safe returns a text with the pattern and the exception's details. Both are run with
 * narrow and wide patterns.
 */
#include "velmora/core/format.h"
#include "velmora/core/qstring_stream.h"

#include <QString>
#include <boost/system/error_code.hpp>
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace {

using velmora::aux::class_name;
using velmora::aux::format;
using velmora::aux::format_safe;

// The fallback text continues with the unchanged pattern and then "', error: ", so this prefix
// ends at the opening quote.
const std::string kFallback = "Can't apply format: pattern: '";

TEST(Format, FillsPlaceholdersOrFallsBack) {
  struct Case {
    const char* name;
    std::string result;
    std::string expected;      // exact text when the pattern applies
    const char* errorMention;  // otherwise: a fragment of the diagnostic text
  } cases[] = {
      {"one argument", format_safe("element:%1%", 7), "element:7", nullptr},
      {"reordered", format_safe("%2%-%1%", "a", std::string("b")), "b-a", nullptr},
      {"literal percent", format_safe("100%% of %1%", 3ull), "100% of 3", nullptr},
      {"error code", format_safe("code %1%", boost::system::error_code()), "code system:0", nullptr},
      {"too few", format_safe("element:%1% state:%2%", 7), "", "too_few_args"},
      {"too many", format_safe("element:%1%", 7, 8), "", "too_many_args"},
      {"lone percent at end", format_safe("element:%1% %", 7), "", "bad_format_string"},
  };
  // The results were computed while the table was being initialised, so an exception escaping
  // format_safe would end the test before the first row is traced.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.errorMention) {
      EXPECT_EQ(c.result, c.expected);
      continue;
    }
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    ASSERT_EQ(c.result.rfind(kFallback, 0), 0u) << c.result;
    EXPECT_NE(c.result.find("', error: "), std::string::npos);
    EXPECT_NE(c.result.find("Dynamic exception type: "), std::string::npos) << c.result;
    EXPECT_NE(c.result.find(c.errorMention), std::string::npos) << c.result;
  }
  // The pattern is copied unchanged, placeholders included.
  EXPECT_EQ(format_safe("element:%1% state:%2%", 7).rfind(kFallback + "element:%1% state:%2%', error: ", 0), 0u);
}

TEST(Format, FormatThrowsWhereFormatSafeDoesNot) {
  EXPECT_THROW(format("a %1% %2%", 1), boost::io::too_few_args);
  EXPECT_THROW(format("a %1%", 1, 2), boost::io::too_many_args);
  EXPECT_THROW(format("a %"), boost::io::bad_format_string);
  EXPECT_EQ(format(L"wide %1%", 5), L"wide 5");
  EXPECT_EQ(format_safe(L"wide %1% %2%", 5).rfind(L"Can't apply format: pattern: 'wide %1% %2%', error: ", 0), 0u);
}

TEST(Format, ClassName) {
  // Only a "::" ahead of the template arguments separates names: "Plain<velmora::X>" keeps
  // "Plain", and the arguments shrink to "...". A name ending in "::" leaves an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"velmora::sqlite::Connection", "Connection"},
      {"velmora::ExecutionQueue<std::shared_ptr<velmora::http::Request>, int>", "ExecutionQueue<...>"},
      {"velmora::Outer::Inner<int>", "Inner<...>"},
      {"velmora::", ""},
      {"Unqualified", "Unqualified"},
      {"Plain<velmora::X>", "Plain<...>"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(class_name(std::string(input)), expected) << input;
}

TEST(Format, QStringIntoNarrowStream) {
  std::ostringstream stream;
  // The literal is split before "e" because a hex escape takes in every hex digit that follows it.
  // The null QString must add nothing, and the width of 4 must pad "ab" to "..ab".
  stream << QString() << "|" << QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC") << "|" << std::setw(4)
         << std::setfill('.') << QString("ab");
  EXPECT_EQ(stream.str(), "|Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC|..ab");
}

}  // namespace
