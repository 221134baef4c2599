// Rich text from outside, as a message's text or an update's release notes carry it: the shapes that
// held the window (tables whose grid or spans are vast, line heights without end, tables nested
// deep, many cells in tables two deep, words of 64 Ki characters, a letter of 65,000 marks, as rich
// and as plain text, syllables without a blank, a letter followed by characters that give no place to
// break a line, line breaks and paragraphs by the ten thousand) and the largest real texts (a changelog, a long list, the
// notes of many versions). The feed benchmark measures each through the real program and views;
// the tests show each through the real views and count what they lay out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::test {

struct MarkupShape {
  std::string what;
  std::string markup;
};

// The hostile shapes, each a message's text.
std::vector<MarkupShape> hostileMarkup();

// "Hello": what a message costs at the least.
std::string helloMarkup();

// A changelog as a product publishes it, of about `characters` characters: per version a heading,
// a paragraph and lists of changes with emphasis, code and links.
std::string changelogMarkup(std::size_t characters);

// A note of `items` list items of a sentence each.
std::string listMarkup(int items);

// `count` descriptions of release notes of 1 to 3 KB each, in the way `changelogMarkup` writes them.
std::vector<std::string> versionNotes(int count);

// `count` paragraphs of a few sentences each.
std::string paragraphsMarkup(int count);

// Texts within the bounds laid out wider than a notification card: a preformatted line of 60,000
// letters, 1,023 cells in a row, lists nested 15 deep.
std::vector<MarkupShape> wideMarkup();

// Tables `depth` deep (each nested in the last cell of the one around it) whose cells together
// make `cells` grid cells, each holding a word; the innermost tables take what is left.
std::string tablesOfCells(int cells, int depth);

// Lists `depth` deep, over and over, at most `characters` long and of at most `blocks` blocks (a
// list and an item are one each), their items' words filling what the blocks leave.
std::string nestedListsMarkup(std::size_t characters, int depth, std::size_t blocks = SIZE_MAX);

// `letters` Hebrew and Latin letters in turn, one word: as many runs of one script and direction.
std::string alternatingScripts(std::size_t letters);

// A changelog in Japanese, Korean or Chinese as a product publishes it, of about `characters`
// characters (not bytes): per version a heading, a paragraph and a list of changes of real length.
enum class Language { Japanese, Korean, Chinese };
std::string changelogIn(Language language, std::size_t characters);
// A changelog in that language of `versions` versions of `items` list items each, every item a
// change of two sentences with its link: 40 versions of 12 make some 59 K characters.
std::string changelogOfVersions(Language language, int versions, int items);

// The text a news slide's button carries at the feed's ceiling: 4 MB of one letter and combining
// marks.
std::string markedCaption();

}  // namespace velmora::test
