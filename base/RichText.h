// Rich text from outside that the window lays out (an in-app message's title, text and button
// title; each description of an update's release notes; stored notifications when they are read
// again) is never handed to Qt as it came. It is rebuilt, in one pass over its markup, from a fixed
// set of elements and attributes: paragraphs, line breaks, headings, emphasis, links to http, https
// and mailto addresses, lists, code and preformatted text, quotes, rules, tables, and a colour where
// the markup gives one (a list's on each of its items). Everything else gives its text only: style sheets and style attributes,
// sizes, spacings, line heights, pictures and every other resource, scripts, forms.
//
// The markup is read by a tokenizer, not by patterns: character references (named and numbered),
// comments, CDATA sections, declarations, attributes in either quotes or none, raw-text elements
// whose contents are never shown (script, style, title, ...). What it writes is well formed: every
// element it opens it closes, in the order Qt's reader nests them (rows and cells in tables, list
// items in lists, paragraphs holding no blocks), so that the bounds below, measured on what is
// written as it is written, are those of the markup Qt reads.
//
// Qt's layout costs grow with what the markup holds, not only with its length: a table's grid (rows
// times its widest row, spans counted) is laid out cell by cell, and each table in a table is laid
// out again for the width of its column, a list's item is read at a cost that grows with the items
// before it; a run without a line-break opportunity costs with the square of its length, a
// character with its marks, and each run of one script is shaped and drawn on its own. A rebuilt
// text past a bound is shown as its plain text; a plain text past maxPlainLength or maxScriptRuns
// is cut at a line, with an ellipsis. Both forms bound their runs.
#pragma once

#include <QString>
#include <QStringView>

namespace Base::RichText {

// The bounds of rebuilt rich text. The figures beside them are the processor time of the window's
// thread laying the costliest markup of each kind out in the real views, the notification card's
// text (laid out twice, three times when it is written right to left) and the update offer's
// release notes, measured on a busy machine (8 cores, load 41) with `feed-bench layout bounds` and
// `feed-bench layout table`; on an idle machine they take about half. A message shows a text within
// the bounds, and a title and a button title within the bound of a label; past them, each shows as
// its plain text.
//
// The longest rebuilt markup, in characters: a changelog of 256 KB keeps its form. 256 Ki characters
// of lists nested 30 deep lay out in 242 ms as a notification's text and 137 ms as release notes, of
// the changelog in 72 ms; a 200 KB changelog takes 54 ms and 35 ms, notes of 60 versions of 1-3 KB
// 20 ms.
inline constexpr qsizetype maxLength = 256 * 1024;
// The most grid cells of all the tables of a text together (a table's grid: its rows times its
// widest row, column and row spans counted as the cells they cover). 1024 cells in tables two deep
// lay out in 89 ms as a notification's text and 14 ms as release notes; 2048 cells take 118 ms, 4096
// cells 148 ms, and as a title, laid out eight times, 510 ms, 673 ms and 1871 ms.
inline constexpr int maxCells = 1024;
// The widest column or row span of a cell: a span is drawn over the cells it covers, which the grid
// counts; no real table spans more than a few dozen.
inline constexpr int maxSpan = 64;
// The deepest nesting of elements (each element within another is a level: a table's row and cell
// each are one). Qt's markup reader costs, for each element, as much again as it is deep.
inline constexpr int maxNesting = 32;
// The most items of one list: Qt's markup reader adds each item to its list at a cost that grows
// with the items before it. One list of 4000 items takes 441 ms to read, 10,000 items 3.1 s and
// 20,000 items 14.5 s; 256 Ki characters of lists of 512 items each, 330 ms, as of lists of 256.
inline constexpr int maxListItems = 512;
// The most blocks (each paragraph, heading, list, item, table, row and cell): the views make a
// node of each block they draw. 256 Ki characters of lists nested 30 deep, 13,800 blocks, held the
// program's window 1.1 s as a notification's text and as long as its panel opened, against 63 ms
// for "Hello"; a 200 KB changelog holds about 1,300 blocks, notes of 60 versions of 1-3 KB 800.
inline constexpr int maxBlocks = 8 * 1024;
// The deepest nesting of tables (a table in a cell of another is a level): each level lays the
// tables within it out again. 4096 cells in tables three deep lay out in 549 ms as a text, against
// 148 ms two deep.
inline constexpr int maxTableNesting = 2;
// The longest plain text shown, in characters: a longer one is cut at a line. 128 Ki characters of
// lines of plain text lay out in 118 ms as a notification's text; 256 Ki characters take 291 ms.
inline constexpr qsizetype maxPlainLength = 128 * 1024;
// The most lines of plain text shown: a longer one is cut after them. The views make a node of each
// line as of each block: 32 Ki lines of one letter each held the program's window 1.3 s as a
// notification's text, the same as the bound of blocks of rich text.
inline constexpr qsizetype maxPlainLines = maxBlocks;

// What a line's layout pays for, bounded in the rebuilt markup and in plain text alike. Qt breaks
// a run with no line-break opportunity at a cost that grows with the square of its length (some
// twenty times more where the script changes within it), and lays each character (a base and its
// marks) out at a cost that grows with its marks. The opportunities and the characters are those
// Qt finds itself (QTextBoundaryFinder); real texts break at blanks or between ideographs well
// within these bounds and keep every character. A message of 64 Ki Hebrew and Latin letters in
// turn, one word, held the window 29 s as it was delivered, and 65,000 marks on one letter 5.8 s.
//
// The longest run without a line-break opportunity, in UTF-16 code units: a longer one gets a
// zero-width space at the start of a character once it is this long.
inline constexpr qsizetype maxRun = 32;
// The most code points a character keeps after its first (the figure of Unicode's stream-safe
// format): the marks past them are dropped. A joiner in their place would keep them one character.
inline constexpr qsizetype maxMarks = 30;
// The most runs of one script and direction in a text (a run ends where the script of its letters
// changes, or where letters written right to left meet others, as Qt itemizes a text): Qt shapes
// and draws each run on its own, whatever its length. 16 Ki runs of Hebrew and Latin letters in
// turn, their runs bounded, lay out in 133 ms as a notification's text, 64 Ki in 755 ms, 256 Ki in
// 2203 ms; Japanese, whose scripts change every two or three characters, holds 16 Ki runs in about
// 40 K characters (52 ms for 16 Ki characters, 164 ms for 64 Ki).
inline constexpr qsizetype maxScriptRuns = 16 * 1024;
// The longest text shown in a label of a line or two (a notification's title, a button's title), in
// characters: a title lays its whole text out eight times, and a line that is not wrapped is laid
// out and drawn whole, at a cost that grows faster than its runs (16 Ki Hebrew and Latin letters in
// turn on one line took 735 ms, 64 Ki held the window 16.8 s). 1024 such letters take 21 ms as a
// title.
inline constexpr qsizetype maxLabelLength = 1024;

// The bound a rebuilt text passes first.
enum class Bound : quint8 { None, Length, Cells, Span, Nesting, Tables, Runs, Items, Blocks };

// What rebuilt markup holds.
struct Measure {
    qsizetype length = 0;  // characters
    int cells = 0;         // grid cells of all its tables
    int span = 0;          // the widest column or row span
    int nesting = 0;       // the deepest nesting of elements
    int tables = 0;        // the deepest nesting of tables
    qsizetype runs = 0;    // runs of one script and direction
    int items = 0;         // the most items of one list
    int blocks = 0;        // blocks

    // The first bound it passes, in the order of the fields.
    Bound past() const;
    // Markup of `other` following this one: lengths and cells add up, the rest is the larger.
    Measure& operator+=(const Measure& other);
};

struct Rebuilt {
    // The rebuilt markup; empty when a bound was passed.
    QString markup;
    // What the rebuilt markup holds; past a bound, up to where it passed it (the bound's field is
    // the first figure past it).
    Measure measure;
    Bound past = Bound::None;
    // The text the markup shows without its markup: one line for each block, line break, table
    // cell and list item; white space collapsed, except in preformatted text; nothing of what is
    // not shown. At most maxPlainLength + 1 characters of it are kept.
    QString plain;
    // The length of the whole plain text, and its runs of one script and direction.
    qsizetype plainLength = 0;
    qsizetype plainRuns = 0;

    bool rich() const { return past == Bound::None; }
};

// Rebuilds `markup` from the allowed set, in one pass; at any length it costs no more than reading
// it (past a bound only its plain text is gathered).
Rebuilt rebuild(QStringView markup);

// The bound passed, for a log line: "tables of 40000 cells, more than 1024".
QString describe(Bound bound, const Measure& measure);

// `plain` when it is at most `limit` characters long and holds at most `runLimit` runs of one script
// and direction and at most maxPlainLines lines; else cut at its last line break within them all
// (within them at the first bound reached, when it holds none), with a line holding an ellipsis
// after it.
QString cutPlainText(const QString& plain, qsizetype limit = maxPlainLength, qsizetype runLimit = maxScriptRuns);

// Rich text that shows `plain` as it stands: escaped, its new lines as line breaks, its runs
// bounded (maxRun, maxMarks).
QString fromPlainText(const QString& plain);

// The beginning of rebuilt markup: its first `characters` shown characters and `blocks` blocks.
QString head(QStringView rebuiltMarkup, qsizetype characters, int blocks);

// A short excerpt of `plain` whose layout costs little whatever the text holds.
QString excerpt(const QString& plain);

// How an outside text is shown.
struct Shown {
    enum class Form : quint8 { Rich, Plain, Cut };
    QString markup;     // rich text to lay out: the rebuilt markup, or the plain text as rich text
    Form form = Form::Rich;
    QString why;        // past which bound (describe), when not rich
    qsizetype plainLength = 0;  // the whole plain text's length
    qsizetype plainRuns = 0;    // and its runs of one script and direction
};

// The rebuilt markup within the bounds; else its plain text, cut past maxPlainLength or
// maxScriptRuns.
Shown shown(QStringView markup);

// For a label of a line or two: the rebuilt markup within the bounds when its text is at most
// maxLabelLength characters long; else its plain text, its lines joined by blanks, cut there with an
// ellipsis.
Shown shownInLabel(QStringView markup);

}  // namespace Base::RichText
