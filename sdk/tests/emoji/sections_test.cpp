// The picker sections over the emoji table, and the splitting of UTF-8 text into emoji.
#include <gtest/gtest.h>

#include <stdexcept>

#include "emoji_test_support.h"

using namespace emoji_test;
using velmora::Emoji::GetAllEmoji;
using velmora::Emoji::GetSection;
using velmora::Emoji::GetSectionCount;
using velmora::Emoji::One;
using velmora::Emoji::Section;
using velmora::Emoji::splitEmoji;

namespace {

// Init() runs once, before the first test of the suite; without it the section lists would be
// empty and splitEmoji would throw.
class EmojiSections : public ::testing::Test {
protected:
    static void SetUpTestSuite() { velmora::Emoji::Init(); }
};

TEST_F(EmojiSections, CountsAndItemRanges) {
    // The numbers in a row depend on each other: the range length equals count plus five for each
    // item with variants. For section 0 that is 291 + 5 * 121 = 896.
    struct Row {
        int value;
        int count;
        int firstItem, lastItem;  // item numbers covered, 0 when none
        int withVariants;
    };
    // Each range starts right after the previous one ends. The values 7 and -1 lie outside the
    // sections and must give a zero count and an empty list.
    Row const rows[] = {
        {0, 291, 1, 896, 121},      {1, 159, 897, 1055, 0},    {2, 86, 1056, 1141, 0},
        {3, 80, 1142, 1346, 25},    {4, 119, 1347, 1465, 0},   {5, 173, 1466, 1643, 1},
        {6, 525, 1644, 2168, 0},    {7, 0, 0, 0, 0},           {-1, 0, 0, 0, 0},
    };
    int total = 0;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.value);
        auto const section = static_cast<Section>(row.value);
        EXPECT_EQ(GetSectionCount(section), row.count);
        std::vector<One const*> const items = GetSection(section);
        ASSERT_EQ(items.size(), static_cast<std::size_t>(row.count));
        total += row.count;
        if (items.empty()) continue;

        // The run lists every item of its range except the variants, in item order.
        int expected = row.firstItem;
        int withVariants = 0;
        for (One const* item : items) {
            EXPECT_EQ(itemNumber(item), expected);
            EXPECT_EQ(item->base, nullptr);
            // The five variants of an item follow it in the table but are left out of the section,
            // so after item n the next one listed is n + 6.
            if (item->hasVariants) {
                ++withVariants;
                expected += 5;
            }
            ++expected;
        }
        // By now expected is one past the range, including any variants skipped after the last
        // listed item.
        EXPECT_EQ(expected - 1, row.lastItem);
        EXPECT_EQ(withVariants, row.withVariants);
    }
    EXPECT_EQ(total, 1433);

    std::vector<One const*> all = GetAllEmoji();
    std::vector<One const*> joined;
    // The full list must be the sections joined in the order of their values; the vectors compare
    // pointers, so the very same items are required.
    for (int value = 0; value < 7; ++value) {
        auto const section = GetSection(static_cast<Section>(value));
        joined.insert(joined.end(), section.begin(), section.end());
    }
    EXPECT_EQ(all, joined);
}

TEST_F(EmojiSections, FirstAndLastItems) {
    auto const people = GetSection(Section::People);
    ASSERT_GE(people.size(), 3u);
    EXPECT_EQ(codePoints(people[0]->id), U"\U0001F600");
    EXPECT_EQ(codePoints(people[1]->id), U"\U0001F603");
    EXPECT_EQ(codePoints(people[2]->id), U"\U0001F604");
    EXPECT_EQ(codePoints(GetSection(Section::Nature).front()->id), U"\U0001F436");
    auto const symbols = GetSection(Section::Symbols);
    EXPECT_EQ(codePoints(symbols.front()->id), U"\u2764");
    // A flag is one item made of two regional indicator code points.
    EXPECT_EQ(codePoints(symbols.back()->id), U"\U0001F1FF\U0001F1FC");
}

TEST_F(EmojiSections, EachCallHandsOutItsOwnCopy) {
    auto first = GetSection(Section::Food);
    auto const second = GetSection(Section::Food);
    ASSERT_EQ(first, second);
    // Emptying or shortening a returned vector must not change what later calls return.
    first.clear();
    EXPECT_EQ(GetSection(Section::Food), second);

    auto all = GetAllEmoji();
    all.pop_back();
    EXPECT_EQ(GetAllEmoji().size(), 1433u);
}

// Results come in text order with repeats kept, and anything that is no emoji is skipped without
// ending the split.
TEST_F(EmojiSections, SplitEmoji) {
    std::string const grinning = "\xF0\x9F\x98\x80";
    struct Case {
        char const* what;
        std::string text;
        std::vector<std::u32string> expected;
    };
    // A joined sequence is taken whole, so the family of seven code points is one result. When the
    // sequence breaks off, as in the man and joiner before "x", the shorter emoji is returned. A
    // single regional indicator, like the one after "ok", gives nothing.
    Case const cases[] = {
        {"empty", "", {}},
        {"emoji between letters", "a" + grinning + "b", {U"\U0001F600"}},
        {"two equal emoji", grinning + grinning, {U"\U0001F600", U"\U0001F600"}},
        {"text symbol", utf8(U"\u00A9"), {U"\u00A9"}},
        {"family of four", utf8(U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"),
         {U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"}},
        {"unfinished sequence", utf8(U"\U0001F468\u200Dx"), {U"\U0001F468"}},
        {"VS16 is not handed back", utf8(U"\u263A\uFE0F"), {U"\u263A"}},
        {"keycap gets its VS16", utf8(U"1\u20E3"), {U"1\uFE0F\u20E3"}},
        {"variant in its stored form", utf8(U"\U0001F575\U0001F3FB\u200D\u2640\uFE0F"),
         {U"\U0001F575\U0001F3FB\uFE0F\u200D\u2640\uFE0F"}},
        {"digits and keycap bases alone", "0123456789#*", {}},
        {"emoticons are not looked for", ":-) <3", {}},
        {"stray continuation byte", grinning + "\x80" + utf8(U"\u2764"), {U"\U0001F600", U"\u2764"}},
        {"supplementary character that is no emoji", utf8(U"\U00020000\U0001F600"), {U"\U0001F600"}},
        {"mixed text", utf8(U"Hi \U0001F1FA\U0001F1F8! \U0001F44D\U0001F3FD ok\U0001F1FA"),
         {U"\U0001F1FA\U0001F1F8", U"\U0001F44D\U0001F3FD"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected;
        // The expectation is the stored form of each emoji, not the bytes of the input: U+263A
        // loses the VS16 it came with, while the keycap gains one it lacked.
        for (auto const& text : c.expected) expected.push_back(utf8(text));
        EXPECT_EQ(splitEmoji(c.text), expected);
    }
}

}  // namespace
