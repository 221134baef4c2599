// The rule for rich text from outside that the window lays out (an in-app message's title, text
// and button title; the release notes of an update): how long it may be and how deep it may nest.
// Qt's text layout costs about twice as much for each table nested in another: a short text of
// tables in tables holds the window for minutes. Its markup reader costs, for each element, as much
// again as the element is deep: a text of elements left open holds it for a second. A long text
// holds it for seconds whatever it holds.
//
// A text is read in this order, each step only when the one before passed, so that no step costs
// more than the bounds allow: its length; how deep its elements nest, from one pass over the markup
// that nests them as Qt's markup reader does (rows and cells outside a table get the table the
// reader makes for them, a paragraph or list item ends the one before it, a close tag ends the
// elements opened within it); how deep the tables nest in the document Qt makes of it (which can
// nest tables the markup does not, such as tables following one another right in a table), read
// from its tables without laying anything out.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace Base::RichText {

// The longest text laid out as rich text, in characters.
inline constexpr qsizetype maxLength = 8 * 1024;
// The deepest nesting of elements laid out as rich text (each element within another is a level;
// a table's row and cell each are one).
inline constexpr int maxNesting = 32;
// The deepest nesting of tables laid out as rich text (a table in a cell of another is a level).
inline constexpr int maxTableNesting = 2;

struct Check {
    qsizetype length = 0;
    // How deep the elements nest, read up to the first level past maxNesting; 0 when not read (a
    // text past the length bound).
    int nesting = 0;
    // How deep the tables nest in the document, read up to the first level past maxTableNesting; 0
    // when not read (a text past the length bound or the nesting bound).
    int tables = 0;

    bool tooLong() const { return length > maxLength; }
    bool tooDeep() const { return nesting > maxNesting || tables > maxTableNesting; }
    bool passes() const { return !tooLong() && !tooDeep(); }
};

// The length and the nesting of `markup`; at any length it costs no more than reading a text within
// the bounds (a text past one bound is not read further).
Check check(QStringView markup);

// What `markup` shows without its markup: its text as Qt's document gives it (blocks and line
// breaks as new lines, entities read, white space collapsed, the contents of a head, a style sheet
// or a script left out), trimmed; nothing when that is longer than maxLength. Reads a text of
// any length in one pass without laying it out.
std::optional<QString> plainText(QStringView markup);

// Rich text that shows `plain` as it stands: escaped, its new lines as line breaks.
QString fromPlainText(const QString& plain);

}  // namespace Base::RichText
