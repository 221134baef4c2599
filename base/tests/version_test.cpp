// Version comparison and shortening, URL checks, and the region of the pinned system locale
// (en_US).
#include "base/Region.h"
#include "base/Url.h"
#include "base/Version.h"

#include <gtest/gtest.h>

using Base::Version;

// Dots and hyphens both separate parts, and reading stops at the first part that is not a number:
// 1..2 keeps only the 1, and x1.2 gives all zeros. Missing parts are zero, and a fifth is ignored.
TEST(Version, Parsing) {
    const std::initializer_list<std::pair<const char*, std::array<int, 4>>> cases = {
        {"26.0.0.0300", {26, 0, 0, 300}}, {"1.2", {1, 2, 0, 0}}, {"1-2-3", {1, 2, 3, 0}},
        {"1.2.3-beta", {1, 2, 3, 0}},     {"x1.2", {0, 0, 0, 0}}, {"", {0, 0, 0, 0}},
        {" 4.5", {4, 5, 0, 0}},           {"1..2", {1, 0, 0, 0}}, {"1.2.3.4.5", {1, 2, 3, 4}},
    };
    for (const auto& [text, parts] : cases) EXPECT_EQ(Version::parse(QString::fromLatin1(text)), parts) << text;
}

TEST(Version, ComparisonAndShortForm) {
    // Parts compare as numbers, not as text, so 1.9 is below 1.10. Missing parts count as zero,
    // which makes 1.2.3 equal to 1.2.3.0.
    const std::initializer_list<std::tuple<const char*, const char*, bool>> less = {
        {"1.2.3", "1.2.3.0", false}, {"1.2", "1.2", false}, {"1.9", "1.10", true}, {"2", "10", true},
        {"10", "2", false},          {"26.0.0.0299", "26.0.0.0300", true}, {"", "0.0.0.1", true},
    };
    for (const auto& [a, b, expected] : less) {
        EXPECT_EQ(Version::isLess(QString::fromLatin1(a), QString::fromLatin1(b)), expected) << a << " < " << b;
    }
    // The fourth part is always dropped and the third only when zero, but two parts remain at
    // least: 3 becomes 3.0.
    for (const auto& [text, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"26.0.0.0300", "26.0"}, {"1.2.3.4", "1.2.3"}, {"1.2.0.7", "1.2"}, {"3", "3.0"}}) {
        EXPECT_EQ(Version::minimize(QString::fromLatin1(text)), expected) << text;
    }
}

TEST(Url, Validity) {
    // A scheme is required, and blanks, tabs and unescaped non-ASCII letters are refused.
    const std::initializer_list<std::pair<QString, bool>> cases = {
        {QStringLiteral("https://example.com/path?q=1#top"), true},
        {QStringLiteral("mailto:someone@example.com"), true},
        {QStringLiteral("relative/path"), false},
        {QStringLiteral("https://exa\tmple.com"), false},
        {QStringLiteral("https://ex\u00e4mple.com"), false},
        {QStringLiteral("https://example.com/a b"), false},
        {QStringLiteral(""), false},
    };
    for (const auto& [url, valid] : cases) EXPECT_EQ(Base::Url::isValid(url), valid) << url.toStdString();
}

TEST(Region, FromTheSystemLocale) {
    // These values need an en_US system locale, while the Transform tests need de_DE, so the two
    // cannot share one environment.
    EXPECT_EQ(Base::Region::countryCode(), "US");
    EXPECT_EQ(Base::Region::languageCode(), "en-US");
    EXPECT_EQ(Base::Region::country(false), QLocale::UnitedStates);
    EXPECT_EQ(Base::Region::country(true), QLocale::UnitedStates);
}
