// Display texts under a pinned locale and time zone: the process runs with the system locale
// de_DE (metric, 24-hour clock) in Europe/Berlin; tests set the default locale they format with.
#include "base/Transform.h"

#include "velmora/emoji/emoji.h"

#include <QImage>
#include <QKeySequence>

#include <gtest/gtest.h>

using Base::Transform;

namespace {

// The default locale is shared by the whole process, so each test starts from en_US and TearDown()
// puts the system's back. Tests may therefore switch to German or French halfway without changing
// what the next one sees.
class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// The value is a long long because speeds such as 5000000000000 do not fit an int; tests of int
// functions cast it down.
struct Text {
    long long value;
    const char* expected;
};

}  // namespace

TEST_F(TransformTest, Counts) {
    // Decimals are cut, not rounded: 1050 gives 1k and 99999 gives 99.9k. From 100000 on the
    // thousands lose their decimal, so 999999 reads 999k and never reaches 1m early.
    for (const Text& c : std::initializer_list<Text>{{999, "999"}, {-5, "-5"}, {1000, "1k"}, {1050, "1k"}, {1100, "1.1k"},
                                                    {12000, "12k"}, {99999, "99.9k"}, {100000, "100k"}, {999999, "999k"},
                                                    {1000000, "1m"}, {1250000, "1.2m"}, {20000000, "20m"}}) {
        EXPECT_EQ(Transform::countToString(int(c.value)), c.expected) << c.value;
    }
    struct Ordered {
        int value;
        int order;
        const char* expected;
    };
    // The order can force a unit on a value too small for it: 1500 at order 6 is cut to 0m, and 0
    // at order 5 is still 0k. Order 4 holds 12345678 in thousands, as 12345.6k, where order 5 lets
    // it go on to 12.3m. Order 9 leaves 5000 without a unit.
    for (const Ordered& c : std::initializer_list<Ordered>{{1500, 6, "0m"}, {50, 3, "50"}, {5000, 9, "5000"},
                                                          {1500, 1, "1.5k"}, {1500, 3, "1.5k"}, {123456, 8, "0m"},
                                                          {123456, 3, "123k"}, {12345678, 5, "12.3m"}, {12345678, 4, "12345.6k"}, {0, 5, "0k"}}) {
        EXPECT_EQ(Transform::countToString(c.value, c.order), c.expected) << c.value << " " << c.order;
    }
}

TEST_F(TransformTest, DecimalsAndSizes) {
    // A fraction is dropped only when all of it is zero: 2.0 becomes 2, but 2.5 at two decimals
    // keeps its last zero as 2.50. Unlike the counts, decimals are rounded, so 1234.56 becomes
    // 1,234.6.
    EXPECT_EQ(Transform::doubleToString(2.0, 1), "2");
    EXPECT_EQ(Transform::doubleToString(2.5, 1), "2.5");
    EXPECT_EQ(Transform::doubleToString(2.5, 2), "2.50");
    EXPECT_EQ(Transform::doubleToString(2.0, 1, false), "2.0");
    EXPECT_EQ(Transform::doubleToString(1234.56, 1), "1,234.6");

    // Each row holds the size, the format, whether a zero decimal is removed, and the text. Units
    // step by 1000, not 1024. Kilobytes are rounded to whole numbers, which is why 999999 reads
    // 1,000 kB and not 1 MB. A format letter, in either case, stops the climb at its unit: K keeps
    // 5000000 in kB. It does not raise a small size, so 1500 with M stays in kB.
    const std::initializer_list<std::tuple<qulonglong, const char*, bool, const char*>> sizes = {
        {0, "", true, "0 b"},
        {999, "", true, "999 b"},
        {1000, "", true, "1 kB"},
        {999999, "", true, "1,000 kB"},  // kilobytes carry no decimals
        {1000000, "", true, "1 MB"},
        {1000000, "", false, "1.0 MB"},
        {1500000, "", true, "1.5 MB"},
        {1234567890, "", true, "1.2 GB"},
        {2000000000000ULL, "", true, "2 TB"},
        {5000000, "K", true, "5,000 kB"},
        {5000000, "k", true, "5,000 kB"},
        {5000000000ULL, "m", true, "5,000 MB"},
        {1500, "M", true, "2 kB"},  // the kilobyte row comes first
    };
    for (const auto& [size, format, removeZero, expected] : sizes) {
        EXPECT_EQ(Transform::storageSizeToString(size, QString::fromLatin1(format), removeZero), expected) << size;
    }
    // Separators follow the default locale at the time of the call: the decimal point becomes a
    // comma and the grouping comma a point, while the unit names stay.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Transform::storageSizeToString(1500000), "1,5 MB");
    EXPECT_EQ(Transform::storageSizeToString(5000000, QStringLiteral("K")), "5.000 kB");
}

TEST_F(TransformTest, SpeedsDistancesAndPrices) {
    // A negative speed gives an empty text, whereas zero is a real speed and is shown.
    for (const Text& c : std::initializer_list<Text>{{-1, ""}, {0, "0 bps"}, {999, "999 bps"}, {2000, "2 Kbps"},
                                                    {3000000, "3 Mbps"}, {4000000000LL, "4 Gbps"},
                                                    {5000000000000LL, "5 Tbps"}}) {
        EXPECT_EQ(Transform::speedToString(c.value), c.expected) << c.value;
    }
    // The system locale is metric.
    for (const Text& c : std::initializer_list<Text>{{1000, "1000 m"}, {1050, "1 km"}, {1100, "1.1 km"}, {25500, "25.5 km"}}) {
        // Exactly 1000 is still written in metres; the kilometre form starts above it, and 1050
        // shows no decimal.
        EXPECT_EQ(Transform::distanceToString(int(c.value)), c.expected) << c.value;
    }
    EXPECT_EQ(Transform::priceToString(0), "");
    EXPECT_EQ(Transform::priceToString(-3), "");
    EXPECT_EQ(Transform::priceToString(3), "3");
    EXPECT_EQ(Transform::priceToString(2.5), "2.50");  // 0.1 is not exact in binary
    EXPECT_EQ(Transform::priceToString(9.99), "9.99");
}

TEST_F(TransformTest, Durations) {
    const qlonglong s = 1000, m = 60 * s, h = 60 * m, d = 24 * h;
    // Coarse forms round up only past the half: 90 minutes is 1 hour but 91 is 2, and 5:30 is 5
    // minutes but 5:31 is 6. Yet 59:59 stays at 59 minutes rather than becoming 60. Long-form
    // seconds go to tens, 13 to 20 and 12 to 10, with 55 held at 50. In clock forms HH leaves out
    // an empty hour where hh writes 00; a day or more, or a negative time, gives no text.
    const std::initializer_list<std::tuple<qlonglong, const char*, const char*>> cases = {
        {d + h + m + s, "remain", "1 day(s)"},
        {3 * d, "remain-short", "3 d"},
        {2 * d, "left", "2 day(s) ago"},
        {90 * m, "left", "1 hour(s) ago"},
        {91 * m, "remain-short", "2 h"},
        {59 * m + 59 * s, "remain", "59 minute(s)"},
        {5 * m + 31 * s, "remain", "6 minute(s)"},
        {5 * m + 30 * s, "remain", "5 minute(s)"},
        {13 * s, "remain", "20 second(s)"},
        {12 * s, "remain", "10 second(s)"},
        {55 * s, "remain", "50 second(s)"},
        {9 * s, "remain-short", "9 s"},
        {3723004, "hh:mm:ss.zzz", "01:02:03.004"},
        {2 * m + 5 * s, "HH:mm:ss", "02:05"},
        {2 * m + 5 * s, "hh:mm:ss", "00:02:05"},
        {25 * h, "hh:mm", ""},
        {-5 * s, "hh:mm:ss", ""},
    };
    for (const auto& [time, format, expected] : cases) {
        EXPECT_EQ(Transform::timeToString(time, QString::fromLatin1(format)), expected) << time << " " << format;
    }
    EXPECT_EQ(Transform::timeToString(3723004), "01:02:03.004");
    // Minutes are not carried into hours: 3725 seconds are 62 times 60 plus 5. Below one minute
    // the minutes take a single digit.
    for (const Text& c : std::initializer_list<Text>{{5, "0:05"}, {65, "01:05"}, {600, "10:00"}, {3725, "62:05"}}) {
        EXPECT_EQ(Transform::countdownToString(int(c.value)), c.expected) << c.value;
    }
}

TEST_F(TransformTest, DatesInAPinnedZone) {
    // Both times are local, so the offsets hold only in the Berlin zone: one hour in winter, two
    // with daylight saving time.
    const QDateTime winter(QDate(2024, 1, 15), QTime(14, 5));
    const QDateTime summer(QDate(2024, 7, 15), QTime(14, 5));
    EXPECT_EQ(Transform::timezoneOffsetMs(winter), 3600000);
    EXPECT_EQ(Transform::timezoneOffsetMs(summer), 7200000);
    EXPECT_FALSE(Transform::usingAmPmFormat());  // de_DE
    // The clock style comes from the system locale, not from the en_US default set by SetUp(),
    // which would give an AM/PM time.
    EXPECT_EQ(Transform::timeToString(winter), "14:05");
    EXPECT_EQ(Transform::today(), QDateTime(QDate::currentDate(), QTime(0, 0)));

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Month and weekday names get a capital first letter, although French writes them in lower
    // case.
    EXPECT_EQ(Transform::dateTimeToString(summer, QStringLiteral("d MMM")), "15 Jui");
    EXPECT_EQ(Transform::dateTimeToString(summer, QStringLiteral("dddd d MMMM")), "Lundi 15 Juillet");
    EXPECT_EQ(Transform::standaloneMonthName(1), "Janvier");
    EXPECT_EQ(Transform::standaloneMonthName(13), "");

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Transform::parseDateTime(QStringLiteral("05.03.2024 14:30")), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    // A two-digit year lands in the 1900s, so 24 is read as 1924.
    EXPECT_EQ(Transform::parseDateTime(QStringLiteral("05.03.24 14:30"), QStringLiteral("dd.MM.yy hh:mm")).date(),
              QDate(1924, 3, 5));
    EXPECT_FALSE(Transform::parseDateTime(QStringLiteral("not a date")).isValid());
    EXPECT_EQ(Transform::parseTime(QStringLiteral("09:45"), QStringLiteral("hh:mm"), winter),
              QDateTime(QDate(2024, 1, 15), QTime(9, 45)));
    // A time that cannot be read falls back to midnight instead of an invalid result.
    EXPECT_EQ(Transform::parseTime(QStringLiteral("xx"), QStringLiteral("hh:mm"), winter).time(), QTime(0, 0));
    // Fractions of a second are cut: 1999999 microseconds give second 1, not 2.
    EXPECT_EQ(Transform::timePointToDateTime(std::chrono::system_clock::time_point(std::chrono::microseconds(1999999))),
              QDateTime::fromSecsSinceEpoch(1));
}

TEST_F(TransformTest, NumbersTextsAndPixmaps) {
    EXPECT_EQ(Transform::numberToStringZeroPad(5, 3), "005");
    // Zeros go in front of the whole text, sign included, so -5 at width 3 is 0-5. The width is a
    // minimum; longer numbers are not cut.
    EXPECT_EQ(Transform::numberToStringZeroPad(-5, 3), "0-5");
    EXPECT_EQ(Transform::numberToStringZeroPad(1234, 2), "1234");
    // Zero counts as one digit and a minus sign as none; the last row is the largest int.
    for (const auto& [number, digits] : std::initializer_list<std::pair<int, int>>{{0, 1}, {9, 1}, {10, 2}, {-123, 3}, {2147483647, 10}}) {
        EXPECT_EQ(Transform::countDigits(number), digits) << number;
    }
    // The emoji takes two UTF-16 code units but counts as one symbol, so four units give 3.
    EXPECT_EQ(Transform::countUnicodeSymbols(QStringLiteral("a\u00e9\U0001F600")), 3u);
    EXPECT_FALSE(Transform::containsEmoji(QStringLiteral("\U0001F600")));  // the emoji table is never filled here

    EXPECT_EQ(Transform::keySequenceToString(QStringLiteral("ctrl+shift+a")), "Ctrl+Shift+A");
    EXPECT_EQ(Transform::keySequenceToString(int(QKeySequence::UnknownKey)), "");

    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(200, 10, 20));
    const QString text = Transform::pixmapToBase64(QPixmap::fromImage(image));
    ASSERT_FALSE(text.isEmpty());
    const QPixmap back = Transform::base64ToPixmap(text);
    ASSERT_EQ(back.size(), QSize(3, 2));
    // The far corner is compared exactly, so the encoding has to be lossless.
    EXPECT_EQ(back.toImage().pixelColor(2, 1), QColor(200, 10, 20));
    EXPECT_EQ(Transform::pixmapToBase64(QPixmap()), "");
    EXPECT_TRUE(Transform::base64ToPixmap(QString()).isNull());
    EXPECT_TRUE(Transform::base64ToPixmap(QStringLiteral("!!!!")).isNull());
}

// Last: filling the emoji table cannot be undone.
TEST_F(TransformTest, EmojiOnceTheTableIsFilled) {
    // The same text is tested on both sides of Init(). NumbersTextsAndPixmaps expects an empty
    // table, so it has to run before this test.
    EXPECT_FALSE(Transform::containsEmoji(QStringLiteral("a\U0001F600")));
    velmora::Emoji::Init();
    EXPECT_TRUE(Transform::containsEmoji(QStringLiteral("a\U0001F600")));
    EXPECT_FALSE(Transform::containsEmoji(QStringLiteral("plain")));
}
