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
// Qt's layout costs grow with what the markup holds, not only with its length: a table's grid
// (rows times its widest row, spans counted) is laid out cell by cell, and each table in a table
// is laid out again for the width of its column. A rebuilt text past a bound is shown as its plain
// text; a plain text past maxPlainLength is cut at a line, with an ellipsis.
#pragma once

#include <QString>
#include <QStringView>

namespace Base::RichText {

// The bounds of rebuilt rich text. The figures beside them are the processor time of the window's
// thread laying the costliest markup of each kind out in the real views, the notification card's
// text and title (a label of a few lines) and the update offer's release notes, measured on a busy
// machine (8 cores, load 29) with `feed-bench layout bounds` and `feed-bench layout table`; on an
// idle machine they take about half. A message shows a title, a text and a button title, each
// within the bounds; a text past them shows as its plain text.
//
// The longest rebuilt markup, in characters. 64 Ki characters of lists nested 30 deep lay out in
// 99 ms as a notification's text and 180 ms as its title; 128 Ki characters take 227 ms and 186 ms,
// 256 Ki characters 524 ms and 426 ms. A 41.5 K changelog takes 38 ms, 43 ms and 17 ms as notes.
inline constexpr qsizetype maxLength = 64 * 1024;
// The most grid cells of all the tables of a text together (a table's grid: its rows times its
// widest row, column and row spans counted as the cells they cover). 1024 cells in tables two deep
// lay out in 150 ms as a notification's text, 312 ms as its title and 81 ms as release notes; 2048
// cells take 279 ms and 774 ms, 4096 cells 559 ms and 1405 ms.
inline constexpr int maxCells = 1024;
// The widest column or row span of a cell: a span is drawn over the cells it covers, which the grid
// counts; no real table spans more than a few dozen.
inline constexpr int maxSpan = 64;
// The deepest nesting of elements (each element within another is a level: a table's row and cell
// each are one). Qt's markup reader costs, for each element, as much again as it is deep.
inline constexpr int maxNesting = 32;
// The deepest nesting of tables (a table in a cell of another is a level): each level lays the
// tables within it out again. 1024 cells in tables three deep lay out in 237 ms as a text and 624 ms
// as a title, against 150 ms and 312 ms two deep.
inline constexpr int maxTableNesting = 2;
// The longest plain text shown, in characters (as long again as a rich text may be): a longer one
// is cut at a line. 128 Ki characters of lines of plain text lay out in 178 ms as a notification's
// text and 268 ms as its title; 256 Ki characters take 586 ms and 683 ms.
inline constexpr qsizetype maxPlainLength = 128 * 1024;

// The bound a rebuilt text passes first.
enum class Bound : quint8 { None, Length, Cells, Span, Nesting, Tables };

// What rebuilt markup holds.
struct Measure {
    qsizetype length = 0;  // characters
    int cells = 0;         // grid cells of all its tables
    int span = 0;          // the widest column or row span
    int nesting = 0;       // the deepest nesting of elements
    int tables = 0;        // the deepest nesting of tables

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
    // The length of the whole plain text.
    qsizetype plainLength = 0;

    bool rich() const { return past == Bound::None; }
};

// Rebuilds `markup` from the allowed set, in one pass; at any length it costs no more than reading
// it (past a bound only its plain text is gathered).
Rebuilt rebuild(QStringView markup);

// The bound passed, for a log line: "tables of 40000 cells, more than 1024".
QString describe(Bound bound, const Measure& measure);

// `plain` when it is at most `limit` characters long; else cut at its last line break within the
// limit (within it at the limit, when it holds none), with a line holding an ellipsis after it.
QString cutPlainText(const QString& plain, qsizetype limit = maxPlainLength);

// Rich text that shows `plain` as it stands: escaped, its new lines as line breaks.
QString fromPlainText(const QString& plain);

// How an outside text is shown.
struct Shown {
    enum class Form : quint8 { Rich, Plain, Cut };
    QString markup;     // rich text to lay out: the rebuilt markup, or the plain text as rich text
    Form form = Form::Rich;
    QString why;        // past which bound (describe), when not rich
    qsizetype plainLength = 0;  // the whole plain text's length
};

// The rebuilt markup within the bounds; else its plain text, cut past maxPlainLength.
Shown shown(QStringView markup);

}  // namespace Base::RichText
