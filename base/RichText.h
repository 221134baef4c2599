// Rich text from outside that the window lays out (an in-app message's title, text and button
// title; each description of an update's release notes; stored notifications when they are read
// again) is never handed to Qt as it came. It is rebuilt, in one pass over its markup, from a fixed
// set of elements and attributes: paragraphs, line breaks, headings, emphasis, links to http, https
// and mailto addresses, lists, code and preformatted text, quotes, rules, tables, a colour where
// the markup gives one (a list's on each of its items), and a span that keeps white space (the
// form plain text is shown in). Everything else gives its text only: style sheets and style
// attributes, sizes, spacings, line heights, pictures and every other resource, scripts, forms.
//
// The markup is read by a tokenizer, not by patterns: character references (named and numbered),
// comments, CDATA sections, declarations, attributes in either quotes or none, raw-text elements
// whose contents are never shown (script, style, title, ...). What it writes is well formed: every
// element it opens it closes, in the order Qt's reader nests them (rows and cells in tables, list
// items in lists, paragraphs holding no blocks), so that the bounds below, measured on what is
// written as it is written, are those of the markup Qt reads.
//
// Nothing is added to the text: what a view shows, and what a user copies from it, is the text as
// it came less its markup, white space collapsed as Qt collapses it. The rebuild costs what reading
// the markup costs, whatever it holds, and it is stable: the rebuilt markup rebuilt again is itself,
// and shows the same plain text.
//
// Qt's layout costs grow with what the markup holds, not only with its length: a table's grid (rows
// times its widest row, spans counted) is laid out cell by cell, and each table in a table is laid
// out again for the width of its column; a list's item is read at a cost that grows with the items
// before it. A rebuilt text past a bound is shown as its plain text, cut past maxPlainLength.
#pragma once

#include <QString>
#include <QStringView>

namespace Base::RichText {

// The bounds of rebuilt rich text: what Qt's reader keeps of the markup in memory, and the
// structures it builds of it, whose cost grows faster than the markup. The cost of laying a text
// out is not bounded here: a view measures it.
//
// The longest rebuilt markup, in characters: a changelog of 256 KB keeps its form.
inline constexpr qsizetype maxLength = 256 * 1024;
// The most grid cells of all the tables of a text together (a table's grid: its rows times its
// widest row, column and row spans counted as the cells they cover).
inline constexpr int maxCells = 1024;
// The widest column or row span of a cell: a span is drawn over the cells it covers, which the grid
// counts; no real table spans more than a few dozen.
inline constexpr int maxSpan = 64;
// The deepest nesting of elements (each element within another is a level: a table's row and cell
// each are one). Qt's markup reader costs, for each element, as much again as it is deep.
inline constexpr int maxNesting = 32;
// The most items of one list: Qt's markup reader adds each item to its list at a cost that grows
// with the items before it.
inline constexpr int maxListItems = 512;
// The most blocks (each paragraph, heading, list, item, table, row and cell): the views make a
// node of each block they draw.
inline constexpr int maxBlocks = 8 * 1024;
// The deepest nesting of tables (a table in a cell of another is a level): each level lays the
// tables within it out again.
inline constexpr int maxTableNesting = 2;
// The longest plain text shown, in characters: a longer one is cut at a line.
inline constexpr qsizetype maxPlainLength = 128 * 1024;

// The longest text shown in a label of a line or two (a notification's title, a button's title), in
// characters: a title lays its whole text out eight times, and a line that is not wrapped is laid
// out and drawn whole, at a cost that grows faster than its length.
inline constexpr qsizetype maxLabelLength = 1024;

// The bound a rebuilt text passes first.
enum class Bound : quint8 { None, Length, Cells, Span, Nesting, Tables, Items, Blocks };

// What rebuilt markup holds.
struct Measure {
    qsizetype length = 0;  // characters
    int cells = 0;         // grid cells of all its tables
    int span = 0;          // the widest column or row span
    int nesting = 0;       // the deepest nesting of elements
    int tables = 0;        // the deepest nesting of tables
    int items = 0;         // the most items of one list
    int blocks = 0;        // blocks

    // The first bound it passes, in the order of the fields.
    Bound past() const;
    // Markup of `other` following this one: lengths, cells and blocks add up, the rest is the larger.
    Measure& operator+=(const Measure& other);
};

struct Rebuilt {
    // The rebuilt markup; empty when a bound was passed.
    QString markup;
    // What the rebuilt markup holds; past a bound, up to where it passed it (the bound's field is
    // the first figure past it).
    Measure measure;
    Bound past = Bound::None;
    // The text the rebuilt markup shows without its markup, whether or not a bound stopped writing
    // it: one line for each block that holds text, line break, table cell and list item, none at
    // its start or end; white space collapsed, except in preformatted text and a span that keeps
    // it; nothing of what is not shown. At most maxPlainLength + 1 characters of it are kept.
    QString plain;
    // The length of the whole plain text.
    qsizetype plainLength = 0;

    bool rich() const { return past == Bound::None; }
};

// Rebuilds `markup` from the allowed set, in one pass; at any length, whatever it holds, it costs
// no more than reading it (past a bound only its plain text is gathered).
Rebuilt rebuild(QStringView markup);

// The beginning of markup that `rebuild` wrote, as rebuilt markup whose open elements are closed:
// at most `characters` UTF-16 code units of its plain text, cut between characters as Qt finds them,
// and at most `blocks` blocks (as Measure counts them). It reads the markup up to where it stops;
// its plain text is the beginning of the markup's, and rebuilt, it is itself.
QString head(QStringView rebuiltMarkup, qsizetype characters, int blocks);

// The bound passed, for a log line: "tables of 40000 cells, more than 1024".
QString describe(Bound bound, const Measure& measure);

// `plain` when it is at most `limit` characters long; else cut at its last line break within them
// when that keeps at least half of them, otherwise at the limit (never between the two halves of a
// surrogate pair), with a line holding an ellipsis after it.
QString cutPlainText(const QString& plain, qsizetype limit = maxPlainLength);

// Rich text that shows `plain` as it stands, every blank and new line kept (a carriage return, alone
// or before a new line, as a new line): escaped, in a span that keeps white space. Rebuilt, it is
// itself, and its plain text is `plain` but for line breaks at its start and end.
QString fromPlainText(const QString& plain);

// The excerpt of a plain text that any outside text can be shown as, whatever its length: a layout
// of it costs no more than that of a few short lines. At most maxExcerptLength UTF-16 code units
// in at most maxExcerptLines lines, of whole characters (Qt's grapheme clusters, found on a prefix
// of the text, never on all of it); a character longer than maxExcerptCharacter ends it before
// itself, or, when it is the first, is cut to its first code point. When anything was cut, an
// ellipsis follows on a line of its own.
inline constexpr qsizetype maxExcerptLength = 512;
inline constexpr int maxExcerptLines = 8;
inline constexpr qsizetype maxExcerptCharacter = 32;
QString excerpt(const QString& plain);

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

// For a label of a line or two: the rebuilt markup within the bounds when its text is at most
// maxLabelLength characters long; else its plain text, its lines joined by blanks, cut there with an
// ellipsis.
Shown shownInLabel(QStringView markup);

}  // namespace Base::RichText
