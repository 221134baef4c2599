// Outside rich text rebuilt from the allowed set: what is kept and how it is written, what gives its
// text only, link targets decoded before their scheme is read, references, comments, CDATA, tags
// left open or standing alone, each bound just under and just over (the grid counted with its
// spans), nothing added to the text, the plain text of a text past a bound and its cut, and the
// rebuilt markup as Qt reads it: the same grid and nesting as counted, nothing fetched, the text
// as it came, and the same markup and plain text when rebuilt again, for random markup too. The
// plain text as rich text, its excerpt, and the head of rebuilt markup.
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

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>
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

// Nothing is added to the text and nothing taken from it: a run without a line-break opportunity
// of any length, through inline elements or not, every mark of a character, any number of runs of
// one script. The texts whose copy took zero-width spaces along.
const std::vector<Case>& wholeTextCases() {
    const auto x = [](qsizetype n) { return QString(n, u'x'); };
    const QString mark(QChar(0x0301));
    const QString japanese = QString::fromUtf8("このバージョンでは画像の圧縮が速くなりました。").repeated(2200);
    static const std::vector<Case> cases{
        {"a run of any length", x(4096), x(4096)},
        {"a run through inline elements", QStringLiteral("<b>%1</b><i>%1</i>").arg(x(40)), QStringLiteral("<b>%1</b><i>%1</i>").arg(x(40))},
        {"and through end tags of nothing open, comments and elements passed over",
         x(40) + QStringLiteral("</p></td><!-- c --><x-y></x-y><img src=x>") + x(8), x(48)},
        {"a run in preformatted text", QStringLiteral("<pre>%1</pre>").arg(x(100)), QStringLiteral("<pre>%1</pre>").arg(x(100))},
        {"a character keeps every mark", QStringLiteral("<p>a") + mark.repeated(300) + QStringLiteral("b</p>"),
         QStringLiteral("<p>a") + mark.repeated(300) + QStringLiteral("b</p>")},
        {"marks as references through elements",
         QStringLiteral("a<b>%1</b><i>%1</i>").arg(QStringLiteral("&#x301;").repeated(40)),
         QStringLiteral("a<b>%1</b><i>%1</i>").arg(mark.repeated(40))},
        {"runs of one script of any number", alternating(64 * 1024), alternating(64 * 1024)},
        {"a Japanese changelog of 50 K characters", QStringLiteral("<p>%1</p>").arg(japanese), QStringLiteral("<p>%1</p>").arg(japanese)},
        {"a checksum", QStringLiteral("<p>SHA-256: <code>e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855</code></p>"),
         QStringLiteral("<p>SHA-256: <code>e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855</code></p>")},
        {"an e-mail address, a file name, a web address, a number",
         QStringLiteral("Write to image-compression-support.team@example-company.test about "
                        "Zelto_Image_Compressor_4.12.0_x86-64_portable.tar.gz, see "
                        "https://downloads.example-company.test/releases/4.12.0/checksums.txt, build 20240611123456789012"),
         QStringLiteral("Write to image-compression-support.team@example-company.test about "
                        "Zelto_Image_Compressor_4.12.0_x86-64_portable.tar.gz, see "
                        "https://downloads.example-company.test/releases/4.12.0/checksums.txt, build 20240611123456789012")},
        {"white space Qt collapses, collapsed; no-break spaces kept",
         QString::fromUtf16(u"a　　b  c  d"), QString::fromUtf16(u"a b c  d")},
    };
    return cases;
}

std::vector<Case> allCases() {
    std::vector<Case> all;
    for (const auto* group : {&keptCases(), &textOnlyCases(), &linkCases(), &markupCases(), &boundCases(), &wholeTextCases()})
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

// The text Qt reads of markup: a new line between blocks and for each line separator, no-break
// spaces as they are.
QString textQtReads(const QString& markup) {
    QTextDocument document;
    document.setHtml(markup);
    return document.toRawText().replace(QChar(0x2028), u'\n').replace(QChar(0x2029), u'\n');
}

// The shapes whose runs held the window, as rich text and as plain text: Qt reads them as they
// came, every character and mark, nothing added.
TEST(RichText, QtReadsTheTextAsItCame) {
    const QString mark(QChar(0x0301));
    const QString bold = QStringLiteral("<b>").repeated(40);
    const QString boldLetter = QString::fromUcs4(U"\U0001D400");  // a letter outside the first plane
    struct Shape {
        const char* what;
        QString markup;
        QString text;
    };
    const Shape shapes[] = {
        {"Hebrew and Latin letters in turn, one word of 64 Ki", QString::fromUtf16(u"\u05d0a").repeated(32768),
         QString::fromUtf16(u"\u05d0a").repeated(32768)},
        {"Latin and Cyrillic letters in turn", alternating(65536), alternating(65536)},
        {"40 bold elements and 128 Ki of one word, past a bound", bold + QString(128 * 1024, u'x'), QString(128 * 1024, u'x')},
        {"65,000 combining marks on one letter", QStringLiteral("<p>a") + mark.repeated(65000), u'a' + mark.repeated(65000)},
        {"marks as references through elements", QStringLiteral("a") + QStringLiteral("<b>&#x301;</b>").repeated(5000),
         u'a' + mark.repeated(5000)},
        {"a word through inline elements", QStringLiteral("<b>xx</b><i>yy</i>").repeated(4096), QStringLiteral("xxyy").repeated(4096)},
        {"a word through end tags of nothing open", QStringLiteral("xxxxxxxxxx</p></li></td>").repeated(2000), QString(20000, u'x')},
        {"a word through comments and unknown elements", QStringLiteral("xx<!-- -->yy<x-a>zz</x-a>").repeated(2000),
         QStringLiteral("xxyyzz").repeated(2000)},
        {"letters joined by no-break spaces", QStringLiteral("a&nbsp;").repeated(16384), QString::fromUtf16(u"a\u00a0").repeated(16384)},
        {"one character of 65,000 leading consonants", QString(65000, QChar(0x1100)), QString(65000, QChar(0x1100))},
        {"letters outside the first plane", boldLetter.repeated(20000), boldLetter.repeated(20000)},
        {"marks on a letter outside the first plane", boldLetter + mark.repeated(1000), boldLetter + mark.repeated(1000)},
        {"a preformatted line", QStringLiteral("<pre>") + QString(60000, u'x') + QStringLiteral("</pre>"), QString(60000, u'x')},
        {"preformatted lines", QStringLiteral("a<pre>\n  b  \n\n\tc</pre>d"), QStringLiteral("a\n  b  \n\n\tc\nd")},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const RichText::Rebuilt rebuilt = RichText::rebuild(shape.markup);
        EXPECT_EQ(rebuilt.plain, shape.text);
        if (rebuilt.rich()) {
            EXPECT_EQ(textQtReads(rebuilt.markup), shape.text);
        }
        EXPECT_EQ(textQtReads(RichText::shown(shape.markup).markup), shape.text);
        EXPECT_EQ(textQtReads(RichText::fromPlainText(shape.text)), shape.text);
    }
}

// Real texts keep every character, as rich text and as plain text.
TEST(RichText, RealTextsAreKeptWhole) {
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
        EXPECT_EQ(RichText::rebuild(RichText::fromPlainText(t.text)).plain, t.text);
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
        {"64 Ki of Hebrew and Latin letters in turn, one word", Bound::None},
        {"64 Ki of Latin and Cyrillic letters in turn, one word", Bound::None},
        {"40 bold elements and 128 Ki of one word", Bound::Nesting},
        {"65,000 combining marks on one letter", Bound::None},
        {"Hebrew and Latin letters in turn past a bound", Bound::Nesting},
        {"65,000 combining marks on one letter past a bound", Bound::Nesting},
        {"one list of 20,000 items", Bound::Items},
        {"32 Ki paragraphs of one letter", Bound::Blocks},
        {"256 Ki Hangul syllables without a blank", Bound::None},
        {"a Thai letter and 253,000 replacement characters", Bound::None},
        {"a Thai letter and 253,000 no-break spaces", Bound::None},
        {"a Thai letter and 253,000 punctuation marks", Bound::None},
        {"zero-width spaces between 64 Ki empty elements", Bound::None},
        {"250,000 ideographs", Bound::None},
        {"50,000 line breaks after a letter", Bound::None},
        {"9,000 paragraphs of one letter", Bound::Blocks},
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
        {"32 Ki lines of one letter, whole", tooDeep + times(QStringLiteral("<p>x</p>"), 32 * 1024),
         RichText::Shown::Form::Plain, times(QStringLiteral("x\n"), 32 * 1024).chopped(1)},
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
    // Runs of one script, however many, are no bound.
    EXPECT_EQ(RichText::shown(alternating(64 * 1024)).form, RichText::Shown::Form::Rich);
}

// A plain text past its limit is cut at its last line break when that keeps at least half of what
// fits, else at the limit itself, never between the two halves of a surrogate pair.
TEST(RichText, CutPlainTextKeepsMostOfTheText) {
    const qsizetype bound = RichText::maxPlainLength;
    const QString ellipsis = QStringLiteral("\n\u2026");
    const QString clef = QStringLiteral("\U0001D11E");  // two UTF-16 code units
    struct Case {
        const char* what;
        QString plain;
        qsizetype limit;
        QString cut;
    };
    const Case cases[] = {
        {"within the limit", QStringLiteral("ab\ncd"), 5, QStringLiteral("ab\ncd")},
        {"the last of two breaks", QStringLiteral("ab\ncd\nef"), 5, QStringLiteral("ab\ncd") + ellipsis},
        {"a break at half the limit", QStringLiteral("ab\ncd\nef"), 4, QStringLiteral("ab") + ellipsis},
        {"a break before half the limit", QStringLiteral("a\nbcdefgh"), 6, QStringLiteral("a\nbcde") + ellipsis},
        {"no break", QStringLiteral("abcdef"), 4, QStringLiteral("abcd") + ellipsis},
        {"a break first", QStringLiteral("\nabcdef"), 4, QStringLiteral("\nabc") + ellipsis},
        {"a break at 1 and 200 K characters after it", QStringLiteral("a\n") + QString(200 * 1000, u'z'), bound,
         QStringLiteral("a\n") + QString(bound - 2, u'z') + ellipsis},
        {"a line of 200 K characters after a long one", QString(bound - 10, u'y') + u'\n' + QString(200 * 1000, u'z'),
         bound, QString(bound - 10, u'y') + ellipsis},
        {"a pair across the limit", QStringLiteral("abc") + clef + QStringLiteral("de"), 4, QStringLiteral("abc") + ellipsis},
        {"a pair ending at the limit", QStringLiteral("ab") + clef + QStringLiteral("de"), 4,
         QStringLiteral("ab") + clef + ellipsis},
        {"a pair across the limit after an early break", QStringLiteral("a\nbcd") + clef + QStringLiteral("ef"), 6,
         QStringLiteral("a\nbcd") + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RichText::cutPlainText(c.plain, c.limit), c.cut);
    }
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
         RichText::Shown::Form::Plain, RichText::fromPlainText(QStringLiteral("a b c"))},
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
    // Blocks add up; a list's items are its own.
    RichText::Measure lists{0, 0, 0, 0, 0, RichText::maxListItems, RichText::maxBlocks - 1};
    lists += RichText::Measure{0, 0, 0, 0, 0, RichText::maxListItems, 1};
    EXPECT_EQ(lists.past(), Bound::None);
    lists += RichText::Measure{0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(lists.past(), Bound::Blocks);
}

// Plain text as rich text shows it as it stands: markup characters as text, every blank and new
// line kept, carriage returns as new lines; rebuilt, it is itself and its plain text the text.
TEST(RichText, PlainTextShownAsItStands) {
    EXPECT_EQ(RichText::fromPlainText(QStringLiteral("a<b> & \"c\"\nd")),
              QStringLiteral("<span style=\"white-space:pre-wrap\">a&lt;b&gt; &amp; &quot;c&quot;\nd</span>"));
    EXPECT_EQ(RichText::fromPlainText(QString()), QString());
    struct PlainCase {
        const char* what;
        QString plain;
        QString shown;  // what Qt and the rebuild read of it
    };
    const PlainCase cases[] = {
        {"markup", QStringLiteral("<table><tr><td>x\ny &amp; <!-- z -->"), QStringLiteral("<table><tr><td>x\ny &amp; <!-- z -->")},
        {"blanks of every kind, in runs", QString::fromUtf16(u"a  b\t\tc \u3000\u3000d\u00a0 e   "),
         QString::fromUtf16(u"a  b\t\tc \u3000\u3000d\u00a0 e   ")},
        {"blank lines and indented lines", QStringLiteral("a\n\n\n  b\n\tc"), QStringLiteral("a\n\n\n  b\n\tc")},
        {"a new line first, as the first line", QStringLiteral("\n a"), QStringLiteral("\n a")},
        {"carriage returns", QStringLiteral("a\r\nb\rc\r\rd"), QStringLiteral("a\nb\nc\n\nd")},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString markup = RichText::fromPlainText(c.plain);
        EXPECT_EQ(textQtReads(markup), c.shown);
        const RichText::Rebuilt rebuilt = RichText::rebuild(markup);
        EXPECT_TRUE(rebuilt.rich());
        EXPECT_EQ(rebuilt.markup, markup);
        // The plain text holds no line break at its start.
        EXPECT_EQ(rebuilt.plain, c.shown.startsWith(u'\n') ? c.shown.mid(1) : c.shown);
    }
}

// --- Stability ---

// A text with its control characters and what lies outside ASCII as "\uXXXX", for a failure's
// message.
std::string visible(const QString& text) {
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown.toStdString();
}

// What rebuilding markup once more must keep: the markup written and its plain text; and the same
// plain text past a bound, where only the plain text is gathered.
void expectStable(const QString& markup) {
    const RichText::Rebuilt once = RichText::rebuild(markup);
    const QString tooDeep = QStringLiteral("<b>").repeated(RichText::maxNesting + 1);
    const RichText::Rebuilt pastABound = RichText::rebuild(tooDeep + markup);
    ASSERT_FALSE(pastABound.rich());
    EXPECT_EQ(pastABound.plain, once.plain) << visible(markup);
    if (!once.rich()) return;
    const RichText::Rebuilt twice = RichText::rebuild(once.markup);
    EXPECT_TRUE(twice.rich()) << visible(markup);
    EXPECT_EQ(twice.markup, once.markup) << visible(markup);
    EXPECT_EQ(twice.plain, once.plain) << visible(markup);
    EXPECT_EQ(twice.plainLength, once.plainLength) << visible(markup);
}

// Markup each of which a rebuild once wrote otherwise when it rebuilt what it wrote, or gave
// another plain text of it, or another plain text past a bound; the first ones as random markup
// found them, cut down.
TEST(RichText, RebuildingTheRebuiltChangesNothing) {
    struct StableCase {
        const char* what;
        const char16_t* markup;
    };
    const StableCase cases[] = {
        {"a run without a line-break opportunity", u"e=\"color:#00f;ref='javascript:x' "},
        {"a preformatted line", u"<pre>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</pre>"},
        {"a cell in an item of a coloured list", u"<dl style=\"color:red\"><td>"},
        {"a row in an item of a coloured list", u"<ul style=\"color:red\"><tr>"},
        {"a paragraph in an item of a coloured list", u"<ol style=\"color:#00f\"><p>"},
        {"a rule in an item of a coloured list", u"<ol style=\"color:#00f\"><hr>"},
        {"end tags of nothing open, of a list", u";</dl>;"},
        {"of a paragraph", u"\"</p>>"},
        {"of an item", u"\u2028</li>>"},
        {"of a line break", u"></br>>"},
        {"preformatted text ended by a self-closed one", u"<pre><pre/> "},
        {"and after a control of direction", u"<pre>\u202e<pre/>\n>"},
        {"end tags of nothing open among others", u"a</p>b</li>c</td>d</br>e"},
        {"a paragraph in preformatted text", u"<pre>a<p>b  c</p>d  e</pre>  f"},
        {"preformatted text in preformatted text", u"<pre><pre>a  b</pre>  c</pre>"},
        {"an item ending preformatted text", u"<ul><li><pre>a  b</li>  c"},
        {"new lines after the start of preformatted text", u"a<pre>\nb</pre><pre><b></b>\nc</pre><pre>&#10;d</pre>"},
        {"spans that keep white space, and others",
         u"<span style=\"white-space:pre-wrap\">a  b<span style=\"color:red\">c  </span>  d</span>  e"},
        {"a coloured span that keeps white space, and a block in it",
         u"<span style=\"color:red; white-space:pre-wrap\">a  <p>b  c</p></span>"},
        {"a link ending a span that keeps white space", u"<a href=\"https://a.test/\"><span style=\"white-space:pre-wrap\">a  </a>  b"},
        {"a span that keeps white space in a table", u"<table><span style=\"white-space:pre-wrap\"> \n </span></table>"},
        {"blanks around the parts of tables and lists", u"<td> a</td> <ul> <li> b <dt> c"},
        {"blanks around inline elements and blocks", u"a <b> </b> b<i> c </i> <p> d </p> e"},
        {"white space Qt collapses, and what it keeps", u"x\u3000\u3000y\v\u2028z\u2029w\u00a0\u00a0v"},
        {"blanks around line breaks and rules", u"<b>a</b> <br> b <hr> c"},
        {"blanks from sections and references", u"<![CDATA[ a ]]> <!-- b --> c &#32; d &nbsp; e"},
    };
    for (const StableCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectStable(QString::fromUtf16(c.markup));
    }
}

// Random markup of the allowed elements and others, attributes, references, comments, sections
// and tags left open, white space of every kind, preformatted text, tables, lists, scripts,
// joiners, marks and bidi controls, from a fixed seed: each is stable, and so is its head.
class MarkupMaker {
public:
    explicit MarkupMaker(unsigned seed) : random_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    template <typename T, std::size_t n>
    const T& pick(const T (&from)[n]) { return from[below(int(n))]; }

    QString markup() {
        QString made;
        const int tokens = below(40);
        for (int t = 0; t < tokens; ++t) made += token();
        return made;
    }

    // Any text, as plain text is: markup characters, blanks and line ends of every kind.
    QString plain() {
        QString made;
        const int pieces = below(30);
        for (int p = 0; p < pieces; ++p) made += below(3) == 0 ? QString::fromUtf16(pick(blanks)) : QString::fromUtf16(pick(texts));
        return made;
    }

private:
    QString token() {
        switch (below(10)) {
            case 0:
            case 1:
            case 2: return QString::fromUtf16(pick(texts));
            case 3: return QString::fromUtf16(pick(blanks));
            case 4: return QString::fromUtf16(pick(specials));
            case 5: return QStringLiteral("</%1>").arg(QString::fromUtf16(pick(names)));
            default: {
                QString tag = QStringLiteral("<") + QString::fromUtf16(pick(names));
                const int attributes = below(3);
                for (int a = 0; a < attributes; ++a) tag += QString::fromUtf16(pick(attributeTexts));
                return tag + (below(6) == 0 ? QStringLiteral("/>") : QStringLiteral(">"));
            }
        }
    }

    static constexpr const char16_t* names[] = {
        u"p", u"P", u"h1", u"h3", u"pre", u"pre", u"br", u"hr", u"b", u"strong", u"i", u"em", u"u", u"s", u"code",
        u"sub", u"a", u"a", u"ul", u"ol", u"li", u"li", u"dl", u"dt", u"dd", u"blockquote", u"div", u"table", u"table",
        u"tr", u"td", u"td", u"th", u"font", u"span", u"span", u"section", u"center", u"caption", u"img", u"script",
        u"style", u"title", u"svg", u"template", u"x-y", u"abbr", u"tbody", u"select", u"option", u"input", u"iframe",
        u"textarea", u"wbr"};
    static constexpr const char16_t* attributeTexts[] = {
        u" href=\"https://e.test/a?b=1&amp;c=2\"", u" href='javascript:x'", u" href=mailto:a@b.test",
        u" href=\"HTTPS://Ex.test/ %20x\"", u" style=\"color:red\"", u" style=\"white-space:pre-wrap\"",
        u" style=\"color:#00f; white-space: pre-wrap\"", u" style=\"white-space:pre\"", u" color=#F00", u" color=\"navy\"",
        u" colspan=3", u" rowspan=\"2\"", u" colspan=99", u" title=\"a>b\"", u" x", u" =y", u" class='q'", u" title=\"x"};
    static constexpr const char16_t* texts[] = {
        u"word", u"x", u"\u00dcn\u00efc\u00f6d\u00e9", u"\u4e2d\u6587", u"\ud55c\uae00", u"\u0e01\u0e48\u0e32",
        u"\u05e2\u05d1\u05e8\u05d9\u05ea", u"\u0639\u0631\u0628\u064a", u"a\u0301\u0302", u"\u0301", u"\u200d", u"\u200c",
        u"\u200b", u"\u202e", u"\u202c", u"\u2067", u"\u2069", u"\u200f", u"\U0001F600", u"\U0001F468\u200d\U0001F469",
        u"\xd800", u"<", u"< b", u"&", u"&amp;", u"&lt;", u"&nbsp;", u"&#10;", u"&#x301;", u"&#32;", u"&bogus;", u"&#0;",
        u"\"", u"'", u">", u"]]>", u"-->", u"\xd800x"};
    static constexpr const char16_t* blanks[] = {
        u" ", u"  ", u"\t", u"\n", u"\n\n", u"\r", u"\r\n", u"\f", u"\v", u"\u00a0", u"\u3000", u"\u2028", u"\u2029",
        u" \n ", u"\u2003"};
    static constexpr const char16_t* specials[] = {
        u"<!-- c -->", u"<!-- left open", u"<!---->", u"<![CDATA[<b>x</b> \n ]]>", u"<![CDATA[left open",
        u"<!DOCTYPE html>", u"<?xml?>", u"</>", u"</ x>", u"<script>a</b>c</script>", u"<style>p{}</style>",
        u"<b title=\"left open", u"<pre>\n", u"<pre>\n  a  b\n</pre>", u"<table><tr><td>", u"<ul><li>"};

    std::mt19937 random_;
};

// A character cut in two: a surrogate half next to what is no other half.
bool cutsACharacter(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
}

TEST(RichText, RandomMarkupIsStable) {
    MarkupMaker maker(20240611);
    for (int i = 0; i < 4000; ++i) {
        const QString markup = maker.markup();
        SCOPED_TRACE(visible(markup));
        expectStable(markup);
        const RichText::Rebuilt rebuilt = RichText::rebuild(markup);
        if (!rebuilt.rich()) continue;
        // Its head: a beginning of the plain text, whole characters only, and stable.
        const qsizetype characters = maker.below(int(rebuilt.plain.size()) + 2);
        const int blocks = maker.below(8);
        const QString head = RichText::head(rebuilt.markup, characters, blocks);
        const RichText::Rebuilt headRebuilt = RichText::rebuild(head);
        EXPECT_TRUE(headRebuilt.rich());
        EXPECT_EQ(headRebuilt.markup, head) << characters << " characters, " << blocks << " blocks";
        EXPECT_TRUE(rebuilt.plain.startsWith(headRebuilt.plain)) << visible(head);
        EXPECT_LE(headRebuilt.plain.size(), characters);
        EXPECT_LE(headRebuilt.measure.blocks, blocks);
        EXPECT_FALSE(cutsACharacter(rebuilt.plain, headRebuilt.plain.size()));
    }
    // Plain text as rich text, rebuilt: itself, its plain text the text, line ends as new lines,
    // none at its start or end.
    for (int i = 0; i < 2000; ++i) {
        const QString plain = maker.plain();
        SCOPED_TRACE(visible(plain));
        const QString markup = RichText::fromPlainText(plain);
        const RichText::Rebuilt rebuilt = RichText::rebuild(markup);
        EXPECT_EQ(rebuilt.markup, markup);
        QString expected = plain;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        while (expected.startsWith(u'\n')) expected.remove(0, 1);
        while (expected.endsWith(u'\n')) expected.chop(1);
        EXPECT_EQ(rebuilt.plain, expected);
    }
}

// --- The head of rebuilt markup ---

TEST(RichText, TheHeadOfRebuiltMarkup) {
    struct HeadCase {
        const char* what;
        QString markup;  // as the rebuild writes it
        qsizetype characters;
        int blocks;
        QString head;
    };
    const QString flag = QString::fromUcs4(U"\U0001F1E9\U0001F1EA");
    const HeadCase cases[] = {
        {"all of it", QStringLiteral("<p>one <b>two</b></p>"), 100, 100, QStringLiteral("<p>one <b>two</b></p>")},
        {"cut in a word, its elements closed", QStringLiteral("<p>one <b>two</b> three</p>"), 6, 100, QStringLiteral("<p>one <b>tw</b></p>")},
        {"cut at a blank", QStringLiteral("<p>one <b>two</b></p>"), 4, 100, QStringLiteral("<p>one <b></b></p>")},
        {"no characters", QStringLiteral("<p>one</p>"), 0, 100, QStringLiteral("<p></p>")},
        {"the blocks", QStringLiteral("<p>a</p><p>b</p><ul><li>c</li></ul>"), 100, 3, QStringLiteral("<p>a</p><p>b</p><ul></ul>")},
        {"no blocks", QStringLiteral("a<p>b</p>"), 100, 0, QStringLiteral("a")},
        {"a line break is a character once text follows it", QStringLiteral("a<br>b"), 2, 100, QStringLiteral("a<br>")},
        {"the cells of a table", QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>"), 2, 100,
         QStringLiteral("<table><tr><td>a</td><td></td></tr></table>")},
        {"whole characters, a flag", QStringLiteral("a") + flag + QStringLiteral("e\u0301x"), 4, 100, QStringLiteral("a")},
        {"whole characters, the flag", QStringLiteral("a") + flag + QStringLiteral("e\u0301x"), 5, 100, QStringLiteral("a") + flag},
        {"whole characters, a mark", QStringLiteral("ae\u0301x"), 2, 100, QStringLiteral("a")},
        // Qt finds a boundary of characters within a surrogate pair after a Thai letter.
        {"whole characters after a Thai letter", QString::fromUtf16(u"\u0e32\U0001F600b"), 2, 100, QString::fromUtf16(u"\u0e32")},
        {"preformatted text", QStringLiteral("<pre>a\n  b\n</pre>"), 4, 100, QStringLiteral("<pre>a\n  </pre>")},
        {"plain text as rich text", RichText::fromPlainText(QStringLiteral("a  b\n\nc")), 5, 100,
         RichText::fromPlainText(QStringLiteral("a  b\n\n"))},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RichText::head(c.markup, c.characters, c.blocks), c.head);
    }
    // It stops where the head ends, whatever follows.
    const QString large = QStringLiteral("<p>one two three</p>").repeated(4 * 1024 * 1024 / 20);
    EXPECT_EQ(RichText::head(large, 20, 100), QStringLiteral("<p>one two three</p><p>one tw</p>"));
}

// --- The excerpt ---

TEST(RichText, TheExcerptOfAnyText) {
    const QString ellipsis = QStringLiteral("\n\u2026");
    const QString mark(QChar(0x0301));
    const QString astral = QString::fromUcs4(U"\U0001D400");
    const qsizetype length = RichText::maxExcerptLength;
    const QString lines8 = QStringLiteral("line\n").repeated(RichText::maxExcerptLines).chopped(1);
    struct ExcerptCase {
        const char* what;
        QString plain;
        QString excerpt;
    };
    const ExcerptCase cases[] = {
        {"empty", QString(), QString()},
        {"short", QStringLiteral("Hello, world"), QStringLiteral("Hello, world")},
        {"the longest", QString(length, u'x'), QString(length, u'x')},
        {"one code unit longer", QString(length + 1, u'x'), QString(length, u'x') + ellipsis},
        {"a surrogate pair across the bound", QString(length - 1, u'x') + astral, QString(length - 1, u'x') + ellipsis},
        {"a surrogate pair across the bound after a Thai letter", QString(length - 1, QChar(0x0e32)) + astral,
         QString(length - 1, QChar(0x0e32)) + ellipsis},
        {"a surrogate pair just within", QString(length - 2, u'x') + astral + u'y', QString(length - 2, u'x') + astral + ellipsis},
        {"a character across the bound", QString(length - 2, u'x') + u'e' + mark + mark, QString(length - 2, u'x') + ellipsis},
        {"a character of the most code units", u'a' + mark.repeated(RichText::maxExcerptCharacter - 1) + u'b',
         u'a' + mark.repeated(RichText::maxExcerptCharacter - 1) + u'b'},
        {"a character longer than that ends it", QStringLiteral("ab") + mark.repeated(RichText::maxExcerptCharacter) + u'c',
         QStringLiteral("a") + ellipsis},
        {"65,000 marks on one letter", u'a' + mark.repeated(65000), QStringLiteral("a") + ellipsis},
        {"65,000 marks on a letter outside the first plane", astral + mark.repeated(65000), astral + ellipsis},
        {"the most lines", lines8, lines8},
        {"9 lines", lines8 + QStringLiteral("\nnine"), lines8 + ellipsis},
        {"9 lines, the last empty", lines8 + u'\n', lines8 + ellipsis},
        {"lines of every separator", QString::fromUtf16(u"a\u2028b\u2029c\nd\ne\nf\ng\nh\ni"),
         QString::fromUtf16(u"a\u2028b\u2029c\nd\ne\nf\ng\nh") + ellipsis},
        {"4 MiB", QString(4 * 1024 * 1024, u'z'), QString(length, u'z') + ellipsis},
    };
    for (const ExcerptCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString excerpt = RichText::excerpt(c.plain);
        EXPECT_EQ(excerpt, c.excerpt);
        EXPECT_LE(excerpt.size(), length + ellipsis.size());
    }
}

// It reads a prefix of the text and never what lies past it: here, memory no read reaches.
TEST(RichText, TheExcerptReadsAPrefixOnly) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t readable = 2 * page;  // beyond the prefix an excerpt reads
    const std::size_t size = 4 * 1024 * 1024 * sizeof(char16_t);
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* units = static_cast<char16_t*>(memory);
    std::fill(units, units + readable / sizeof(char16_t), u'x');
    ASSERT_EQ(mprotect(static_cast<char*>(memory) + readable, size - readable, PROT_NONE), 0);
    const QString text = QString::fromRawData(reinterpret_cast<const QChar*>(units), qsizetype(size / sizeof(char16_t)));
    EXPECT_EQ(RichText::excerpt(text), QString(RichText::maxExcerptLength, u'x') + QStringLiteral("\n\u2026"));
    munmap(memory, size);
}

}  // namespace
