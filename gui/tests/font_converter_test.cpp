// The Unicode font converter: restyling tables, reading the style of a text back, support.
#include "gui/UnicodeFontConverter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Gui::UnicodeFontConverter;

namespace {

// Takes UCS-4 so that letters above U+FFFF can be given by number. Each such letter becomes a
// surrogate pair, two QChars, in the resulting string.
QString fromCodes(std::initializer_list<char32_t> codes) { return QString::fromUcs4(codes.begin(), qsizetype(codes.size())); }

}  // namespace

// Each case gets a fresh converter, sets its text, runs one restyling action and compares the
// whole text, so digits, commas and brackets must come through untouched.
TEST(UnicodeFontConverter, RestylesLettersAndLeavesEverythingElse) {
    struct Case {
        const char* what;
        QString before;
        void (*apply)(UnicodeFontConverter&);
        QString after;
    };
    // The expected letters come from runs of A to Z followed by a to z, but some script and italic
    // letters lie outside their run: script B is U+212C and italic h is U+210E. The case with two
    // letters starts as plain A and bold B. Making it italic must give italic A (0x1D434) and bold
    // italic B (0x1D469), so the weight is kept letter by letter instead of being levelled over
    // the text.
    const Case cases[] = {
        {"bold", QStringLiteral("Hello, World 1"), [](UnicodeFontConverter& c) { c.setWeight(UnicodeFontConverter::BoldWeight); },
         QStringLiteral("𝐇𝐞𝐥𝐥𝐨, 𝐖𝐨𝐫𝐥𝐝 1")},
        {"script uses the substitutes", QStringLiteral("Bell"), [](UnicodeFontConverter& c) { c.setStyle(UnicodeFontConverter::CursiveStyle); },
         QStringLiteral("ℬℯ𝓁𝓁")},
        {"back from script", QStringLiteral("ℬℯ𝓁𝓁"),
         [](UnicodeFontConverter& c) {
             // The text is already in script here, so this call must leave the letters as they
             // are. The next one has to recognise the substitutes ℬ and ℯ to find plain B and e
             // again.
             c.setStyle(UnicodeFontConverter::CursiveStyle);
             c.changeTextStyle(UnicodeFontConverter::NormalStyle);
         },
         QStringLiteral("Bell")},
        {"italic h is U+210E", QStringLiteral("h"), [](UnicodeFontConverter& c) { c.setStyle(UnicodeFontConverter::ItalicStyle); },
         fromCodes({0x210E})},
        {"brackets between the runs stay", QStringLiteral("[x]"), [](UnicodeFontConverter& c) { c.setWeight(UnicodeFontConverter::BoldWeight); },
         fromCodes({'[', 0x1D431, ']'})},
        {"each letter keeps its other attributes", fromCodes({'A', 0x1D401}),
         [](UnicodeFontConverter& c) { c.changeTextStyle(UnicodeFontConverter::ItalicStyle); }, fromCodes({0x1D434, 0x1D469})},
        {"sans-serif bold italic and back to serif", QStringLiteral("Zz"),
         [](UnicodeFontConverter& c) {
             // Three separate changes must add up, each keeping what the one before it set. Z is
             // letter 25 of its run and z is letter 26 + 25 = 51, so in the run that starts at
             // 0x1D63C they end as 0x1D655 and 0x1D66F.
             c.changeTextFontFamily(UnicodeFontConverter::SansSerif);
             c.changeTextWeight(UnicodeFontConverter::BoldWeight);
             c.changeTextStyle(UnicodeFontConverter::ItalicStyle);
         },
         fromCodes({0x1D63C + 25, 0x1D63C + 51})},
        {"sans-serif script is script", fromCodes({0x1D49C}),
         [](UnicodeFontConverter& c) { c.changeTextFontFamily(UnicodeFontConverter::SansSerif); }, fromCodes({0x1D49C})},
    };
    for (const Case& c : cases) {
        UnicodeFontConverter converter;
        converter.setText(c.before);
        c.apply(converter);
        EXPECT_EQ(converter.text(), c.after) << c.what << ": " << converter.text().toStdString();
    }
}

// Setting a text makes the converter take over the family, style and weight found in its letters.
// An attribute on which the letters differ reads as normal: plain A next to bold B gives normal
// weight. Spaces and punctuation have no say, so "𝑨 𝑩!" still reads as bold italic.
TEST(UnicodeFontConverter, ReadsTheStyleOfTheText) {
    struct Case {
        QString text;
        UnicodeFontConverter::FontFamily family;
        UnicodeFontConverter::Style style;
        UnicodeFontConverter::Weight weight;
    };
    const Case cases[] = {
        {QStringLiteral("𝐀𝐁"), UnicodeFontConverter::Serif, UnicodeFontConverter::NormalStyle, UnicodeFontConverter::BoldWeight},
        {QStringLiteral("A𝐁"), UnicodeFontConverter::Serif, UnicodeFontConverter::NormalStyle, UnicodeFontConverter::NormalWeight},
        // The scan stops once style and weight are mixed, before the plain c.
        {QStringLiteral("𝘈𝗕c"), UnicodeFontConverter::SansSerif, UnicodeFontConverter::NormalStyle, UnicodeFontConverter::NormalWeight},
        {QStringLiteral(" ℬℯ𝓁𝓁 "), UnicodeFontConverter::Serif, UnicodeFontConverter::CursiveStyle, UnicodeFontConverter::NormalWeight},
        {QStringLiteral("𝑨 𝑩!"), UnicodeFontConverter::Serif, UnicodeFontConverter::ItalicStyle, UnicodeFontConverter::BoldWeight},
    };
    for (const Case& c : cases) {
        UnicodeFontConverter converter;
        // Without this preset, the rows that expect normal weight would also pass if setText left
        // the weight alone.
        converter.setWeight(UnicodeFontConverter::BoldWeight);  // replaced by what the text says
        converter.setText(c.text);
        EXPECT_EQ(converter.fontFamily(), c.family) << c.text.toStdString();
        EXPECT_EQ(converter.style(), c.style) << c.text.toStdString();
        EXPECT_EQ(converter.weight(), c.weight) << c.text.toStdString();
    }
}

// The steps share one converter and build on each other, so their order matters. Only the text spy
// is cleared on the way; the other counts are totals since the start.
TEST(UnicodeFontConverter, SignalsAndSupport) {
    UnicodeFontConverter converter;
    QSignalSpy style(&converter, &UnicodeFontConverter::styleChanged);
    QSignalSpy text(&converter, &UnicodeFontConverter::textChanged);
    QSignalSpy font(&converter, &UnicodeFontConverter::textFontChanged);
    QSignalSpy supported(&converter, &UnicodeFontConverter::isSupportedChanged);

    converter.setStyle(UnicodeFontConverter::ItalicStyle);  // empty text: only the style signal
    EXPECT_EQ(style.count(), 1);
    EXPECT_EQ(text.count() + font.count(), 0);

    // A text without letters is unsupported, and the converter already said so while empty, hence
    // no signal. The italic set above is dropped for normal.
    converter.setText(QStringLiteral("123"));
    EXPECT_FALSE(converter.isSupported());
    EXPECT_EQ(supported.count(), 0);
    EXPECT_EQ(converter.style(), UnicodeFontConverter::NormalStyle);

    // One letter is enough to make the text supported, which flips the property and gives its
    // first signal.
    converter.setText(QStringLiteral("1a"));
    EXPECT_TRUE(converter.isSupported());
    EXPECT_EQ(supported.count(), 1);

    converter.setText(QStringLiteral("ℬ"));
    // Drops the signals from the setText calls, so that the zero below speaks for the family
    // change alone.
    text.clear();
    converter.setFontFamily(UnicodeFontConverter::SansSerif);  // script has no sans-serif form
    EXPECT_EQ(converter.text(), QStringLiteral("ℬ"));
    EXPECT_EQ(text.count(), 0);
    EXPECT_EQ(font.count(), 1);
}

// Checks the two static helpers: one finds the first code of the run a letter belongs to, the
// other the letter's place in it, 0 to 25 for capitals and 26 to 51 for small letters.
TEST(UnicodeFontConverter, LetterRunsAndSequenceNumbers) {
    struct Case {
        uint code;
        uint base;
        uint sequence;
    };
    // In ASCII six characters lie between Z and a, so z is 51 although its code is 57 above A, and
    // '[' in that gap belongs to no run. U+210E counts as italic h, 26 + 7 = 33. 0x1D66F is the
    // last letter of its run, and the next code already gives base 0.
    const Case cases[] = {{'A', 0x41, 0},       {'z', 0x41, 51},          {'[', 0, 0},         {0x1D400, 0x1D400, 0},
                          {0x212C, 0x1D49C, 1}, {0x210E, 0x1D434, 33},    {0x1D66F, 0x1D63C, 51}, {0x1D670, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(UnicodeFontConverter::unicodeLetterBase(c.code), c.base) << std::hex << c.code;
        // Base 0 means the code is in no run, so there is no place to ask for.
        if (c.base) {
            EXPECT_EQ(UnicodeFontConverter::unicodeToSequinceNumber(c.code, c.base), c.sequence) << std::hex << c.code;
        }
    }
}
