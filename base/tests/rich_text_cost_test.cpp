// What the rebuild of outside rich text costs grows with the length of the markup alone, whatever
// the markup holds: for each family of texts (runs without a line-break opportunity in several
// scripts, tags between the letters of one word, blocks of one letter, the hostile shapes of
// nesting, cells, marks, scripts in turn, bidi controls, joiners, comments, sections and tags left
// open, references), the processor time of the rebuild at 16 Ki, 64 Ki and 256 Ki characters grows at
// most five times for four times the input. Each figure is the least of a few samples of the
// thread's processor time, each sample rebuilding 256 Ki characters in all, so that the samples of
// each length are as long and the figures compare the work alone. The allocator keeps the memory it
// was given: past its threshold it would take fresh pages from the system for some lengths and
// not for others, and the system's zeroing them, several times the rebuild's own work on a virtual
// machine, would be counted for those lengths only.
#include "base/RichText.h"

#include "hostile_markup.h"

#include <gtest/gtest.h>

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

constexpr qsizetype sampleLength = 256 * 1024;
constexpr double shortestSample = 0.004;  // seconds: a few ticks of the scheduler, whatever the text

// The processor time of one rebuild of `text` in a sample of at least sampleLength characters
// and shortestSample seconds.
double sampleSeconds(const QString& text) {
    const qsizetype calls = std::max<qsizetype>(1, sampleLength / std::max<qsizetype>(1, text.size()));
    const double start = threadSeconds();
    qsizetype made = 0;
    qsizetype kept = 0;
    double spent = 0;
    do {
        for (qsizetype c = 0; c < calls; ++c) kept += RichText::rebuild(text).plainLength;
        made += calls;
        spent = threadSeconds() - start;
    } while (spent < shortestSample);
    EXPECT_GE(kept, 0);
    return spent / double(made);
}

TEST(RichTextCost, GrowsWithTheLengthAlone) {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    constexpr int sizes = 3;
    const qsizetype lengths[sizes] = {16 * 1024, 64 * 1024, 256 * 1024};
    std::printf("%-62s %10s %10s %10s\n", "rebuild, ms of processor time", "16 Ki", "64 Ki", "256 Ki");
    for (const Family& family : families()) {
        SCOPED_TRACE(family.what);
        QString texts[sizes];
        for (int i = 0; i < sizes; ++i) texts[i] = family.make(lengths[i]);
        // The lengths in turn, sample after sample, so that another process's load falls on each
        // alike; the least of each is the work's. Past a second, a larger text would only tell
        // what is told already. A growth past the bound is sampled again before it counts.
        double least[sizes] = {1e9, 1e9, 1e9};
        const auto grows = [&least] {
            for (int i = 1; i < sizes; ++i)
                if (least[i] < 1e9 && least[i] > 5 * least[i - 1]) return true;
            return false;
        };
        for (int round = 0; round < 5 || (grows() && round < 20); ++round) {
            for (int i = 0; i < sizes; ++i) {
                if (i > 0 && least[i - 1] > 1.0) break;
                least[i] = std::min(least[i], sampleSeconds(texts[i]));
            }
            if (least[0] > 1.0) break;
        }
        for (int i = 1; i < sizes; ++i) {
            if (least[i] >= 1e9) continue;
            EXPECT_LE(least[i], 5 * least[i - 1]) << lengths[i] << " characters took " << least[i] * 1e3 << " ms, "
                                                  << lengths[i - 1] << " took " << least[i - 1] * 1e3 << " ms";
        }
        const auto ms = [](double seconds) { return seconds < 1e9 ? seconds * 1e3 : 0.0; };
        std::printf("%-62s %10.2f %10.2f %10.2f%s\n", family.what, ms(least[0]), ms(least[1]), ms(least[2]),
                    grows() ? "  grows faster" : "");
    }
}

}  // namespace
