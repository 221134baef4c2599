#include "hostile_markup.h"

#include <algorithm>
#include <string>

namespace velmora::test {

namespace {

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
  };
}

}  // namespace velmora::test
