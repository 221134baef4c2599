// The rebuild of outside rich text on each family of markup the cost test reads (runs without a
// line-break opportunity in several scripts, tags between the letters of one word, blocks of one
// letter, the hostile shapes of nesting, cells, marks, scripts in turn, bidi controls, joiners,
// comments, sections and tags left open, references, attributes), at 16, 64 and 256 Ki characters.
// Under callgrind, each rebuild's instructions are counted on their own and dumped as
// "<family>|<characters>". Run by itself, it prints the least processor time of each rebuild over
// a few samples, in ms, the allocator keeping the memory it was given: past its threshold it would
// take fresh pages from the system for some lengths and not for others, and the system's zeroing
// them, several times the rebuild's own work on a virtual machine, would be counted for those only.
#include "base/RichText.h"

#include "hostile_markup.h"

#include <valgrind/callgrind.h>
#include <valgrind/valgrind.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

namespace RichText = Base::RichText;

// `unit` over and over, `length` UTF-16 code units in all.
QString filled(const QString& unit, qsizetype length) {
    QString text = unit.repeated(length / unit.size() + 1);
    text.truncate(length);
    return text;
}

// `count` characters of a script from `first` on, each a code unit, cycling through `span` of them.
QString letters(char16_t first, int span, qsizetype count) {
    QString text;
    text.reserve(count);
    for (qsizetype i = 0; i < count; ++i) text += QChar(char16_t(first + i % span));
    return text;
}

struct Family {
    const char* what;
    std::function<QString(qsizetype)> make;  // a text of about that many UTF-16 code units
};

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

std::vector<Family> families() {
    const auto repeated = [](const QString& unit) { return [unit](qsizetype n) { return filled(unit, n); }; };
    const QString thai(QChar(0x0E01));
    return {
        {"Hangul syllables without a blank", [](qsizetype n) { return letters(0xAC00, 400, n); }},
        {"a Thai letter and U+FFFD", repeated(thai + QChar(0xFFFD))},
        {"a Thai letter and punctuation", repeated(thai + u',')},
        {"a Thai letter and a symbol", repeated(thai + u'+')},
        {"a Thai letter and a no-break space", repeated(thai + QChar(0x00A0))},
        {"a Thai letter and a mark", repeated(thai + QChar(0x0E48))},
        {"a zero-width space and an unknown tag", repeated(QString(QChar(0x200B)) + QStringLiteral("<x>"))},
        {"ideographs", [](qsizetype n) { return letters(0x4E00, 2000, n); }},
        {"a letter and a line break", repeated(QStringLiteral("x<br>"))},
        {"paragraphs of one letter", repeated(QStringLiteral("<p>x</p>"))},
        {"lists nested 30 deep", [](qsizetype n) { return fromStd(velmora::test::nestedListsMarkup(std::size_t(n), 30)); }},
        {"cells", repeated(QStringLiteral("<td>x"))},
        {"rows of cells", repeated(QStringLiteral("<tr><td>x</td><td>y</td>"))},
        {"tables in cells", repeated(QStringLiteral("<table><tr><td>"))},
        {"a letter with many marks", [](qsizetype n) { return u'a' + QString(n - 1, QChar(0x0301)); }},
        {"Hebrew and Latin letters in turn", [](qsizetype n) { return fromStd(velmora::test::alternatingScripts(std::size_t(n))); }},
        {"bidi controls", repeated(QString::fromUtf16(u"a\u202E\u05D0\u202C\u2067b\u2069\u200F"))},
        {"joiners", repeated(QString::fromUtf16(u"a\u200D\u0915\u094D\u200C"))},
        {"comments", repeated(QStringLiteral("x<!-- c -->"))},
        {"CDATA sections", repeated(QStringLiteral("<![CDATA[<x>]]>"))},
        {"a comment left open", [](qsizetype n) { return QStringLiteral("<!--") + filled(QStringLiteral("-- >"), n - 4); }},
        {"tags left open", repeated(QStringLiteral("<b x"))},
        {"a quote left open", [](qsizetype n) { return QStringLiteral("<b title=\"") + filled(QStringLiteral("x<b>"), n - 10); }},
        {"inline elements left open", repeated(QStringLiteral("<b>x"))},
        {"inline elements left open, then close tags of another",
         [](qsizetype n) { return filled(QStringLiteral("<b>"), n / 2) + filled(QStringLiteral("</i>"), n - n / 2); }},
        {"blocks left open, then close tags of another",
         [](qsizetype n) { return filled(QStringLiteral("<div>"), n / 2) + filled(QStringLiteral("</p>"), n - n / 2); }},
        {"a cell, inline elements left open, then close tags of a block",
         [](qsizetype n) {
             return QStringLiteral("<table><tr><td>") + filled(QStringLiteral("<b>"), n / 2) + filled(QStringLiteral("</div>"), n / 2 - 15);
         }},
        {"close tags of nothing open", repeated(QStringLiteral("</li>x"))},
        {"a script left open", [](qsizetype n) { return QStringLiteral("<script>") + filled(QStringLiteral("</x"), n - 8); }},
        {"hidden elements nested", repeated(QStringLiteral("<svg><b>x"))},
        {"references", repeated(QStringLiteral("&amp;&#x301;&bogus;&#12345678901;"))},
        {"links", repeated(QStringLiteral("<a href=\"https://example.test/a?b=1&amp;c=2\">x</a> "))},
        {"colours", repeated(QStringLiteral("<font color=red style=\"color:#00f;margin:0\">x</font>"))},
        {"one link of a long target",
         [](qsizetype n) { return QStringLiteral("<a href=\"https://example.test/") + filled(QStringLiteral("%zz&amp;\u00e9 "), n - 40) + QStringLiteral("\">x</a>"); }},
        {"one style of many declarations",
         [](qsizetype n) { return QStringLiteral("<span style=\"") + filled(QStringLiteral("color:red;"), n - 30) + QStringLiteral("\">x</span>"); }},
        {"preformatted text", [](qsizetype n) { return QStringLiteral("<pre>") + filled(QStringLiteral("a  b\n\tc "), n - 5); }},
        {"white space of every kind", repeated(QString::fromUtf16(u"a \t\n\r\f\u3000\u00A0\u2028"))},
    };
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

volatile qsizetype kept = 0;  // what the rebuilds gave, so that none is left out

}  // namespace

int main() {
    const qsizetype lengths[] = {16 * 1024, 64 * 1024, 256 * 1024};
    const bool counted = RUNNING_ON_VALGRIND;
    if (!counted) {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
        std::printf("%-62s %10s %10s %10s\n", "rebuild, ms of processor time", "16 Ki", "64 Ki", "256 Ki");
    }
    for (const Family& family : families()) {
        // What a first rebuild of a kind of text sets up once (tables of characters, of colours) is
        // no part of the cost of any length.
        kept = kept + RichText::rebuild(family.make(1024)).plainLength;
        if (!counted) std::printf("%-62s", family.what);
        for (const qsizetype length : lengths) {
            const QString text = family.make(length);
            if (counted) {
                CALLGRIND_TOGGLE_COLLECT;
                const RichText::Rebuilt rebuilt = RichText::rebuild(text);
                CALLGRIND_TOGGLE_COLLECT;
                kept = kept + rebuilt.plainLength;
                const QByteArray name = QByteArray(family.what) + '|' + QByteArray::number(length);
                CALLGRIND_DUMP_STATS_AT(name.constData());
                continue;
            }
            double least = 1e9;
            for (int sample = 0; sample < 9; ++sample) {
                const double start = threadSeconds();
                kept = kept + RichText::rebuild(text).plainLength;
                least = std::min(least, threadSeconds() - start);
            }
            std::printf(" %10.2f", least * 1e3);
        }
        if (!counted) std::printf("\n");
    }
    return 0;
}
