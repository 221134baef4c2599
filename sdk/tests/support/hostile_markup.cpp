#include "hostile_markup.h"

#include <algorithm>
#include <string>

namespace velmora::test {

namespace {

// `count` code points from `first` on, over and over through `span` of them, in UTF-8.
std::string codePoints(char32_t first, char32_t span, std::size_t count) {
  std::string text;
  text.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t c = first + char32_t(i % span);
    text += char(0xE0 | (c >> 12));
    text += char(0x80 | ((c >> 6) & 0x3F));
    text += char(0x80 | (c & 0x3F));
  }
  return text;
}

std::string times(const std::string& unit, int count) {
  std::string text;
  text.reserve(unit.size() * std::size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) text += unit;
  return text;
}

// One version's part of a changelog.
std::string changelogVersion(int version, int changes) {
  std::string text = "<h2>Version 4." + std::to_string(version) + "</h2><p>Released on <b>" +
                     std::to_string(1 + version % 28) + " May</b>. This release makes <i>large</i> pictures faster "
                     "to export and fixes what users reported.</p><h3>Changes</h3><ul>";
  for (int i = 0; i < changes; ++i) {
    text += "<li>Exporting a <code>PNG</code> of " + std::to_string(10 + i) +
            " megapixels no longer holds the list; see <a href=\"https://example.test/issues/" +
            std::to_string(1000 + version * 10 + i) + "\">issue " + std::to_string(1000 + version * 10 + i) +
            "</a> &amp; its notes.</li>";
  }
  return text + "</ul>";
}

}  // namespace

std::string helloMarkup() { return "Hello"; }

std::string changelogMarkup(std::size_t characters) {
  std::string text;
  for (int version = 40; text.size() < characters; --version) text += changelogVersion(version, 6);
  return text;
}

std::string listMarkup(int items) {
  std::string text = "<p><b>What is new</b></p><ul>";
  for (int i = 0; i < items; ++i)
    text += "<li>Change " + std::to_string(i + 1) +
            ": pictures of this kind are now read faster, and their colours are kept whole.</li>";
  return text + "</ul>";
}

std::string paragraphsMarkup(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "<p>Paragraph " + std::to_string(i + 1) +
            ". Pictures of this kind are now read faster, and their colours are kept whole. Large files "
            "no longer hold the list while they are written.</p>";
  return text;
}

std::vector<MarkupShape> wideMarkup() {
  std::string lists;
  for (int depth = 1; depth <= 15; ++depth) lists += "<ul><li>Level " + std::to_string(depth);
  for (int depth = 1; depth <= 15; ++depth) lists += "</li></ul>";
  return {
      {"a preformatted line of 60,000 letters", "<pre>" + std::string(60000, 'a') + "</pre>"},
      {"1,023 cells in a row", "<table><tr>" + times("<td>cell</td>", 1023) + "</tr></table>"},
      {"lists 15 deep", lists},
  };
}

std::vector<std::string> versionNotes(int count) {
  std::vector<std::string> notes;
  for (int i = 0; i < count; ++i) notes.push_back(changelogVersion(count - i, 5 + i % 11));
  return notes;
}

std::string tablesOfCells(int cells, int depth) {
  if (depth <= 1) {
    // Rows of 8 to 32 cells, as many as make the cells whole where one of those widths divides them.
    int width = 16;
    for (int candidate = 16, step = 1; candidate >= 8 && candidate <= 32; candidate += (step % 2 ? step : -step), ++step)
      if (cells % candidate == 0) {
        width = candidate;
        break;
      }
    const int rows = std::max(1, cells / width);
    return "<table>" + times("<tr>" + times("<td>cell</td>", width) + "</tr>", rows) + "</table>";
  }
  // A table of two rows of two cells, each holding a quarter of the rest.
  const std::string inner = "<td>" + tablesOfCells((cells - 4) / 4, depth - 1) + "</td>";
  return "<table>" + times("<tr>" + inner + inner + "</tr>", 2) + "</table>";
}

std::string nestedListsMarkup(std::size_t characters, int depth, std::size_t blocks) {
  const std::string tags = times("<ul><li>", depth) + times("</li></ul>", depth);
  const std::size_t units = std::max<std::size_t>(
      1, std::min(characters / (tags.size() + depth), blocks / (2 * std::size_t(depth))));
  const std::size_t words = std::max<std::size_t>(1, (characters / units - tags.size()) / depth);
  std::string item;
  while (item.size() + 5 <= words) item += "word ";
  if (item.empty()) item = "x";
  const std::string unit = times("<ul><li>" + item, depth) + times("</li></ul>", depth);
  return times(unit, int(units));
}

std::string alternatingScripts(std::size_t letters) {
  std::string text;
  text.reserve(letters * 3 / 2 + 2);
  for (std::size_t i = 0; i < letters; ++i) text += i % 2 == 0 ? "\xd7\x90" : "a";
  return text;
}

std::vector<MarkupShape> hostileMarkup() {
  return {
      {"a cell of colspan 20000 and 20 rows",
       "<table><tr><td colspan=20000>x</td></tr>" + times("<tr><td>y</td></tr>", 20) + "</table>"},
      {"8 paragraphs of line-height 9999999%", times("<p style=\"line-height:9999999%\">x</p>", 8)},
      // The grid of 734 cells: two cells, each holding a table of 6 rows of 61 cells.
      {"734 cells in tables two deep",
       "<table><tr>" +
           times("<td><table>" + times("<tr>" + times("<td>x</td>", 61) + "</tr>", 6) + "</table></td>", 2) +
           "</tr></table>"},
      {"200 cells of colspan 20480", "<table><tr>" + times("<td colspan=20480>x</td>", 200) + "</tr></table>"},
      {"200 rows of rowspan 65535", "<table>" + times("<tr><td rowspan=65535>x</td></tr>", 200) + "</table>"},
      {"18 nested tables", times("<table><tr><td>", 18) + "x" + times("</td></tr></table>", 18)},
      // One word: Qt breaks a run without a line-break opportunity at a cost that grows with the
      // square of its length, the more where the script changes within it.
      {"64 Ki of Hebrew and Latin letters in turn, one word", alternatingScripts(65536)},
      {"64 Ki of Latin and Cyrillic letters in turn, one word", times("a\xd0\xb1", 32768)},
      {"40 bold elements and 128 Ki of one word", times("<b>", 40) + std::string(128 * 1024, 'x')},
      // Each layout of a character costs with the marks it carries.
      {"65,000 combining marks on one letter", "<p>a" + times("\xcc\x81", 65000)},
      // The same past a bound: shown as plain text.
      {"Hebrew and Latin letters in turn past a bound", times("<b>", 40) + alternatingScripts(65536)},
      {"65,000 combining marks on one letter past a bound", times("<b>", 40) + "a" + times("\xcc\x81", 65000)},
      // Qt's markup reader adds each item to its list at a cost that grows with the items before it.
      {"one list of 20,000 items", "<ul>" + times("<li>x</li>", 20000) + "</ul>"},
      // The views make a node of each block they draw.
      {"32 Ki paragraphs of one letter", times("<p>x</p>", 32768)},
      // Shapes no count foresaw: Qt finds a break between every two syllables, and lays them out at
      // a cost that grows with the square of their number.
      {"256 Ki Hangul syllables without a blank", codePoints(0xAC00, 11172, 262144)},
      // After a Thai letter Qt's line finder sees no place to break among what follows.
      {"a Thai letter and 253,000 replacement characters", "\xe0\xb8\x81" + times("\xef\xbf\xbd", 253000)},
      {"a Thai letter and 253,000 no-break spaces", "\xe0\xb8\x81" + times("\xc2\xa0", 253000)},
      {"a Thai letter and 253,000 punctuation marks", "\xe0\xb8\x81" + times("!", 253000)},
      {"zero-width spaces between 64 Ki empty elements", times("\xe2\x80\x8b<x>", 65536)},
      {"250,000 ideographs", codePoints(0x4E00, 20902, 250000)},
      {"50,000 line breaks after a letter", times("x<br>", 50000)},
      {"9,000 paragraphs of one letter", times("<p>x</p>", 9000)},
  };
}

std::string markedCaption() {
  std::string text;
  for (int i = 0; text.size() < 4 * 1000 * 1000; ++i) text += i % 2 == 0 ? "a" : times("\xcc\x81", 2);
  return text;
}

namespace {

// Sentences of a real length in each language, as a changelog writes them.
struct ChangelogWords {
  const char* heading;
  const char* intro;
  std::vector<const char*> changes;
};

const ChangelogWords& changelogWords(Language language) {
  static const ChangelogWords japanese{
      "\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xb8\xe3\x83\xa7\xe3\x83\xb3",  // バージョン
      "\xe3\x81\x93\xe3\x81\xae\xe3\x83\xaa\xe3\x83\xaa\xe3\x83\xbc\xe3\x82\xb9\xe3\x81\xa7\xe3\x81\xaf\xe3\x80\x81"
      "\xe5\xa4\xa7\xe3\x81\x8d\xe3\x81\xaa\xe7\x94\xbb\xe5\x83\x8f\xe3\x81\xae\xe6\x9b\xb8\xe3\x81\x8d\xe5\x87\xba"
      "\xe3\x81\x97\xe3\x81\x8c\xe9\x80\x9f\xe3\x81\x8f\xe3\x81\xaa\xe3\x82\x8a\xe3\x80\x81\xe5\xa0\xb1\xe5\x91\x8a"
      "\xe3\x81\x95\xe3\x82\x8c\xe3\x81\x9f\xe5\x95\x8f\xe9\xa1\x8c\xe3\x82\x92\xe4\xbf\xae\xe6\xad\xa3\xe3\x81\x97"
      "\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82",  // このリリースでは、大きな画像の書き出しが速くなり、報告された問題を修正しました。
      {"PNG \xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x82\x92\xe6\x9b\xb8\xe3\x81\x8d\xe5\x87\xba\xe3\x81\x97"
       "\xe3\x81\xa6\xe3\x82\x82\xe3\x80\x81\xe4\xb8\x80\xe8\xa6\xa7\xe3\x81\x8c\xe6\xad\xa2\xe3\x81\xbe\xe3\x82\x89"
       "\xe3\x81\xaa\xe3\x81\x8f\xe3\x81\xaa\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82",
       "JPEG \xe3\x81\xae\xe8\x89\xb2\xe3\x81\x8c\xe3\x81\x9d\xe3\x81\xae\xe3\x81\xbe\xe3\x81\xbe\xe4\xbf\x9d\xe3\x81\x9f"
       "\xe3\x82\x8c\xe3\x82\x8b\xe3\x82\x88\xe3\x81\x86\xe3\x81\xab\xe3\x81\xaa\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x97"
       "\xe3\x81\x9f\xe3\x80\x82",
       "\xe8\xa8\xad\xe5\xae\x9a\xe7\x94\xbb\xe9\x9d\xa2\xe3\x81\xa7\xe5\x87\xba\xe5\x8a\x9b\xe5\x85\x88\xe3\x81\xae"
       "\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\xe3\x82\x92\xe9\x81\xb8\xe3\x81\xb9\xe3\x82\x8b\xe3\x82\x88"
       "\xe3\x81\x86\xe3\x81\xab\xe3\x81\xaa\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82"}};
  static const ChangelogWords korean{
      "\xeb\xb2\x84\xec\xa0\x84",  // 버전
      "\xec\x9d\xb4\xeb\xb2\x88 \xeb\xa6\xb4\xeb\xa6\xac\xec\x8a\xa4\xec\x97\x90\xec\x84\x9c\xeb\x8a\x94 \xed\x81\xb0 "
      "\xec\x9d\xb4\xeb\xaf\xb8\xec\xa7\x80\xeb\xa5\xbc \xeb\x8d\x94 \xeb\xb9\xa0\xeb\xa5\xb4\xea\xb2\x8c "
      "\xeb\x82\xb4\xeb\xb3\xb4\xeb\x82\xbc \xec\x88\x98 \xec\x9e\x88\xea\xb3\xa0, \xec\x82\xac\xec\x9a\xa9\xec\x9e\x90"
      "\xea\xb0\x80 \xec\x95\x8c\xeb\xa6\xb0 \xeb\xac\xb8\xec\xa0\x9c\xeb\xa5\xbc \xea\xb3\xa0\xec\xb3\xa4\xec\x8a\xb5"
      "\xeb\x8b\x88\xeb\x8b\xa4.",  // 이번 릴리스에서는 큰 이미지를 더 빠르게 내보낼 수 있고, 사용자가 알린 문제를 고쳤습니다.
      {"PNG \xed\x8c\x8c\xec\x9d\xbc\xec\x9d\x84 \xeb\x82\xb4\xeb\xb3\xb4\xeb\x82\xb4\xeb\x8f\x84 \xeb\xaa\xa9\xeb\xa1\x9d"
       "\xec\x9d\xb4 \xeb\xa9\x88\xec\xb6\x94\xec\xa7\x80 \xec\x95\x8a\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4.",
       "JPEG\xec\x9d\x98 \xec\x83\x89\xec\x9d\xb4 \xea\xb7\xb8\xeb\x8c\x80\xeb\xa1\x9c \xec\x9c\xa0\xec\xa7\x80\xeb\x90\xa9"
       "\xeb\x8b\x88\xeb\x8b\xa4.",
       "\xec\x84\xa4\xec\xa0\x95\xec\x97\x90\xec\x84\x9c \xec\xb6\x9c\xeb\xa0\xa5 \xed\x8f\xb4\xeb\x8d\x94\xeb\xa5\xbc "
       "\xea\xb3\xa0\xeb\xa5\xbc \xec\x88\x98 \xec\x9e\x88\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4."}};
  static const ChangelogWords chinese{
      "\xe7\x89\x88\xe6\x9c\xac",  // 版本
      "\xe6\x9c\xac\xe6\xac\xa1\xe5\x8f\x91\xe5\xb8\x83\xe5\x8a\xa0\xe5\xbf\xab\xe4\xba\x86\xe5\xa4\xa7\xe5\x9b\xbe"
      "\xe5\x83\x8f\xe7\x9a\x84\xe5\xaf\xbc\xe5\x87\xba\xe9\x80\x9f\xe5\xba\xa6\xef\xbc\x8c\xe5\xb9\xb6\xe4\xbf\xae"
      "\xe5\xa4\x8d\xe4\xba\x86\xe7\x94\xa8\xe6\x88\xb7\xe6\x8a\xa5\xe5\x91\x8a\xe7\x9a\x84\xe9\x97\xae\xe9\xa2\x98"
      "\xe3\x80\x82",  // 本次发布加快了大图像的导出速度，并修复了用户报告的问题。
      {"\xe5\xaf\xbc\xe5\x87\xba PNG \xe6\x96\x87\xe4\xbb\xb6\xe6\x97\xb6\xe5\x88\x97\xe8\xa1\xa8\xe4\xb8\x8d\xe5\x86\x8d"
       "\xe5\x81\x9c\xe9\xa1\xbf\xe3\x80\x82",
       "JPEG \xe7\x9a\x84\xe9\xa2\x9c\xe8\x89\xb2\xe4\xbf\x9d\xe6\x8c\x81\xe4\xb8\x8d\xe5\x8f\x98\xe3\x80\x82",
       "\xe5\x8f\xaf\xe4\xbb\xa5\xe5\x9c\xa8\xe8\xae\xbe\xe7\xbd\xae\xe4\xb8\xad\xe9\x80\x89\xe6\x8b\xa9\xe8\xbe\x93\xe5\x87\xba"
       "\xe6\x96\x87\xe4\xbb\xb6\xe5\xa4\xb9\xe3\x80\x82"}};
  return language == Language::Japanese ? japanese : language == Language::Korean ? korean : chinese;
}

// A version of a changelog: its heading, its paragraph and a list of `items` changes, each a
// sentence, or two when `longer`, with its link (its issue numbered after the
// version, `step` apart).
std::string changelogVersion(const ChangelogWords& words, int version, int items, bool longer, int step) {
  std::string part =
      "<h2>" + std::string(words.heading) + " 4." + std::to_string(version) + "</h2><p>" + words.intro + "</p><ul>";
  for (int i = 0; i < items; ++i) {
    const std::size_t n = words.changes.size();
    std::string change = words.changes[std::size_t(i) % n];
    if (longer) change += std::string(" ") + words.changes[std::size_t(i + 1) % n];
    const std::string issue = std::to_string(1000 + version * step + i);
    part += "<li>" + change + " <a href=\"https://example.test/issues/" + issue + "\">#" + issue + "</a></li>";
  }
  return part + "</ul>";
}

}  // namespace

std::string changelogIn(Language language, std::size_t characters) {
  const ChangelogWords& words = changelogWords(language);
  // Characters, not bytes: UTF-8 lead bytes counted.
  const auto length = [](const std::string& text) {
    std::size_t count = 0;
    for (const unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
  };
  std::string text;
  std::size_t shown = 0;
  for (int version = 90; shown < characters; --version) {
    const std::string part = changelogVersion(words, version, 6, false, 10);
    text += part;
    shown += length(part);
  }
  return text;
}

std::string changelogOfVersions(Language language, int versions, int items) {
  std::string text;
  for (int version = versions; version > 0; --version)
    text += changelogVersion(changelogWords(language), version, items, true, 100);
  return text;
}

}  // namespace velmora::test
