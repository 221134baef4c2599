// The bounds on outside rich text: lengths, element nestings and table nestings around the bounds,
// elements nested as Qt's markup reader nests them (tables, rows and cells, lists, paragraphs, close
// tags, names the reader reads in other spellings), tables nested as the document Qt makes nests
// them, nothing loaded while reading, and the plain text shown in place of a text past a bound.
#include "base/RichText.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace RichText = Base::RichText;

QString times(const QString& unit, qsizetype count) { return unit.repeated(count); }

// `open` `depth` times, then `inner`, then `close` as often.
QString nested(const QString& open, qsizetype depth, const QString& inner = QStringLiteral("x"),
               const QString& close = {}) {
    return times(open, depth) + inner + times(close, depth);
}

const QString table = QStringLiteral("<table><tr><td>");
const QString tableEnd = QStringLiteral("</td></tr></table>");

TEST(RichText, LengthAndNestingAroundTheBounds) {
    const int tables = RichText::maxTableNesting;
    const int elements = RichText::maxNesting;
    const QString deepest = nested(table, tables, QStringLiteral("x"), tableEnd);
    struct Case {
        const char* what;
        QString markup;
        int nesting;  // as read; 0: not read
        int tables;   // as read; 0: not read
        bool passes;
    };
    const Case cases[] = {
        {"plain text of the longest length", QString(RichText::maxLength, u'x'), 0, 0, true},
        {"plain text one character longer", QString(RichText::maxLength + 1, u'x'), 0, 0, false},
        {"tables nested to the bound", deepest, 3 * tables, tables, true},
        {"tables nested one table past it", nested(table, tables + 1, QStringLiteral("x"), tableEnd), 3 * tables + 3,
         tables + 1, false},
        {"tables following one another right in a table, to the bound",
         QStringLiteral("<table>") + times(QStringLiteral("<table><tr><td>x</table>"), tables), 4, tables, true},
        {"tables following one another right in a table, one more",
         QStringLiteral("<table>") + times(QStringLiteral("<table><tr><td>x</table>"), tables + 1), 4, tables + 1, false},
        {"cells closed by hand outside a table, one more than the bound",
         times(QStringLiteral("<td>x</td></tr>"), tables + 1), tables + 3, tables + 1, false},
        {"lists nested to the bound", nested(QStringLiteral("<ul><li>"), elements / 2), elements, 0, true},
        {"lists nested one level past it", nested(QStringLiteral("<ul><li>"), elements / 2) + QStringLiteral("<b>"),
         elements + 1, 0, false},
        {"bold left open past the bound", times(QStringLiteral("<b>x"), elements + 1), elements + 1, 0, false},
        // Tables to the bound, as long as the length bound allows: the costliest text that passes.
        {"the longest text of tables nested to the bound", times(deepest, RichText::maxLength / deepest.size()),
         3 * tables, tables, true},
        {"tables nested past the bound in a text one character too long",
         QString(RichText::maxLength + 1 - 20 * table.size(), u' ') + times(table, 20), 0, 0, false},
        // Nothing a text refers to is read: this style sheet would be read for ever.
        {"a style sheet it refers to", QStringLiteral("<link rel=\"stylesheet\" href=\"file:///dev/zero\">x"), 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RichText::Check check = RichText::check(c.markup);
        EXPECT_EQ(check.length, c.markup.size());
        EXPECT_EQ(check.nesting, c.nesting);
        EXPECT_EQ(check.tables, c.tables);
        EXPECT_EQ(check.passes(), c.passes);
        EXPECT_EQ(check.tooLong(), c.markup.size() > RichText::maxLength);
        EXPECT_EQ(check.tooDeep(), !c.passes && !check.tooLong());
    }
}

// How deep the reader nests what it reads, element by element.
TEST(RichText, ElementsNestAsTheReaderNestsThem) {
    struct Case {
        const char* what;
        QString markup;
        int nesting;
    };
    const Case cases[] = {
        {"a cell outside a table gets a table and a row", QStringLiteral("<td>x"), 3},
        {"a row outside a table gets a table", QStringLiteral("<tr><td>x"), 3},
        {"a cell in a cell of the same row is the next cell", times(QStringLiteral("<td>x"), 40), 3},
        {"a row in a cell is the next row", QStringLiteral("<table>") + times(QStringLiteral("<tr><td>x"), 40), 3},
        {"a table in a cell is three levels deeper", QStringLiteral("<table><tr><td><table><tr><td>x"), 6},
        {"a paragraph ends the paragraph it stands in", times(QStringLiteral("<p><b><i>x"), 40), 3},
        {"a list item ends the item it stands right in", QStringLiteral("<ul>") + times(QStringLiteral("<li>x"), 40), 2},
        {"a term outside a definition list stands at the top", times(QStringLiteral("<div>"), 10) + QStringLiteral("<dd>x"), 10},
        {"a close tag ends what was opened within it",
         times(QStringLiteral("<div>") + times(QStringLiteral("<b>"), 16) + QStringLiteral("x</div>"), 40), 17},
        {"a close tag of nothing open is passed over", times(QStringLiteral("</div></table>"), 40) + QStringLiteral("<b>x</b>"), 1},
        {"line breaks, pictures, rules and self-closed elements hold nothing",
         times(QStringLiteral("<br><img src=\"a\"><hr><meta name=a><div/><span />"), 40), 0},
        {"names in capitals", QStringLiteral("<TABLE><Tr><tD>x"), 3},
        {"a name spelled with a character reference", QStringLiteral("<t&#100;>x"), 3},
        {"a name in double quotes", QStringLiteral("<\"td\">x"), 3},
        {"a name in quotes with a blank is another element", QStringLiteral("<table><tr><td>") + times(QStringLiteral("<\" td\">"), 5), 8},
        {"a close tag is read without blanks around its name", times(QStringLiteral("<b>x</\" b \">"), 40), 1},
        {"\">\" in a quoted value does not end the tag",
         times(QStringLiteral("<div title=\"a><table><tr><td>\" class='><td>'>x"), 5), 5},
        {"comments and declarations hide tags",
         QStringLiteral("<!DOCTYPE html><!-- <div><div><div> -->") + QStringLiteral("<b>x"), 1},
        {"a comment left open hides the rest", QStringLiteral("<b><!-- ") + times(QStringLiteral("<div>"), 40), 1},
        {"text that reads as a tag opens an element, and the rest is its tag", QStringLiteral("1 < 2 and 2 < 3 <b>"), 1},
        {"an element without a name holds nothing", times(QStringLiteral("<>x"), 40), 0},
        {"elements the reader does not know nest as others",
         times(QStringLiteral("<section>"), 5) + QStringLiteral("x") + times(QStringLiteral("</section>"), 5), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RichText::check(c.markup).nesting, c.nesting) << c.markup.left(200).toStdString();
    }
}

TEST(RichText, PlainTextOfMarkup) {
    const QString longText(RichText::maxLength, u'x');
    struct Case {
        const char* what;
        QString markup;
        std::optional<QString> plain;  // nothing: longer than the bound
    };
    const Case cases[] = {
        {"formatting", QStringLiteral("<b>Sale</b> <i>now</i>"), QStringLiteral("Sale now")},
        {"blocks and line breaks as lines", QStringLiteral("<p>one</p><ul><li>two<li>three</ul>four<br>five"),
         QStringLiteral("one\ntwo\nthree\nfour\nfive")},
        {"cells of tables nested past the bound", nested(table, 40, QStringLiteral("a</td><td>b")),
         QStringLiteral("a\nb")},
        {"character references read", QStringLiteral("a &lt; b &amp;&amp; c&#62;d &nbsp;e"), QStringLiteral("a < b && c>d  e")},
        {"white space collapsed", QStringLiteral("  a \n\t b  "), QStringLiteral("a b")},
        {"head, style sheet and script left out",
         QStringLiteral("<html><head><title>T</title><style>p { color: red }</style></head><body>x<script>y</script></body>"),
         QStringLiteral("x")},
        {"a tag within a quoted value", QStringLiteral("<a title=\"<b>\">x</a>"), QStringLiteral("x")},
        {"text of the longest length", longText, longText},
        {"text one character longer", longText + u'x', std::nullopt},
        {"the longest text in markup far longer", times(QStringLiteral("<b>x</b>"), RichText::maxLength), longText},
        {"four mebibytes of tables nested around a word",
         times(table, 4 * 1024 * 1024 / table.size()) + QStringLiteral("word"), QStringLiteral("word")},
        {"four mebibytes of text", QString(4 * 1024 * 1024, u'y'), std::nullopt},
        {"four mebibytes of character references", times(QStringLiteral("&amp;"), 4 * 1024 * 1024 / 5), std::nullopt},
        {"four mebibytes of elements nothing shows", times(QStringLiteral("<p> </p>"), 4 * 1024 * 1024 / 8), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> plain = RichText::plainText(c.markup);
        ASSERT_EQ(plain.has_value(), c.plain.has_value());
        if (plain) EXPECT_EQ(*plain, *c.plain);
    }
}

TEST(RichText, PlainTextShownAsItStands) {
    EXPECT_EQ(RichText::fromPlainText(QStringLiteral("a<b> & \"c\"\nd")),
              QStringLiteral("a&lt;b&gt; &amp; &quot;c&quot;<br>d"));
    QTextDocument document;
    document.setHtml(RichText::fromPlainText(QStringLiteral("<table><tr><td>x\ny")));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("<table><tr><td>x\ny"));
}

}  // namespace
