// Outside rich text rebuilt from the allowed set: what is kept and how it is written, what gives its
// text only, link targets decoded before their scheme is read, references, comments, CDATA, tags
// left open or standing alone, each bound just under and just over (the grid counted with its
// spans), the plain text of a text past a bound and its cut, and the rebuilt markup as Qt reads it:
// the same grid and nesting as counted, nothing fetched, and the same markup when rebuilt again.
#include "base/RichText.h"

#include "hostile_markup.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

namespace RichText = Base::RichText;
using RichText::Bound;

QString times(const QString& unit, qsizetype count) { return unit.repeated(count); }

// `open` `depth` times, then `inner`, then `close` as often.
QString nested(const QString& open, qsizetype depth, const QString& inner, const QString& close) {
    return times(open, depth) + inner + times(close, depth);
}

QString row(int cells, const QString& cell = QStringLiteral("<td>x</td>")) {
    return QStringLiteral("<tr>") + times(cell, cells) + QStringLiteral("</tr>");
}

QString table(const QString& rows) { return QStringLiteral("<table>") + rows + QStringLiteral("</table>"); }

// `runs` Latin and Cyrillic letters in turn: as many runs of one script.
QString alternating(qsizetype runs) { return QString::fromUtf16(u"a\u0431").repeated(runs).left(runs); }

struct Case {
    const char* what;
    QString markup;
    QString rebuilt;  // the markup written; for a text past a bound: empty
    Bound past = Bound::None;
};

// Elements and attributes kept, and how they are written.
const std::vector<Case>& keptCases() {
    static const std::vector<Case> cases{
        {"plain text", QStringLiteral("Hello"), QStringLiteral("Hello")},
        {"paragraphs, line breaks, headings, rules", QStringLiteral("<h1>Title</h1><p>one<br>two</p><hr><h6>end</h6>"),
         QStringLiteral("<h1>Title</h1><p>one<br>two</p><hr><h6>end</h6>")},
        {"emphasis, code, sub- and superscripts, in other spellings mapped",
         QStringLiteral("<B>b</B><strong>s</strong><i>i</i><em>e</em><u>u</u><ins>n</ins><s>s</s><del>d</del>"
                        "<strike>k</strike><code>c</code><tt>t</tt><kbd>k</kbd><samp>m</samp><cite>c</cite>"
                        "<var>v</var><sub>1</sub><sup>2</sup>"),
         QStringLiteral("<b>b</b><strong>s</strong><i>i</i><em>e</em><u>u</u><u>n</u><s>s</s><s>d</s><s>k</s>"
                        "<code>c</code><code>t</code><code>k</code><code>m</code><i>c</i><i>v</i><sub>1</sub><sup>2</sup>")},
        {"lists, definition lists, quotes, preformatted text with its white space",
         QStringLiteral("<ul><li>a<li>b</ul><ol><li>c</ol><dl><dt>t<dd>d</dl><blockquote>q</blockquote><pre>a  b\n c</pre>"),
         QStringLiteral("<ul><li>a</li><li>b</li></ul><ol><li>c</li></ol><dl><dt>t</dt><dd>d</dd></dl>"
                        "<blockquote>q</blockquote><pre>a  b\n c</pre>")},
        {"tables with header cells and spans; their sections passed over",
         QStringLiteral("<table border=9 width=100%><thead><tr><th>H</th></tr></thead><tbody><tr>"
                        "<td colspan=\"2\" width=500>a</td><td rowspan=2 style=\"padding:99px\">b</td></tr></tbody></table>"),
         QStringLiteral("<table><tr><th>H</th></tr><tr><td colspan=\"2\">a</td><td rowspan=\"2\">b</td></tr></table>")},
        {"blocks of other names as blocks", QStringLiteral("<section>a</section><article>b</article><center>c</center>"),
         QStringLiteral("<div>a</div><div>b</div><div>c</div>")},
        {"a colour from a font, a style's color, a colour's name",
         QStringLiteral("<font color=\"#F00\" size=7 face=x>r</font><span style=\"font-size:99px; COLOR: #00ff00 ;"
                        "line-height:999%\">g</span><p style=\"color:navy!important\">n</p>"),
         QStringLiteral("<font color=\"#ff0000\">r</font><font color=\"#00ff00\">g</font><p><font color=\"#000080\">n</font></p>")},
        {"a list's colour is its items'",
         QStringLiteral("<ul style=\"color:red\"><li>a<li style=\"color:blue\">b</ul><dl style=\"color:red\"><dt>t<dd>d</dl>"
                        "<ol style=\"color:#00f\">x</ol>"),
         QStringLiteral("<ul><li><font color=\"#ff0000\">a</font></li><li><font color=\"#0000ff\">b</font></li></ul>"
                        "<dl><dt><font color=\"#ff0000\">t</font></dt><dd><font color=\"#ff0000\">d</font></dd></dl>"
                        "<ol><li><font color=\"#0000ff\">x</font></li></ol>")},
        {"colours that are no colour", QStringLiteral("<font color=\"rgb(1,2,3)\">a</font><span style=\"color:url(x)\">b</span>"
                                                      "<font color=transparent>c</font><font color=\"#12345\">d</font>"),
         QStringLiteral("abcd")},
        {"white space collapsed, none at a block's start or between a table's parts",
         QStringLiteral("  <p>  a \n\t b  </p>\n <table>\n <tr> <td> c </td> </tr> </table>"),
         QStringLiteral("<p>a b </p><table><tr><td>c </td></tr></table>")},
        {"markup characters of the text escaped", QStringLiteral("a < b & \"c\" > d"),
         QStringLiteral("a &lt; b &amp; &quot;c&quot; &gt; d")},
    };
    return cases;
}

// What gives its text only, or nothing.
const std::vector<Case>& textOnlyCases() {
    static const std::vector<Case> cases{
        {"style sheets, style attributes, sizes, spacings, line heights",
         QStringLiteral("<style>p { line-height: 9999999% }</style><p style=\"line-height:9999999%;margin:99px\" "
                        "align=center>x</p><big>b</big><small>s</small><font size=7>f</font>"),
         QStringLiteral("<p>x</p>bsf")},
        {"pictures and every other resource",
         QStringLiteral("<img src=\"https://x.test/a.png\" alt=\"A\">a<link rel=stylesheet href=\"file:///dev/zero\">b"
                        "<table background=\"https://x.test/b.png\"><tr><td style=\"background-image:url(x)\">c</td></tr>"
                        "</table><object data=x>d</object><video src=x>e</video><audio src=x>f</audio><iframe src=x>g</iframe>"),
         QStringLiteral("ab<table><tr><td>c</td></tr></table>")},
        {"scripts, titles, heads, templates and what they hold",
         QStringLiteral("<html><head><title>T</title><meta charset=utf-8><script>if (a<b) x='</b>'</script></head>"
                        "<body>x<template><p>t</p></template><svg><text>s</text></svg></body></html>"),
         QStringLiteral("x")},
        {"forms and elements it does not know", QStringLiteral("<form><input value=v><select><option>o</select>"
                                                               "<button>Go</button></form><x-tag>y</x-tag><h7>z</h7>"),
         QStringLiteral("<div>Go</div>yz")},
        {"a table's caption is a cell of its own", QStringLiteral("<table><caption>C</caption><tr><td>d</td></tr></table>"),
         QStringLiteral("<table><tr><td><div>C</div></td></tr><tr><td>d</td></tr></table>")},
    };
    return cases;
}

// Link targets: only http and https addresses with a host and mailto addresses are kept, read after
// their references are decoded and their blanks and line breaks are dropped.
const std::vector<Case>& linkCases() {
    const auto link = [](const char* target) {
        return QStringLiteral("<a href=\"%1\">x</a>").arg(QString::fromLatin1(target));
    };
    static const std::vector<Case> cases{
        {"https", link("https://example.test/a?b=1&amp;c=2"), link("https://example.test/a?b=1&amp;c=2")},
        {"http in capitals, with blanks around", link("  HTTP://Example.TEST/ "), link("http://example.test/")},
        {"mailto", link("mailto:news@example.test"), link("mailto:news@example.test")},
        {"javascript", link("javascript:alert(1)"), QStringLiteral("x")},
        {"javascript in capitals", link("JavaScript:alert(1)"), QStringLiteral("x")},
        {"javascript spelled with a reference", link("jav&#x61;script:alert(1)"), QStringLiteral("x")},
        {"javascript spelled with a named reference", link("javascript&colon;alert(1)"), QStringLiteral("x")},
        {"javascript behind blanks", link(" \t javascript:alert(1)"), QStringLiteral("x")},
        {"javascript split by a tab and a line break", link("java&#9;scr&#10;ipt:alert(1)"), QStringLiteral("x")},
        {"https split by a tab", link("ht&#9;tps://example.test/"), link("https://example.test/")},
        {"data", link("data:text/html,x"), QStringLiteral("x")},
        {"file", link("file:///etc/passwd"), QStringLiteral("x")},
        {"vbscript", link("vbscript:x"), QStringLiteral("x")},
        {"relative", link("/notes"), QStringLiteral("x")},
        {"http without a host", link("http:notes"), QStringLiteral("x")},
        {"no target", QStringLiteral("<a name=\"n\">x</a>"), QStringLiteral("x")},
        {"a link in a link ends the first",
         QStringLiteral("<a href=\"https://a.test/\">a<a href=\"https://b.test/\">b</a>c"),
         QStringLiteral("<a href=\"https://a.test/\">a</a><a href=\"https://b.test/\">b</a>c")},
    };
    return cases;
}

// References, comments, CDATA, declarations, tags left open or standing alone.
const std::vector<Case>& markupCases() {
    static const std::vector<Case> cases{
        {"named and numbered references", QStringLiteral("&lt;&amp;&gt;&quot;&copy;&nbsp;&#65;&#x42;&#x1F600;"),
         QStringLiteral("&lt;&amp;&gt;&quot;\u00A9\u00A0AB") + QString::fromUcs4(U"\U0001F600")},
        {"references that stand for themselves or for nothing valid",
         QStringLiteral("AT&T &bogus; & &#; &#0; &#xD800; &#x110000;"),
         QStringLiteral("AT&amp;T &amp;bogus; &amp; &amp;#; \uFFFD \uFFFD \uFFFD")},
        {"comments and declarations hide what they hold",
         QStringLiteral("<!DOCTYPE html><?xml version=\"1.0\"?>a<!-- <b>b</b> -->c<!-->d<!--->e"),
         QStringLiteral("acde")},
        {"a comment left open hides the rest", QStringLiteral("a<!-- <b>b</b>"), QStringLiteral("a")},
        {"CDATA is text", QStringLiteral("<![CDATA[<b>x</b> & y]]>z"), QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; yz")},
        {"CDATA left open is text to the end", QStringLiteral("a<![CDATA[<b>"), QStringLiteral("a&lt;b&gt;")},
        {"elements left open are closed", QStringLiteral("<b>a<i>b<ul><li>c"),
         QStringLiteral("<b>a<i>b</i></b><ul><li>c</li></ul>")},
        {"close tags of nothing open are passed over", QStringLiteral("</b></table></td></li>a</p></ul>"), QStringLiteral("a")},
        {"a close tag ends what was opened within it", QStringLiteral("<b>a<i>b</b>c</i>"), QStringLiteral("<b>a<i>b</i></b>c")},
        {"inline elements end where a block starts", QStringLiteral("<b>a<p>b</p>c</b>"), QStringLiteral("<b>a</b><p>b</p>c")},
        {"a paragraph ends the paragraph it stands in", QStringLiteral("<p>a<p>b<h2>c"),
         QStringLiteral("<p>a</p><p>b</p><h2>c</h2>")},
        {"cells and rows outside a table get one", QStringLiteral("<td>a<td>b<tr><td>c"),
         QStringLiteral("<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>")},
        {"text right in a table or a list gets a cell or an item", QStringLiteral("<table>t<tr>r</table><ul>u</ul>"),
         QStringLiteral("<table><tr><td>t</td></tr><tr><td>r</td></tr></table><ul><li>u</li></ul>")},
        {"a tag left open at the end is dropped", QStringLiteral("a<b title=\"x"), QStringLiteral("a")},
        {"\">\" in a quoted value does not end the tag", QStringLiteral("<b title=\"a>b\" class='>'>x</b>"),
         QStringLiteral("<b>x</b>")},
        {"a \"<\" that starts no tag is text", QStringLiteral("1 < 2 <3 <> </ 4>"), QStringLiteral("1 &lt; 2 &lt;3 &lt;&gt; ")},
        {"self-closed elements hold nothing", QStringLiteral("<b/>a<p/>b<br/>c"), QStringLiteral("a<p></p>b<br>c")},
    };
    return cases;
}

// The bounds, each just under and just over.
const std::vector<Case>& boundCases() {
    const int cells = RichText::maxCells;
    const int span = RichText::maxSpan;
    const QString list = QStringLiteral("<ul><li>");
    static const std::vector<Case> cases{
        {"the longest rebuilt markup", times(QStringLiteral("x "), RichText::maxLength / 2), times(QStringLiteral("x "), RichText::maxLength / 2)},
        {"one character longer", times(QStringLiteral("x "), RichText::maxLength / 2) + u'x', {}, Bound::Length},
        {"the longest in markup of elements", times(QStringLiteral("<b>x</b><i> </i>"), RichText::maxLength / 16),
         times(QStringLiteral("<b>x</b><i> </i>"), RichText::maxLength / 16)},
        {"one element longer", times(QStringLiteral("<b>x</b><i> </i>"), RichText::maxLength / 16) + QStringLiteral("<b>x</b>"), {},
         Bound::Length},
        {"the most runs of one script and direction", alternating(RichText::maxScriptRuns),
         RichText::fromPlainText(alternating(RichText::maxScriptRuns))},
        {"one run more", alternating(RichText::maxScriptRuns + 1), {}, Bound::Runs},
        {"a row of the most cells", table(row(cells)), table(row(cells))},
        {"a row of one cell more", table(row(cells + 1)), {}, Bound::Cells},
        {"rows whose grid has the most cells", table(times(row(cells / 16), 16)), table(times(row(cells / 16), 16))},
        {"one row more", table(times(row(cells / 16), 17)), {}, Bound::Cells},
        {"cells spanning the widest a row may be",
         table(row(cells / span, QStringLiteral("<td colspan=\"%1\">x</td>").arg(span))),
         table(row(cells / span, QStringLiteral("<td colspan=\"%1\">x</td>").arg(span)))},
        {"one column more", table(row(cells / span, QStringLiteral("<td colspan=\"%1\">x</td>").arg(span)) + row(1, QStringLiteral("<td colspan=\"2\">x</td>"))),
         {}, Bound::Cells},
        // A cell spanning two rows pushes the next row's cells one column on: 2 x 512.
        {"a row span pushing the next row to the most cells",
         table(QStringLiteral("<tr><td rowspan=\"2\">x</td>") + times(QStringLiteral("<td>x</td>"), cells / 2 - 1) +
               QStringLiteral("</tr>") + row(cells / 2 - 1)),
         table(QStringLiteral("<tr><td rowspan=\"2\">x</td>") + times(QStringLiteral("<td>x</td>"), cells / 2 - 1) +
               QStringLiteral("</tr>") + row(cells / 2 - 1))},
        {"pushing it one column past", table(QStringLiteral("<tr><td rowspan=\"2\">x</td>") + times(QStringLiteral("<td>x</td>"), cells / 2 - 1) +
               QStringLiteral("</tr>") + row(cells / 2)),
         {}, Bound::Cells},
        {"tables together of the most cells", times(table(row(cells / 4)), 4), times(table(row(cells / 4)), 4)},
        {"one cell more", times(table(row(cells / 4)), 4) + table(row(1)), {}, Bound::Cells},
        {"the widest span", table(row(1, QStringLiteral("<td colspan=\"%1\">x</td>").arg(span))),
         table(row(1, QStringLiteral("<td colspan=\"%1\">x</td>").arg(span)))},
        {"a column span one wider", table(row(1, QStringLiteral("<td colspan=\"%1\">x</td>").arg(span + 1))), {}, Bound::Span},
        {"a row span one longer", table(row(1, QStringLiteral("<td rowspan=\"%1\">x</td>").arg(span + 1))), {}, Bound::Span},
        {"elements nested to the bound", nested(list, RichText::maxNesting / 2, QStringLiteral("x"), QStringLiteral("</li></ul>")),
         nested(list, RichText::maxNesting / 2, QStringLiteral("x"), QStringLiteral("</li></ul>"))},
        {"one level deeper", nested(list, RichText::maxNesting / 2, QStringLiteral("<b>x</b>"), QStringLiteral("</li></ul>")), {},
         Bound::Nesting},
        {"elements left open one level past the bound", times(QStringLiteral("<b>x"), RichText::maxNesting + 1), {},
         Bound::Nesting},
        {"a list of the most items", QStringLiteral("<ul>%1</ul>").arg(times(QStringLiteral("<li>x</li>"), RichText::maxListItems)),
         QStringLiteral("<ul>%1</ul>").arg(times(QStringLiteral("<li>x</li>"), RichText::maxListItems))},
        {"one item more, its list's tags left out", times(QStringLiteral("<li>x"), RichText::maxListItems + 1), {}, Bound::Items},
        {"lists of the most items each, one within an item of the other",
         QStringLiteral("<ul><li>a<ul>%1</ul></li>%1</ul>").arg(times(QStringLiteral("<li>x</li>"), RichText::maxListItems - 1)),
         QStringLiteral("<ul><li>a<ul>%1</ul></li>%1</ul>").arg(times(QStringLiteral("<li>x</li>"), RichText::maxListItems - 1))},
        {"the most blocks", times(QStringLiteral("<p>x</p>"), RichText::maxBlocks), times(QStringLiteral("<p>x</p>"), RichText::maxBlocks)},
        {"one block more, an item", times(QStringLiteral("<p>x</p>"), RichText::maxBlocks - 1) + QStringLiteral("<ul><li>x"), {},
         Bound::Blocks},
        {"tables nested to the bound",
         nested(QStringLiteral("<table><tr><td>"), RichText::maxTableNesting, QStringLiteral("x"), QStringLiteral("</td></tr></table>")),
         nested(QStringLiteral("<table><tr><td>"), RichText::maxTableNesting, QStringLiteral("x"), QStringLiteral("</td></tr></table>"))},
        {"one table deeper",
         nested(QStringLiteral("<table><tr><td>"), RichText::maxTableNesting + 1, QStringLiteral("x"), QStringLiteral("</td></tr></table>")),
         {}, Bound::Tables},
    };
    return cases;
}

// Runs without a line-break opportunity get one (a zero-width space) once they are maxRun long,
// counted through inline elements and what writes nothing; a character keeps maxMarks marks.
const std::vector<Case>& runCases() {
    const QString zwsp(QChar(0x200B));
    const auto x = [](qsizetype n) { return QString(n, u'x'); };
    const QString mark(QChar(0x0301));
    static const std::vector<Case> cases{
        {"a run gets an opportunity every maxRun characters", x(2 * RichText::maxRun + 6),
         x(RichText::maxRun) + zwsp + x(RichText::maxRun) + zwsp + x(6)},
        {"a run through inline elements is counted whole",
         QStringLiteral("<b>%1</b><i>%1</i>").arg(x(RichText::maxRun - 4)),
         QStringLiteral("<b>%1</b><i>%2</i>").arg(x(RichText::maxRun - 4), x(4) + zwsp + x(RichText::maxRun - 8))},
        {"and through end tags of nothing open, comments and elements passed over",
         x(RichText::maxRun - 4) + QStringLiteral("</p></td><!-- c --><x-y></x-y><img src=x>") + x(8),
         x(RichText::maxRun) + zwsp + x(4)},
        {"words, blocks and line breaks end a run",
         QStringLiteral("%1 %1<p>%1</p><ul><li>%1</li></ul>%1<br>%1").arg(x(RichText::maxRun - 1)),
         QStringLiteral("%1 %1<p>%1</p><ul><li>%1</li></ul>%1<br>%1").arg(x(RichText::maxRun - 1))},
        {"a run in preformatted text", QStringLiteral("<pre>%1</pre>").arg(x(RichText::maxRun + 1)),
         QStringLiteral("<pre>%1</pre>").arg(x(RichText::maxRun) + zwsp + x(1))},
        {"a character keeps maxMarks marks", QStringLiteral("<p>a") + mark.repeated(RichText::maxMarks + 10) + QStringLiteral("b</p>"),
         QStringLiteral("<p>a") + mark.repeated(RichText::maxMarks) + QStringLiteral("b</p>")},
        {"counted through elements and references",
         QStringLiteral("a<b>%1</b><i>%1</i>").arg(QStringLiteral("&#x301;").repeated(RichText::maxMarks - 5)),
         QStringLiteral("a<b>%1</b><i>%2</i>").arg(mark.repeated(RichText::maxMarks - 5), mark.repeated(5))},
    };
    return cases;
}

std::vector<Case> allCases() {
    std::vector<Case> all;
    for (const auto* group : {&keptCases(), &textOnlyCases(), &linkCases(), &markupCases(), &boundCases(), &runCases()})
        all.insert(all.end(), group->begin(), group->end());
    return all;
}

TEST(RichText, RebuiltFromTheAllowedSet) {
    for (const Case& c : allCases()) {
        SCOPED_TRACE(c.what);
        const RichText::Rebuilt rebuilt = RichText::rebuild(c.markup);
        EXPECT_EQ(rebuilt.past, c.past);
        EXPECT_EQ(rebuilt.rich(), c.past == Bound::None);
        EXPECT_EQ(rebuilt.markup, c.rebuilt) << c.markup.left(300).toStdString();
        if (rebuilt.rich()) {
            EXPECT_EQ(rebuilt.measure.length, rebuilt.markup.size());
            EXPECT_EQ(rebuilt.measure.past(), Bound::None);
        } else {
            EXPECT_EQ(rebuilt.measure.past(), c.past);  // the figure past the bound is the one read
        }
    }
}

// What Qt makes of the rebuilt markup: the grid and the nesting of tables counted, and nothing it
// refers to asked for.
class RecordingDocument : public QTextDocument {
public:
    QList<QUrl> asked;

protected:
    QVariant loadResource(int, const QUrl& name) override {
        asked.append(name);
        return {};
    }
};

struct Tables {
    int cells = 0;
    int depth = 0;
};

Tables tablesBelow(const QTextFrame* frame) {
    Tables found;
    for (const QTextFrame* child : frame->childFrames()) {
        const Tables inner = tablesBelow(child);
        found.cells += inner.cells;
        int depth = inner.depth;
        if (const auto* table = qobject_cast<const QTextTable*>(child)) {
            found.cells += table->rows() * table->columns();
            ++depth;
        }
        found.depth = std::max(found.depth, depth);
    }
    return found;
}

TEST(RichText, QtReadsTheGridAndTheNestingCounted) {
    std::vector<Case> all = allCases();
    for (const auto& shape : velmora::test::hostileMarkup())
        all.push_back({shape.what.c_str(), QString::fromStdString(shape.markup), {}, Bound::None});
    all.push_back({"the largest grid two deep",
                   QString::fromStdString(velmora::test::tablesOfCells(RichText::maxCells, RichText::maxTableNesting)), {},
                   Bound::None});
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        const RichText::Rebuilt rebuilt = RichText::rebuild(c.markup);
        if (!rebuilt.rich()) continue;
        RecordingDocument document;
        document.setHtml(rebuilt.markup);
        const Tables tables = tablesBelow(document.rootFrame());
        EXPECT_EQ(tables.cells, rebuilt.measure.cells);
        EXPECT_EQ(tables.depth, rebuilt.measure.tables);
        EXPECT_TRUE(document.asked.isEmpty()) << document.asked.first().toString().toStdString();
        // Written as it would be written again.
        EXPECT_EQ(RichText::rebuild(rebuilt.markup).markup, rebuilt.markup);
    }
}

// What a layout of `markup` pays for, as Qt reads it: over each line's flow, the longest run between
// line-break opportunities and the most code points of one character.
struct Runs {
    qsizetype longest = 0;
    qsizetype codePoints = 0;
    QString text;  // without the zero-width spaces
};

Runs runsLaidOut(const QString& markup) {
    QTextDocument document;
    document.setHtml(markup);
    Runs runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
        for (qsizetype at = 0, next = 0; (next = lines.toNextBoundary()) >= 0; at = next)
            runs.longest = std::max(runs.longest, next - at);
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype at = 0, next = 0; (next = characters.toNextBoundary()) >= 0; at = next)
            runs.codePoints = std::max(runs.codePoints, qsizetype(QStringView(text).mid(at, next - at).toUcs4().size()));
        runs.text += text + u'\n';
    }
    runs.text.remove(QChar(0x200B));
    return runs;
}

// The shapes whose runs held the window, as rich text and as plain text: what Qt lays out of them
// has no run longer than maxRun (and the character that passes it) and no character of more than
// maxMarks marks.
TEST(RichText, RunsQtLaysOutAreBounded) {
    const QString mark(QChar(0x0301));
    const QString bold = QStringLiteral("<b>").repeated(40);
    const QString boldLetter = QString::fromUcs4(U"\U0001D400");  // a letter outside the first plane
    struct Shape {
        const char* what;
        QString markup;
    };
    const Shape shapes[] = {
        {"Hebrew and Latin letters in turn, one word of 64 Ki", QString::fromUtf16(u"\u05d0a").repeated(32768)},
        {"Latin and Cyrillic letters in turn", QString::fromUtf16(u"a\u0431").repeated(32768)},
        {"40 bold elements and 128 Ki of one word", bold + QString(128 * 1024, u'x')},
        {"65,000 combining marks on one letter", QStringLiteral("<p>a") + mark.repeated(65000)},
        {"marks as references through elements", QStringLiteral("a") + QStringLiteral("<b>&#x301;</b>").repeated(5000)},
        {"a word through inline elements", QStringLiteral("<b>xx</b><i>yy</i>").repeated(4096)},
        {"a word through end tags of nothing open", QStringLiteral("xxxxxxxxxx</p></li></td>").repeated(2000)},
        {"a word through comments and unknown elements", QStringLiteral("xx<!-- -->yy<x-a>zz</x-a>").repeated(2000)},
        {"letters joined by no-break spaces", QStringLiteral("a&nbsp;").repeated(16384)},
        {"one character of 65,000 leading consonants", QString(65000, QChar(0x1100))},
        {"letters outside the first plane", boldLetter.repeated(20000)},
        {"marks on a letter outside the first plane", boldLetter + mark.repeated(1000)},
        {"a preformatted line", QStringLiteral("<pre>") + QString(60000, u'x') + QStringLiteral("</pre>")},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        for (const bool plain : {false, true}) {
            SCOPED_TRACE(plain ? "as plain text" : "as rich text");
            const Runs runs = runsLaidOut(plain ? RichText::fromPlainText(shape.markup) : RichText::shown(shape.markup).markup);
            EXPECT_LE(runs.longest, RichText::maxRun + 2 * (RichText::maxMarks + 1));
            EXPECT_LE(runs.codePoints, RichText::maxMarks + 1);
            EXPECT_GT(runs.text.size(), 20);
        }
    }
    // The marks past the bound are dropped, the rest kept.
    EXPECT_EQ(runsLaidOut(RichText::shown(QStringLiteral("<p>a") + mark.repeated(65000)).markup).text,
              QStringLiteral("a") + mark.repeated(RichText::maxMarks) + u'\n');
    EXPECT_EQ(runsLaidOut(RichText::shown(bold + QString(128 * 1024, u'x')).markup).text.size(), 128 * 1024 + 1);
}

// Real texts break at blanks, between ideographs and syllables, and keep every character.
TEST(RichText, RealTextsKeepTheirRuns) {
    struct Text {
        const char* what;
        QString text;
    };
    const Text texts[] = {
        {"English", QStringLiteral("Exporting a PNG of 12 megapixels no longer holds the list; see "
                                   "https://example.test/issues/1234/comments?page=2 for the details.")},
        {"German compounds", QStringLiteral("Bildkomprimierungseinstellungen und Farbraumkonvertierungsprobleme")},
        {"Arabic", QString::fromUtf8("تم تحسين ضغط الصور بشكل كبير في هذا الإصدار")},
        {"Hebrew", QString::fromUtf8("שיפרנו את דחיסת התמונות בגרסה הזו")},
        {"Chinese", QString::fromUtf8("本版本大幅改进了图片压缩速度，并修复了用户报告的问题。").repeated(20)},
        {"Japanese", QString::fromUtf8("このバージョンでは画像の圧縮が速くなりました。").repeated(20)},
        {"Korean", QString::fromUtf8("이번 버전에서는 이미지 압축 속도가 크게 향상되었습니다.")},
        {"Hindi", QString::fromUtf8("इस संस्करण में चित्रों का संपीड़न तेज़ हो गया है।")},
        {"Thai", QString::fromUtf8("รุ่นนี้บีบอัดรูปภาพได้เร็วขึ้น")},
        {"Vietnamese, its marks decomposed", QString::fromUtf8("Tie\u0302\u0301ng Vie\u0323\u0302t co\u0301 da\u0302\u0301u")},
        {"emoji sequences", QString::fromUtf8("👨‍👩‍👧‍👦 👍🏽 🇩🇪 🏳️‍🌈")},
        {"six scripts' letters in turn, without blanks", QString::fromUtf8("aب中कก한").repeated(2000)},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(RichText::rebuild(t.text).markup, t.text.toHtmlEscaped());
        EXPECT_EQ(RichText::fromPlainText(t.text), t.text.toHtmlEscaped());
        EXPECT_EQ(RichText::rebuild(QStringLiteral("<p><b>%1</b> <i>%1</i></p>").arg(t.text.left(200))).markup,
                  QStringLiteral("<p><b>%1</b> <i>%1</i></p>").arg(t.text.left(200).toHtmlEscaped()));
    }
}

TEST(RichText, TheHostileShapes) {
    struct Expected {
        const char* what;
        Bound past;
    };
    const Expected expected[] = {
        {"a cell of colspan 20000 and 20 rows", Bound::Span},
        {"8 paragraphs of line-height 9999999%", Bound::None},
        {"734 cells in tables two deep", Bound::None},
        {"200 cells of colspan 20480", Bound::Span},
        {"200 rows of rowspan 65535", Bound::Span},
        {"18 nested tables", Bound::Tables},
        {"64 Ki of Hebrew and Latin letters in turn, one word", Bound::Runs},
        {"64 Ki of Latin and Cyrillic letters in turn, one word", Bound::Runs},
        {"40 bold elements and 128 Ki of one word", Bound::Nesting},
        {"65,000 combining marks on one letter", Bound::None},
        {"Hebrew and Latin letters in turn past a bound", Bound::Nesting},
        {"65,000 combining marks on one letter past a bound", Bound::Nesting},
        {"one list of 20,000 items", Bound::Items},
        {"32 Ki paragraphs of one letter", Bound::Blocks},
    };
    const auto shapes = velmora::test::hostileMarkup();
    ASSERT_EQ(shapes.size(), std::size(expected));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(shapes[i].what);
        ASSERT_EQ(shapes[i].what, expected[i].what);
        const RichText::Rebuilt rebuilt = RichText::rebuild(QString::fromStdString(shapes[i].markup));
        EXPECT_EQ(rebuilt.past, expected[i].past);
        EXPECT_FALSE(rebuilt.plain.isEmpty());
    }
    const RichText::Rebuilt cells = RichText::rebuild(QString::fromStdString(shapes[2].markup));
    EXPECT_EQ(cells.measure.cells, 734);
    EXPECT_EQ(cells.measure.tables, 2);
    EXPECT_EQ(RichText::rebuild(QString::fromStdString(shapes[1].markup)).markup, times(QStringLiteral("<p>x</p>"), 8));
}

// A text past a bound shows as its plain text: one line for each block, cell, item and line break,
// white space collapsed but in preformatted text, nothing of what is not shown; past the bound of
// plain text it is cut at a line, with an ellipsis.
TEST(RichText, PlainTextOfATextPastABound) {
    const QString tooDeep = times(QStringLiteral("<table><tr><td>"), RichText::maxTableNesting + 1);
    struct PlainCase {
        const char* what;
        QString markup;
        QString plain;
    };
    const PlainCase cases[] = {
        {"blocks, items, cells and line breaks as lines",
         tooDeep + QStringLiteral("<p>one</p><ul><li>two<li>three</ul><table><tr><td>a<td>b</table>four<br>five<br><br>six"),
         QStringLiteral("one\ntwo\nthree\na\nb\nfour\nfive\n\nsix")},
        {"white space collapsed, kept in preformatted text",
         tooDeep + QStringLiteral("  a \n\t b <pre> c\n  d</pre>"), QStringLiteral("a b\n c\n  d")},
        {"references read, hidden parts left out",
         tooDeep + QStringLiteral("a &lt; b &amp;&amp; c<script>x</script><style>y</style><!-- z --><![CDATA[<w>]]>"),
         QStringLiteral("a < b && c<w>")},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RichText::Rebuilt rebuilt = RichText::rebuild(c.markup);
        ASSERT_FALSE(rebuilt.rich());
        EXPECT_EQ(rebuilt.plain, c.plain);
        EXPECT_EQ(rebuilt.plainLength, c.plain.size());
        const RichText::Shown shown = RichText::shown(c.markup);
        EXPECT_EQ(shown.form, RichText::Shown::Form::Plain);
        EXPECT_EQ(shown.markup, RichText::fromPlainText(c.plain));
        EXPECT_EQ(shown.why, RichText::describe(Bound::Tables, rebuilt.measure));
    }
}

TEST(RichText, PlainTextPastItsBoundIsCutAtALine) {
    const qsizetype bound = RichText::maxPlainLength;
    const QString line = QStringLiteral("<p>") + QString(99, u'x') + QStringLiteral("</p>");  // 100 with its line break
    struct CutCase {
        const char* what;
        QString markup;
        RichText::Shown::Form form;
        QString shownPlain;
    };
    // Texts past a bound of rich text.
    const QString tooDeep = times(QStringLiteral("<table><tr><td>"), RichText::maxTableNesting + 1);
    const QString longest(bound, u'y');
    const QString lines = tooDeep + times(line, bound / 100 + 1);
    const QString linesPlain = times(QString(99, u'x') + u'\n', bound / 100 + 1).chopped(1);
    const CutCase cases[] = {
        {"plain text of the longest length", tooDeep + longest, RichText::Shown::Form::Plain, longest},
        {"one character longer, in one line: cut at the bound", tooDeep + longest + u'y', RichText::Shown::Form::Cut,
         longest + QStringLiteral("\n\u2026")},
        {"lines past the bound: cut at the last line within it", lines, RichText::Shown::Form::Cut,
         linesPlain.left(linesPlain.lastIndexOf(u'\n', bound)) + QStringLiteral("\n\u2026")},
        {"4 MiB of text", QString(4 * 1024 * 1024, u'z'), RichText::Shown::Form::Cut,
         QString(bound, u'z') + QStringLiteral("\n\u2026")},
        {"the most lines of one letter", tooDeep + times(QStringLiteral("<p>x</p>"), RichText::maxPlainLines),
         RichText::Shown::Form::Plain, times(QStringLiteral("x\n"), RichText::maxPlainLines).chopped(1)},
        {"one line more: cut after the most lines", tooDeep + times(QStringLiteral("<p>x</p>"), RichText::maxPlainLines + 1),
         RichText::Shown::Form::Cut, times(QStringLiteral("x\n"), RichText::maxPlainLines) + QStringLiteral("\u2026")},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RichText::Shown shown = RichText::shown(c.markup);
        EXPECT_EQ(shown.form, c.form);
        EXPECT_EQ(shown.markup, RichText::fromPlainText(c.shownPlain));
        EXPECT_FALSE(shown.why.isEmpty());
        EXPECT_EQ(shown.plainLength, RichText::rebuild(c.markup).plainLength);
    }
    EXPECT_EQ(RichText::shown(lines).plainLength, linesPlain.size());
    EXPECT_EQ(RichText::cutPlainText(QStringLiteral("ab\ncd\nef"), 5), QStringLiteral("ab\ncd\n\u2026"));
    EXPECT_EQ(RichText::cutPlainText(QStringLiteral("ab\ncd\nef"), 4), QStringLiteral("ab\n\u2026"));
    EXPECT_EQ(RichText::cutPlainText(QStringLiteral("ab\ncd"), 5), QStringLiteral("ab\ncd"));
    // Past the runs of one script and direction: at the last line within them.
    const QString scripts = QString::fromUtf16(u"ab\n\u0430\u0431\nab");
    EXPECT_EQ(RichText::cutPlainText(scripts, 100, 3), scripts);
    EXPECT_EQ(RichText::cutPlainText(scripts, 100, 2), QString::fromUtf16(u"ab\n\u0430\u0431\n\u2026"));
    EXPECT_EQ(RichText::cutPlainText(alternating(10), 100, 4), alternating(4) + QStringLiteral("\n\u2026"));
    const QString runs = alternating(RichText::maxScriptRuns + 100);
    const RichText::Shown shown = RichText::shown(runs);
    EXPECT_EQ(shown.form, RichText::Shown::Form::Cut);
    EXPECT_EQ(shown.plainRuns, RichText::maxScriptRuns + 100);
    EXPECT_EQ(shown.markup, RichText::fromPlainText(alternating(RichText::maxScriptRuns) + QStringLiteral("\n\u2026")));
}

// A label of a line or two shows the rebuilt markup up to maxLabelLength characters of text; a
// longer text, or one past a bound, as its plain text on one line, cut there.
TEST(RichText, LabelsShowALineOrTwo) {
    const qsizetype bound = RichText::maxLabelLength;
    const QString longest = times(QStringLiteral("<b>x</b> "), bound / 2);
    struct LabelCase {
        const char* what;
        QString markup;
        RichText::Shown::Form form;
        QString shown;
    };
    const LabelCase cases[] = {
        {"rich", QStringLiteral("<b>Open</b> the notes"), RichText::Shown::Form::Rich, QStringLiteral("<b>Open</b> the notes")},
        {"the longest", longest, RichText::Shown::Form::Rich, longest},
        {"one character longer", longest + u'x', RichText::Shown::Form::Cut,
         RichText::fromPlainText(times(QStringLiteral("x "), bound / 2) + QChar(0x2026))},
        {"past a bound: its lines joined",
         times(QStringLiteral("<table><tr><td>"), RichText::maxTableNesting + 1) + QStringLiteral("a<p>b</p>c"),
         RichText::Shown::Form::Plain, QStringLiteral("a b c")},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RichText::Shown shown = RichText::shownInLabel(c.markup);
        EXPECT_EQ(shown.form, c.form);
        EXPECT_EQ(shown.markup, c.shown);
        EXPECT_EQ(shown.why.isEmpty(), c.form == RichText::Shown::Form::Rich);
    }
}

// Hostile texts as large as a feed hands over are read once, whatever they nest: the plain text of
// each is whole and the bound met is the first one.
TEST(RichText, FeedSizedTextsAreReadOnce) {
    const qsizetype large = 4 * 1024 * 1024;
    struct LargeCase {
        const char* what;
        QString markup;
        Bound past;
        qsizetype plainLength;
    };
    const QString tableOpen = QStringLiteral("<table><tr><td>");
    const LargeCase cases[] = {
        {"tables left open", times(tableOpen, large / tableOpen.size()), Bound::Tables, 0},
        {"bold left open", times(QStringLiteral("<b>x"), large / 4), Bound::Nesting, large / 4},
        {"close tags of nothing open", times(QStringLiteral("</i>"), large / 4) + QStringLiteral("x"), Bound::None, 1},
        {"bold left open, then close tags of something else",
         times(QStringLiteral("<b>"), RichText::maxNesting) + times(QStringLiteral("</i>"), large / 4) + QStringLiteral("x"),
         Bound::None, 1},
        {"references", times(QStringLiteral("&amp;"), large / 5), Bound::Length, large / 5},
        {"a comment left open", QStringLiteral("<!--") + QString(large, u'-'), Bound::None, 0},
        {"cells", times(QStringLiteral("<td>x"), large / 5), Bound::Cells, 2 * (large / 5) - 1},
    };
    for (const LargeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RichText::Rebuilt rebuilt = RichText::rebuild(c.markup);
        EXPECT_EQ(rebuilt.past, c.past);
        EXPECT_EQ(rebuilt.plainLength, c.plainLength);
        EXPECT_LE(rebuilt.plain.size(), RichText::maxPlainLength + 1);
    }
}

TEST(RichText, MeasuresAddUp) {
    RichText::Measure whole{100, 10, 2, 5, 1};
    whole += RichText::Measure{RichText::maxLength - 100, RichText::maxCells - 10, 3, 4, 2};
    EXPECT_EQ(whole.past(), Bound::None);
    EXPECT_EQ(whole.span, 3);
    EXPECT_EQ(whole.nesting, 5);
    EXPECT_EQ(whole.tables, 2);
    whole += RichText::Measure{0, 1, 0, 0, 0};
    EXPECT_EQ(whole.past(), Bound::Cells);
    whole += RichText::Measure{1, 0, 0, 0, 0};
    EXPECT_EQ(whole.past(), Bound::Length);
    RichText::Measure runs{0, 0, 0, 0, 0, RichText::maxScriptRuns};
    EXPECT_EQ(runs.past(), Bound::None);
    runs += RichText::Measure{0, 0, 0, 0, 0, 1};
    EXPECT_EQ(runs.past(), Bound::Runs);
    // Blocks add up; a list's items are its own.
    RichText::Measure lists{0, 0, 0, 0, 0, 0, RichText::maxListItems, RichText::maxBlocks - 1};
    lists += RichText::Measure{0, 0, 0, 0, 0, 0, RichText::maxListItems, 1};
    EXPECT_EQ(lists.past(), Bound::None);
    lists += RichText::Measure{0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(lists.past(), Bound::Blocks);
}

TEST(RichText, PlainTextShownAsItStands) {
    EXPECT_EQ(RichText::fromPlainText(QStringLiteral("a<b> & \"c\"\nd")),
              QStringLiteral("a&lt;b&gt; &amp; &quot;c&quot;<br>d"));
    QTextDocument document;
    document.setHtml(RichText::fromPlainText(QStringLiteral("<table><tr><td>x\ny")));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("<table><tr><td>x\ny"));
    // The plain form rebuilt is itself.
    EXPECT_EQ(RichText::rebuild(RichText::fromPlainText(QStringLiteral("a<b> & \"c\"\nd"))).markup,
              RichText::fromPlainText(QStringLiteral("a<b> & \"c\"\nd")));
}

}  // namespace
