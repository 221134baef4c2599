// The emoji table as built from the data file, and the generated longest-match lookup and the
// emoticons over it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "emoji_test_support.h"

using namespace emoji_test;
using velmora::Emoji::ByIndex;
using velmora::Emoji::One;

namespace {

// Items carry numbers from 1 to kItems in these tests, while ByIndex counts from 0. Item n is
// therefore ByIndex(n - 1), and ByIndex(kItems) is the first index past the end.
constexpr int kItems = 2168;

class EmojiTable : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, and the tests below then read
    // the same built table.
    static void SetUpTestSuite() { velmora::Emoji::Init(); }

    // Takes an item number, not an index, and dereferences the entry at once, so the number has to
    // lie in 1..kItems.
    static std::u32string sequence(int number) { return codePoints(ByIndex(number - 1)->id); }

    // Works on its by-value copy, so the caller's text keeps its U+FE0F. The keycap 0, U+FE0F,
    // U+20E3 comes back as the two code points 0, U+20E3.
    static std::u32string withoutVs16(std::u32string text) {
        std::erase(text, U'\uFE0F');
        return text;
    }
};

bool isRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }
bool isTone(char32_t cp) { return cp >= 0x1F3FB && cp <= 0x1F3FF; }

// Expects regional indicators only, since the offset from U+1F1E6 is added to 'A' unchecked.
// U+1F1FF U+1F1FC has offsets 25 and 22 and gives "ZW".
std::string regionCode(std::u32string const& flag) {
    std::string code;
    for (char32_t cp : flag) code.push_back(static_cast<char>('A' + (cp - 0x1F1E6)));
    return code;
}

TEST_F(EmojiTable, TellingRows) {
    // Both item and baseIndex are item numbers counted from 1, and a baseIndex of 0 means the item
    // has no base. column and row count from 0.
    struct Row {
        int item;
        std::u32string sequence;
        int column, row;
        bool marked, hasVariants;
        int baseIndex;
    };
    // Items 40 and 41 show the wrap from column 39 of row 0 to column 0 of row 1. Items 320 and
    // 336 are the first and the fifth tone of their bases 319 and 331.
    Row const rows[] = {
        {1, U"\U0001F600", 0, 0, false, false, 0},
        {9, U"\u263A", 8, 0, true, false, 0},
        {40, U"\U0001F616", 39, 0, false, false, 0},
        {41, U"\U0001F62B", 0, 1, false, false, 0},
        {319, U"\U0001F468", 38, 7, false, true, 0},
        {320, U"\U0001F468\U0001F3FB", 39, 7, false, false, 319},
        {331, U"\U0001F471\u200D\u2640\uFE0F", 10, 8, false, true, 0},
        {336, U"\U0001F471\U0001F3FF\u200D\u2640\uFE0F", 15, 8, false, false, 331},
        {409, U"\U0001F575\uFE0F\u200D\u2640\uFE0F", 8, 10, false, true, 0},
        {410, U"\U0001F575\U0001F3FB\uFE0F\u200D\u2640\uFE0F", 9, 10, false, false, 409},
        {848, U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 7, 21, false, false, 0},
        {1644, U"\u2764", 3, 41, true, false, 0},
        {1783, U"0\uFE0F\u20E3", 22, 44, false, false, 0},
        {1792, U"9\uFE0F\u20E3", 31, 44, false, false, 0},
        {1795, U"#\uFE0F\u20E3", 34, 44, false, false, 0},
        {1796, U"*\uFE0F\u20E3", 35, 44, false, false, 0},
        {1881, U"\U0001F441\u200D\U0001F5E8", 0, 47, false, false, 0},
        {1920, U"\U0001F3F3\uFE0F\u200D\U0001F308", 39, 47, false, false, 0},
        {2033, U"\U0001F38C", 32, 50, false, false, 0},
        {2168, U"\U0001F1FF\U0001F1FC", 7, 54, false, false, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.item);
        One const* item = ByIndex(row.item - 1);
        // Stops the test here on a null entry, because the checks below dereference it.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(codePoints(item->id), row.sequence);
        // The id is measured in UTF-16 units, not code points: item 336 has five code points but 2
        // + 2 + 1 + 1 + 1 = 7 units.
        EXPECT_EQ(item->id.size(), static_cast<qsizetype>(utf16(row.sequence).size()));
        EXPECT_EQ(item->column, row.column);
        EXPECT_EQ(item->row, row.row);
        EXPECT_EQ(item->marked, row.marked);
        EXPECT_EQ(item->hasVariants, row.hasVariants);
        // Compares addresses, so base has to point at the table's own entry; an equal copy
        // elsewhere would fail.
        EXPECT_EQ(item->base, row.baseIndex == 0 ? nullptr : ByIndex(row.baseIndex - 1));
    }

    // Ten neighbours in a row pin the order of the items, which the scattered rows above cannot do
    // alone.
    std::u32string const first[] = {U"\U0001F600", U"\U0001F603", U"\U0001F604", U"\U0001F601", U"\U0001F606",
                                    U"\U0001F605", U"\U0001F602", U"\U0001F923", U"\u263A",     U"\U0001F60A"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sequence(i + 1), first[i]) << "item " << i + 1;
}

// Sorts each item into one kind by its code points and compares the totals. The six kinds add up
// to the whole table: 163 + 909 + 12 + 247 + 390 + 447 = 2168.
TEST_F(EmojiTable, CountsOfEveryKind) {
    // With the last item present and the next index null, the table has exactly the size that the
    // loop walks without null checks.
    ASSERT_NE(ByIndex(kItems - 1), nullptr);
    EXPECT_EQ(ByIndex(kItems), nullptr);

    std::map<std::string, int> counts;
    int units = 0;
    std::vector<std::string> flags;
    for (int n = 1; n <= kItems; ++n) {
        One const* item = ByIndex(n - 1);
        std::u32string const text = codePoints(item->id);
        // Kinds are told apart without U+FE0F, because it sits inside some sequences: a stored
        // keycap has three code points, but its key has two.
        std::u32string const key = withoutVs16(text);
        units += static_cast<int>(item->id.size());
        // The grid is 40 cells wide and filled row by row, so the cell follows from the number
        // alone: item 848 is index 847, column 7 of row 21.
        EXPECT_EQ(item->column, (n - 1) % 40) << n;
        EXPECT_EQ(item->row, (n - 1) / 40) << n;
        EXPECT_GE(item->id.size(), 1) << n;
        EXPECT_LE(item->id.size(), 11) << n;
        // Eleven units is the upper limit checked above. Item 848 reaches it with four people of
        // two units each and three joiners.
        if (item->id.size() == 11) ++counts["11 units"];
        if (item->marked) {
            ++counts["marked"];
            EXPECT_EQ(key.size(), 1u) << "marked item " << n << " is not a single code point";
        }
        if (item->hasVariants) ++counts["bases"];
        if (item->base != nullptr) ++counts["variants"];

        if (key.size() == 1) {
            ++counts[key[0] < 0x10000 ? "single BMP" : "single SMP"];
            // An item of one code point is stored bare, even when it is marked: item 9 is U+263A
            // with nothing after it.
            EXPECT_EQ(text, key) << "U+FE0F after the single code point of item " << n;
        } else if (key.size() == 2 && key[1] == 0x20E3) {
            ++counts["keycaps"];
        } else if (key.size() == 2 && isRegionalIndicator(key[0]) && isRegionalIndicator(key[1])) {
            ++counts["flags"];
            flags.push_back(regionCode(key));
            // Items 1921 to 2168 are 248 places for 247 flags. The one left over is item 2033,
            // U+1F38C, a single code point.
            EXPECT_GE(n, 1921);
        } else if (key.find(U'\u200D') != std::u32string::npos) {
            ++counts["zwj"];
            // Toned joiner sequences are counted apart so that the variants add up: 390 modifier
            // items + 345 of these = 735, which is also 147 bases times five tones.
            if (item->base != nullptr) ++counts["zwj toned"];
        } else if (key.size() == 2 && isTone(key[1])) {
            ++counts["modifier"];
        } else {
            ADD_FAILURE() << "item " << n << " is of no known kind";
        }
    }
    std::map<std::string, int> const expected = {
        {"single BMP", 163}, {"single SMP", 909}, {"keycaps", 12},     {"flags", 247},  {"modifier", 390},
        {"zwj", 447},        {"zwj toned", 345},  {"bases", 147},      {"variants", 735}, {"marked", 131},
        {"11 units", 11},
    };
    // Comparing whole maps also catches a counter that should not exist or one that was never
    // raised, since a key appears only with its first increment.
    EXPECT_EQ(counts, expected);
    // The sum of lengths notices a lost or added U+FE0F within a sequence, which the kinds above
    // ignore.
    EXPECT_EQ(units, 7584);
    // The last index, 2167, is 54 * 40 + 7, so the final row holds eight items and starts at index
    // 2160, which is kItems - 8.
    EXPECT_EQ(ByIndex(kItems - 1)->row, 54);
    EXPECT_EQ(ByIndex(kItems - 8)->column, 0);

    // Has to be an ASSERT, as the iterator arithmetic below needs at least four flags.
    ASSERT_EQ(flags.size(), 247u);
    // The flags are not sorted by region code: AX stands before AL. The expected lists follow the
    // table's own order.
    EXPECT_EQ(std::vector<std::string>(flags.begin(), flags.begin() + 4),
              (std::vector<std::string>{"AF", "AX", "AL", "DZ"}));
    EXPECT_EQ(std::vector<std::string>(flags.end() - 3, flags.end()), (std::vector<std::string>{"YE", "ZM", "ZW"}));
}

// The repertoire's absences: signs and gestures that exist only inside sequences here.
TEST_F(EmojiTable, CodePointsOnlyInsideSequences) {
    // If a digit or # were an item by itself, the lookup would match it in ordinary text.
    std::set<char32_t> const neverAlone = {0x23CF,  0x2640,  0x2642,  0x2695,  0x1F926, 0x1F937, 0x1F938,
                                           0x1F939, 0x1F93C, 0x1F93D, 0x1F93E, 0x1F3FB, 0x1F3FC, 0x1F3FD,
                                           0x1F3FE, 0x1F3FF, U'#',    U'*',    U'0',    U'9',    0x1F1FA};
    for (int n = 1; n <= kItems; ++n) {
        std::u32string const key = withoutVs16(sequence(n));
        if (key.size() == 1) {
            EXPECT_EQ(neverAlone.count(key[0]), 0u) << "item " << n;
        }
    }
}

// Checks the layout that links a base to its tones: the five items right after it, from U+1F3FB to
// U+1F3FF, each pointing back to it.
TEST_F(EmojiTable, VariantsFollowTheirBaseWithTheFiveTones) {
    for (int n = 1; n <= kItems; ++n) {
        One const* item = ByIndex(n - 1);
        if (!item->hasVariants) continue;
        std::u32string const base = sequence(n);
        for (int tone = 0; tone < 5; ++tone) {
            // n is already one more than the base's index, so n + tone is the index of the
            // variant: for item 319, tone 0 reads index 319, which is item 320.
            One const* variant = ByIndex(n + tone);
            ASSERT_NE(variant, nullptr);
            std::u32string expected = base;
            // The tone goes straight after the first code point, ahead of any U+FE0F or joiner.
            // Item 409, U+1F575 U+FE0F and so on, becomes item 410, U+1F575 U+1F3FB U+FE0F and so
            // on.
            expected.insert(1, 1, static_cast<char32_t>(0x1F3FB + tone));
            EXPECT_EQ(codePoints(variant->id), expected) << "item " << n + tone + 1;
            EXPECT_EQ(variant->base, item);
            EXPECT_FALSE(variant->hasVariants);
        }
        // Steps over the variants just checked; with the loop's own ++n, base 319 is followed by
        // item 325.
        n += 5;
    }
}

TEST_F(EmojiTable, MarkedItemsAreExactlyTheListedSymbols) {
    std::set<char32_t> expected = {
        0x263A,  0x2639, 0x2620, 0x270A, 0x270C, 0x261D,  0x270B, 0x270D, 0x1F575, 0x2602, 0x2618,  0x2B50,
        0x26A1,  0x2604, 0x2600, 0x26C5, 0x2601, 0x2603,  0x26C4, 0x2744, 0x2614,  0x2615, 0x26BD,  0x26BE,
        0x26F3,  0x1F3CB, 0x26F9, 0x1F3CC, 0x2708, 0x26F5, 0x2693, 0x26FD, 0x26F2,  0x26FA, 0x26EA,  0x231A,
        0x2328,  0x260E, 0x231B, 0x2696, 0x2699, 0x2694,  0x26B0, 0x26B1, 0x2697,  0x2709, 0x2702,  0x2712,
        0x270F,  0x2764, 0x2763, 0x262E, 0x271D, 0x262A,  0x2638, 0x2721, 0x262F,  0x2626, 0x269B,  0x2622,
        0x2623,  0x1F21A, 0x2734, 0x3299, 0x3297, 0x1F170, 0x1F171, 0x1F17E, 0x2B55, 0x26D4, 0x2668,  0x2757,
        0x203C,  0x2049, 0x303D, 0x26A0, 0x269C, 0x267B,  0x1F22F, 0x2747, 0x2733,  0x24C2, 0x267F,  0x1F17F,
        0x2139,  0x25B6, 0x25C0, 0x27A1, 0x2B05, 0x2B06,  0x2B07, 0x2197, 0x2198,  0x2199, 0x2196,  0x2195,
        0x2194,  0x21AA, 0x21A9, 0x2934, 0x2935, 0x2716,  0x2714, 0x2611, 0x26AA,  0x26AB, 0x25AA,  0x25AB,
        0x25FE,  0x25FD, 0x25FC, 0x25FB, 0x2B1B, 0x2B1C,  0x2660, 0x2663, 0x2665,  0x2666, 0x1F004,
    };
    // The end is included, so this adds twelve signs to the 119 listed above.
    for (char32_t sign = 0x2648; sign <= 0x2653; ++sign) expected.insert(sign);
    // A set drops duplicates silently, so a code point typed twice in the list would show up here
    // as a smaller size.
    ASSERT_EQ(expected.size(), 131u);
    std::set<char32_t> marked;
    for (int n = 1; n <= kItems; ++n)
        if (ByIndex(n - 1)->marked) marked.insert(sequence(n)[0]);
    EXPECT_EQ(marked, expected);
}

// Looks up each item in three spellings: as stored, with a letter behind it, and with U+FE0F after
// each unit.
TEST_F(EmojiTable, EveryItemIsFoundAsStoredAndWithVs16AfterEveryUnit) {
    for (int n = 1; n <= kItems; ++n) {
        SCOPED_TRACE(n);
        std::u16string const stored = ByIndex(n - 1)->id.toStdU16String();
        // Reset before each lookup, so that a length left from the one before cannot pass for a
        // new result.
        int length = -1;
        EXPECT_EQ(itemNumber(find(stored, &length)), n);
        EXPECT_EQ(length, static_cast<int>(stored.size()));

        length = -1;
        // The letter must neither spoil the match nor be counted in its length.
        EXPECT_EQ(itemNumber(find(stored + u"a", &length)), n);
        EXPECT_EQ(length, static_cast<int>(stored.size()));

        std::u16string padded;
        // Stored U+FE0F units are dropped first, so that no unit is followed by two. The padding
        // even splits surrogate pairs: U+1F600 becomes D83D FE0F DE00 FE0F, and all four units
        // count as matched.
        for (char16_t unit : stored)
            if (unit != 0xFE0F) padded += std::u16string{unit, 0xFE0F};
        length = -1;
        EXPECT_EQ(itemNumber(find(padded, &length)), n);
        EXPECT_EQ(length, static_cast<int>(padded.size()));
    }
}

TEST_F(EmojiTable, LongestMatchAbsorbingVs16) {
    // item is the stored spelling, which may differ from the input. length counts the input's
    // UTF-16 units, including absorbed U+FE0F.
    struct Case {
        char const* what;
        std::u16string input;
        std::u32string item;  // empty: no match
        int length;
    };
    // Lengths follow the input: the keycap without VS16 matches 2 units although its item stores
    // 3. The cut family gives 2 + 1 + 2 + 1 + 2 = 8, leaving the last joiner outside the match.
    Case const cases[] = {
        {"empty", utf16(U""), U"", 0},
        {"text symbol alone", utf16(U"\u263A"), U"\u263A", 1},
        {"text symbol with VS16", utf16(U"\u263A\uFE0F"), U"\u263A", 2},
        {"only one VS16 absorbed", utf16(U"\u263A\uFE0F\uFE0F"), U"\u263A", 2},
        {"VS15 never absorbed", utf16(U"\u263A\uFE0E"), U"\u263A", 1},
        {"copyright alone", utf16(U"\u00A9"), U"\u00A9", 1},
        {"VS16 inside a surrogate pair", u"\xD83D\xFE0F\xDE00", U"\U0001F600", 3},
        {"keycap without VS16", utf16(U"#\u20E3"), U"#\uFE0F\u20E3", 2},
        {"keycap base alone", utf16(U"#"), U"", 0},
        {"keycap base with VS16", utf16(U"#\uFE0F"), U"", 0},
        {"flag", utf16(U"\U0001F1FA\U0001F1F8"), U"\U0001F1FA\U0001F1F8", 4},
        {"single regional indicator", utf16(U"\U0001F1FA"), U"", 0},
        {"indicators forming no flag", utf16(U"\U0001F1FA\U0001F1FA"), U"", 0},
        {"unfinished sequence at the end", utf16(U"\U0001F468\u200D"), U"\U0001F468", 2},
        {"unfinished sequence before text", utf16(U"\U0001F468\u200Dx"), U"\U0001F468", 2},
        {"family cut after the third person", utf16(U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D"),
         U"\U0001F468\u200D\U0001F469\u200D\U0001F467", 8},
        {"variant written without VS16 after the tone", utf16(U"\U0001F575\U0001F3FB\u200D\u2640\uFE0F"),
         U"\U0001F575\U0001F3FB\uFE0F\u200D\u2640\uFE0F", 7},
        {"second VS16 ends the match", utf16(U"\U0001F468\uFE0F\uFE0F\u200D\U0001F469"), U"\U0001F468", 3},
        {"VS16 first", utf16(U"\uFE0F\U0001F600"), U"", 0},
        {"joiner first", utf16(U"\u200D\U0001F600"), U"", 0},
        {"tone alone", utf16(U"\U0001F3FB"), U"", 0},
        {"plain text", utf16(U"abc"), U"", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string const& input = c.input;
        std::u32string const& item = c.item;
        int const expectedLength = c.length;
        // No real length is negative, so -7 surviving the call shows that find left the output
        // alone.
        int length = -7;
        One const* found = find(input, &length);
        if (item.empty()) {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(length, -7) << "length written without a match";
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(codePoints(found->id), item);
            EXPECT_EQ(length, expectedLength);
        }
        // The length pointer is optional, and leaving it out must not change which entry is found.
        EXPECT_EQ(find(input, nullptr), found);
    }
}

TEST_F(EmojiTable, Emoticons) {
    // An item of 0 marks input that must not match; its length is then not used.
    struct Case {
        std::u16string input;
        int item;
        int length;
    };
    // The longest emoticon wins, so ":((" is item 42 and ">((" is not cut to ">(". Case matters:
    // "xD" matches and "XD" does not. The match has to begin at the first character, so " :-)"
    // finds nothing.
    Case const cases[] = {
        {u":-D", 2, 3},     {u"xD", 5, 2},      {u":-)", 10, 3},    {u"O:)", 11, 3},     {u";-)", 14, 3},
        {u"3-)", 15, 3},    {u"8-)", 16, 3},    {u":-*", 20, 3},    {u":-p", 21, 3},     {u";-P", 22, 3},
        {u"B-)", 28, 3},    {u":]", 31, 2},     {u":-(", 33, 3},    {u"3(", 34, 2},      {u":((", 42, 3},
        {u">(", 44, 2},     {u">((", 45, 3},    {u":|", 47, 2},     {u"8o", 53, 2},      {u"8|", 55, 2},
        {u":o", 57, 2},     {u";o", 58, 2},     {u":'(", 59, 3},    {u":_(", 62, 3},     {u":X", 73, 2},
        {u"}:)", 76, 3},    {u"<3", 1644, 2},   {u">(x", 44, 2},    {u":-)))", 10, 3},   {u"<3<3", 1644, 2},
        {u":(", 0, 0},      {u":-P", 0, 0},     {u"XD", 0, 0},      {u":-", 0, 0},       {u" :-)", 0, 0},
        {u"\u263A", 0, 0},  {u"", 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.input).toStdString());
        int length = -7;
        EXPECT_EQ(itemNumber(findReplace(c.input, &length)), c.item);
        EXPECT_EQ(length, c.item == 0 ? -7 : c.length);
    }
    // Ties some item numbers of the table above to actual code points, so that a shifted table
    // cannot go unnoticed.
    EXPECT_EQ(codePoints(findReplace(u">(", nullptr)->id), U"\U0001F620");
    EXPECT_EQ(codePoints(findReplace(u">((", nullptr)->id), U"\U0001F621");
    EXPECT_EQ(codePoints(findReplace(u":((", nullptr)->id), U"\U0001F629");
    EXPECT_EQ(codePoints(findReplace(u":-p", nullptr)->id), U"\U0001F60B");
}

TEST_F(EmojiTable, ByIndexBoundsAndRepeatedInit) {
    EXPECT_EQ(ByIndex(-1), nullptr);
    EXPECT_EQ(ByIndex(kItems), nullptr);
    // Pointer and id are both kept, since a second Init must neither move the entries, to which
    // base pointers refer, nor change or append to them.
    One const* first = ByIndex(0);
    QString const firstId = first->id;
    velmora::Emoji::Init();
    EXPECT_EQ(ByIndex(0), first);
    EXPECT_EQ(ByIndex(0)->id, firstId);
    EXPECT_EQ(ByIndex(kItems), nullptr);
}

// Every sequence of the table, U+FE0F aside, must be one that Unicode lists.
TEST_F(EmojiTable, EverySequenceIsInUnicodeEmojiTestData) {
    std::ifstream file(EMOJI_TEST_FILE);
    // Without the data file the test is skipped, not failed, as the file belongs to the system and
    // not to the tests.
    if (!file) GTEST_SKIP() << "Unicode's emoji test data is not installed at " EMOJI_TEST_FILE
                            << " (Debian package unicode-data)";
    std::set<std::u32string> known;
    std::string line;
    while (std::getline(file, line)) {
        auto const semicolon = line.find(';');
        // Only lines with a semicolon carry data: the code points stand before it as hexadecimal
        // numbers separated by spaces.
        if (line.empty() || line[0] == '#' || semicolon == std::string::npos) continue;
        std::istringstream hexes(line.substr(0, semicolon));
        std::u32string sequence;
        std::string hex;
        while (hexes >> hex) sequence.push_back(static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
        // Spellings that differ only in U+FE0F fall together in the set, and the table's sequences
        // are reduced in the same way before the comparison.
        known.insert(withoutVs16(sequence));
    }
    // Tells a wrong or empty file apart from a bad table, which would otherwise look like
    // thousands of unknown items.
    ASSERT_GT(known.size(), 3000u) << "unexpected content in " EMOJI_TEST_FILE;
    for (int n = 1; n <= kItems; ++n)
        EXPECT_EQ(known.count(withoutVs16(sequence(n))), 1u) << "item " << n << " " << utf8(sequence(n));
}

}  // namespace
