// The emoji module before Init(): nothing is handed out, splitting refuses, and nothing built
// then stays behind once Init() has run. Its own executable, since Init() cannot be undone.
#include <gtest/gtest.h>

#include <stdexcept>

#include "emoji_test_support.h"

using namespace emoji_test;
using namespace velmora::Emoji;

TEST(EmojiBeforeInit, NothingIsHandedOutUntilInit) {
    try {
        splitEmoji("\xF0\x9F\x98\x80");
        ADD_FAILURE() << "splitEmoji did not throw";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "Should call Emoji::Init() before splitting");
    }
    EXPECT_EQ(ByIndex(0), nullptr);
    int length = -7;
    EXPECT_EQ(find(u"\u263A", &length), nullptr);
    EXPECT_EQ(findReplace(u":-)", &length), nullptr);
    EXPECT_EQ(length, -7);
    EXPECT_TRUE(GetSection(Section::People).empty());
    EXPECT_TRUE(GetAllEmoji().empty());
    EXPECT_EQ(GetSectionCount(Section::People), 291);

    Init();
    ASSERT_NE(ByIndex(0), nullptr);
    EXPECT_EQ(codePoints(ByIndex(0)->id), U"\U0001F600");
    EXPECT_EQ(GetSection(Section::People).size(), 291u);
    EXPECT_EQ(GetAllEmoji().size(), 1433u);
    EXPECT_EQ(splitEmoji("\xF0\x9F\x98\x80").size(), 1u);
    EXPECT_EQ(itemNumber(find(u"\u263A", &length)), 9);
    EXPECT_EQ(length, 1);
}
