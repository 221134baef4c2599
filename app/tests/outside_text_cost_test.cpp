// What outside text costs the window's thread once the gauge has chosen how it shows: texts a fixed
// seed makes of every family (one script without a blank, scripts in turn, marks, joiners, bidi
// controls, a letter followed by what gives no place to break, markup, and all of them mixed) at
// the lengths the rebuild lets through, each measured by the measuring process (the application's
// own program) as a message (as its title, text and button title at once), as release notes and as
// a slide's caption; then laid out here, in the same views, in the forms chosen. None may hold the
// window's thread past its budget; the table of what each cost, and the run's time, are printed.
//
// FUZZ_TEXTS=n makes n texts of each family and length (1 by default); FUZZ_SEED=s another seed.
#include "app/OutsideTextTrials.h"
#include "base/OutsideText.h"
#include "base/RichText.h"
#include "hostile_markup.h"
#include "mvvm/MetaTypeInit.h"
#include "softwareupdate/ReleaseNotes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <random>

namespace {

using namespace Base::OutsideText;
using ZeltoImageCompressor::OutsideTextTrials::Layouts;

// The QML types of the layers the views use, registered when the application object is made.
const Mvvm::Qml::MetaTypeInit qmlTypes;

double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// --- The texts ---

struct Range {
    char32_t first;
    char32_t count;
};
// Letters of scripts laid out each in their own way: Latin, Cyrillic, Greek, Hebrew, Arabic,
// Devanagari, Thai, Hangul syllables, Han, Hiragana, Katakana, Tibetan, Khmer, Ethiopic, emoji.
const Range scripts[] = {{0x61, 26},     {0x430, 32},   {0x3B1, 25},  {0x5D0, 27},   {0x628, 20},
                         {0x915, 37},    {0xE01, 46},   {0xAC00, 11172}, {0x4E00, 20902}, {0x3041, 86},
                         {0x30A1, 90},   {0xF40, 40},   {0x1780, 35}, {0x1200, 90},  {0x1F600, 80}};
const Range marks[] = {{0x300, 112}, {0x93E, 15}, {0xE31, 1}, {0xE34, 7}, {0x5B0, 20}, {0x64B, 21}, {0x20D0, 33}};
const char32_t joiners[] = {0x200D, 0x200C, 0x200B, 0x2060, 0xFEFF, 0x34F};
const char32_t bidi[] = {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F, 0x61C};
const char32_t unbreakable[] = {0xFFFD, 0xA0, 0x21, 0x2E, 0x2014, 0x25A0, 0x2605, 0x202F, 0x2011, 0xFE0F};
const char* const tags[] = {"p", "b", "i", "ul", "ol", "li", "table", "tr", "td", "th", "h1", "h3", "pre", "code",
                            "blockquote", "div", "span", "a href=\"https://example.test/\"", "font color=red", "br",
                            "hr", "dl", "dt", "dd", "sub", "sup", "x", "img src=x"};

class Texts {
public:
    explicit Texts(unsigned seed) : random_(seed) {}

    enum Family { OneScript, ScriptsInTurn, Marks, Joiners, Bidi, NoBreak, Markup, Mixed, Families };
    static const char* name(int family) {
        static const char* const names[] = {"one script, no blank", "scripts in turn", "marks", "joiners",
                                            "bidi controls", "no place to break", "markup", "all mixed"};
        return names[family];
    }

    QString make(int family, qsizetype length) {
        QString text;
        script_ = pick(std::size(scripts));
        while (text.size() < length) append(text, family == Mixed ? int(pick(Mixed)) : family);
        return text.left(length);
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    void put(QString& text, char32_t c) { text += QString::fromUcs4(&c, 1); }
    void letter(QString& text, std::size_t script) {
        const Range& r = scripts[script];
        put(text, r.first + char32_t(pick(r.count)));
    }
    void mark(QString& text) {
        const Range& r = marks[pick(std::size(marks))];
        put(text, r.first + char32_t(pick(r.count)));
    }

    void append(QString& text, int family) {
        switch (family) {
            case OneScript:
                for (int i = 0; i < 64; ++i) letter(text, script_);
                return;
            case ScriptsInTurn:
                for (int i = 0; i < 16; ++i)
                    for (std::size_t k = 0, n = 1 + pick(3), s = pick(std::size(scripts)); k < n; ++k) letter(text, s);
                return;
            case Marks: {
                letter(text, script_);
                const std::size_t count = pick(4) == 0 ? pick(400) : pick(6);
                for (std::size_t i = 0; i < count; ++i) mark(text);
                return;
            }
            case Joiners:
                for (int i = 0; i < 16; ++i) {
                    letter(text, pick(std::size(scripts)));
                    put(text, joiners[pick(std::size(joiners))]);
                }
                return;
            case Bidi:
                for (int i = 0; i < 16; ++i) {
                    put(text, bidi[pick(std::size(bidi))]);
                    letter(text, pick(2) == 0 ? 3 : pick(std::size(scripts)));
                    if (pick(4) == 0) text += QLatin1Char(' ');
                }
                return;
            case NoBreak:
                put(text, 0xE01 + char32_t(pick(46)));
                for (int i = 0, c = int(pick(std::size(unbreakable))); i < 256; ++i) put(text, unbreakable[c]);
                return;
            case Markup: {
                const char* tag = tags[pick(std::size(tags))];
                const QString open = QString::fromLatin1(tag);
                const QString name = open.section(QLatin1Char(' '), 0, 0);
                text += QLatin1Char('<') + open + QLatin1Char('>');
                for (int i = 0, n = int(pick(12)); i < n; ++i) letter(text, script_);
                if (pick(3) != 0) text += QStringLiteral("</") + name + QLatin1Char('>');
                if (pick(8) == 0) text += QStringLiteral("&amp;&#x202e;&nbsp;");
                return;
            }
        }
    }

    std::mt19937 random_;
    std::size_t script_ = 0;
};

// --- The run ---

struct Measured {
    std::optional<Verdict> verdict;
};

Verdict gauge(View view, const QList<Field>& fields, const QStringList& fallback) {
    Measured measured;
    Gauge::instance()->measure(view, fields, fallback, QStringLiteral("fuzzed text"), nullptr,
                               [&measured](const Verdict& verdict) { measured.verdict = verdict; });
    while (!measured.verdict) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return *measured.verdict;
}

QString formOf(const Verdict& verdict) {
    if (verdict.fellBack) return QStringLiteral("fallback");
    QStringList forms;
    for (const Shown& shown : verdict.fields)
        forms.append(shown.form == Form::Rich ? QStringLiteral("rich") : shown.form == Form::Plain ? QStringLiteral("plain")
                                                                                              : QStringLiteral("excerpt"));
    return forms.join(QLatin1Char('/'));
}

TEST(OutsideTextCost, NoTextHoldsTheWindowPastItsBudget) {
    Gauge::instance()->setTrials(std::make_shared<ProcessTrials>(
        QStringLiteral(APPLICATION_PROGRAM), QStringList{QString::fromLatin1(ZeltoImageCompressor::OutsideTextTrials::argument)}));
    const int perFamily = qEnvironmentVariableIsSet("FUZZ_TEXTS") ? qEnvironmentVariableIntValue("FUZZ_TEXTS") : 1;
    const unsigned seed = qEnvironmentVariableIsSet("FUZZ_SEED") ? unsigned(qEnvironmentVariableIntValue("FUZZ_SEED")) : 70u;
    Texts texts(seed);
    Layouts layouts;
    for (const View view : {View::Message, View::ReleaseNotes, View::SlideCaption}) layouts.warmUp(view);
    ASSERT_TRUE(layouts.ok());

    QElapsedTimer clock;
    clock.start();
    double worst = 0;
    int count = 0;
    std::printf("%-22s %7s %-13s %-24s %9s %9s %8s\n", "family", "chars", "view", "shown", "window ms", "budget",
                "measure");
    for (int family = 0; family < Texts::Families; ++family) {
        for (const qsizetype length : {16 * 1024, 64 * 1024, 256 * 1024}) {
            for (int n = 0; n < perFamily; ++n) {
                const QString text = texts.make(family, length);
                // The text as the views' callers give it: rebuilt, plain and an excerpt.
                const auto fieldOf = [&](const QString& name, Shape shape) { return Base::OutsideText::fieldOf(name, text, shape); };
                struct Asked {
                    View view;
                    const char* name;
                    QList<Field> fields;
                };
                const Asked asked[] = {
                    {View::Message, "message", {fieldOf("title", Shape::Label), fieldOf("text", Shape::Text), fieldOf("button", Shape::Label)}},
                    {View::ReleaseNotes, "release notes", {Field{}, fieldOf("description", Shape::Paragraph)}},
                    {View::SlideCaption, "slide caption", {fieldOf("caption", Shape::Plain)}},
                };
                for (const Asked& one : asked) {
                    QStringList fallback;
                    for (const Field& field : one.fields) fallback.append(field.excerpt);
                    const Verdict verdict = gauge(one.view, one.fields, fallback);
                    QStringList values;
                    for (const Shown& shown : verdict.fields) values.append(shown.value);
                    const double budget = double(budgetUs(one.view)) / 1000;
                    const auto layOut = [&] {
                        const double start = threadMs();
                        layouts.layOut(one.view, values);
                        return threadMs() - start;
                    };
                    // A thread's processor time grows on a busy machine (caches and cores shared
                    // with others): a layout past the limit is laid out again, its glyphs drawn
                    // anew, and the least it took is its cost. A text that costs too much does so
                    // each time.
                    double cost = layOut();
                    for (int again = 0; again < 2 && cost > budget * 1.5; ++again) {
                        layouts.forgetGlyphs();
                        cost = std::min(cost, layOut());
                    }
                    worst = std::max(worst, cost / budget);
                    ++count;
                    std::printf("%-22s %7lld %-13s %-24s %9.0f %9.0f %8lld\n", Texts::name(family), static_cast<long long>(length),
                                one.name, qPrintable(formOf(verdict)), cost, budget,
                                static_cast<long long>(verdict.spentUs / 1000));
                    std::fflush(stdout);
                    // The window pays what the measuring process measured, within what a busy
                    // machine adds to a thread's processor time.
                    EXPECT_LE(cost, budget * 1.5) << Texts::name(family) << " " << length << " as " << one.name;
                }
            }
        }
    }
    std::printf("%d layouts, the costliest at %.0f%% of its budget, in %lld s\n", count, worst * 100,
                static_cast<long long>(clock.elapsed() / 1000));
    EXPECT_TRUE(layouts.ok());
}

}  // namespace

namespace {

// The measuring process as a machine `times` as fast would be: each trial may take `times` its cap,
// the run `times` its allowance, and every cost comes back divided by `times`. The gauge's choices
// and the real views' layouts stay as they are; only the machine's speed is taken out.
class FasterMachine : public Trials {
public:
    FasterMachine(std::shared_ptr<Trials> trials, qint64 times) : trials_(std::move(trials)), times_(times) {}
    void run(const QList<Trial>& trials, qint64 allowanceUs, std::function<void(TrialRun)> done) override {
        QList<Trial> roomier = trials;
        for (Trial& trial : roomier) trial.capUs *= times_;
        trials_->run(roomier, allowanceUs * times_, [times = times_, done = std::move(done)](TrialRun run) {
            for (qint64& cost : run.costsUs) cost /= times;
            for (qint64& cost : run.partsUs) cost /= times;
            run.startUs /= times;
            run.warmUs /= times;
            run.spentUs /= times;
            done(std::move(run));
        });
    }

private:
    std::shared_ptr<Trials> trials_;
    qint64 times_;
};

// A run of the measuring process takes no more than its allowance, whatever its trials' caps allow:
// the worker stops where the allowance ends, in a trial or before it, says the run was cut (not that
// a trial passed its cap), and the next run is taken by a worker of its own. A worker's own start is
// not the run's.
TEST(OutsideTextCost, ARunTakesNoMoreThanItsAllowance) {
    ProcessTrials process(QStringLiteral(APPLICATION_PROGRAM), QStringList{QString::fromLatin1(ZeltoImageCompressor::OutsideTextTrials::argument)});
    const auto runOf = [&process](const QList<Trial>& trials, qint64 allowanceUs) {
        std::optional<TrialRun> result;
        process.run(trials, allowanceUs, [&result](TrialRun run) { result = std::move(run); });
        while (!result) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return *result;
    };
    // 256 Ki Hangul syllables without a blank take seconds as a message.
    QString hangul;
    for (int i = 0; i < 256 * 1024; ++i) hangul += QChar(char16_t(0xAC00 + (i * 7919) % 11172));
    const QStringList hello{QStringLiteral("Hello"), QStringLiteral("Hello"), QStringLiteral("Hello")};
    const QStringList costly{QStringLiteral("Notes"), hangul, QStringLiteral("Open")};
    // The process's own start is counted apart.
    const TrialRun first = runOf({Trial{View::Message, hello, 2000 * 1000, false}}, 2000 * 1000);
    ASSERT_FALSE(first.failed) << first.what.toStdString();
    ASSERT_EQ(first.costsUs.size(), 1);
    struct Case {
        const char* what;
        QList<Trial> trials;
        qint64 allowanceUs;
        int costs;  // trials that ended within it
    };
    const Case cases[] = {
        {"in a trial, its cap far off", {Trial{View::Message, costly, 5000 * 1000, false}}, 300 * 1000, 0},
        // Before its first trial a new worker writes its heap and lays the view out once, apart from
        // the allowance. The Hangul takes seconds, so the allowance ends in it whatever the
        // machine's speed.
        {"in the second trial", {Trial{View::Message, hello, 5000 * 1000, false}, Trial{View::Message, costly, 5000 * 1000, false}},
         1500 * 1000, 1},
        {"in a trial of another view, in a worker that has laid out none",
         {Trial{View::ReleaseNotes, {QString(), hangul}, 5000 * 1000, false}}, 300 * 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TrialRun run = runOf(c.trials, c.allowanceUs);
        EXPECT_FALSE(run.failed) << run.what.toStdString();
        EXPECT_TRUE(run.cut);
        EXPECT_FALSE(run.overran);
        EXPECT_EQ(run.costsUs.size(), c.costs);
        // What the kernel counted of the worker, its end included, less its own start: within a few
        // of the processor clock's ticks of the allowance.
        EXPECT_LE(run.spentUs - run.startUs - run.warmUs, c.allowanceUs + 100 * 1000);
        EXPECT_LT(run.warmUs, workerStartUs);
        QStringList costs;
        for (const qint64 cost : run.costsUs) costs.append(QString::number(cost / 1000));
        std::printf("%-64s %lld ms of %lld (trials ended within it: %s ms), the worker's start %lld ms\n", c.what,
                    static_cast<long long>((run.spentUs - run.startUs - run.warmUs) / 1000),
                    static_cast<long long>(c.allowanceUs / 1000), qPrintable(costs.join(QLatin1Char(' '))),
                    static_cast<long long>(run.warmUs / 1000));
        // A worker of its own takes the next run.
        const TrialRun after = runOf({Trial{View::Message, hello, 2000 * 1000, false}}, 2000 * 1000);
        EXPECT_FALSE(after.failed) << after.what.toStdString();
        EXPECT_EQ(after.costsUs.size(), 1);
    }
}

// Real texts, the largest a product publishes: each keeps its rich form, and the views hold its end.
// Whether a text keeps its form depends on how fast the machine lays it out against the budget, and
// a loaded machine (a CI runner beside other tests) takes twice the processor time for the same
// layout. So the measuring process is seen here as three times as fast: a layout that costs several
// times what it should, or a choice that throws a fitting form away, still fails. What measuring each
// took on this machine is printed; what such texts cost the real program against the real budget is
// feed-bench's ("shown" and "offer").
TEST(OutsideTextCost, RealTextsKeepTheirFormAndTheirEnd) {
    namespace test = velmora::test;
    constexpr qint64 faster = 3;
    Gauge::instance()->setTrials(std::make_shared<FasterMachine>(
        std::make_shared<ProcessTrials>(QStringLiteral(APPLICATION_PROGRAM),
                                        QStringList{QString::fromLatin1(ZeltoImageCompressor::OutsideTextTrials::argument)}),
        faster));
    struct Case {
        const char* what;
        QStringList descriptions;
    };
    const auto fromStd = [](const std::string& text) { return QString::fromStdString(text); };
    QStringList notes30;
    QStringList notes60;
    for (const std::string& note : test::versionNotes(30)) notes30.append(fromStd(note));
    for (const std::string& note : test::versionNotes(60)) notes60.append(fromStd(note));
    const Case cases[] = {
        {"notes of 30 versions", notes30},
        {"notes of 60 versions", notes60},
        {"a 200 KB changelog", {fromStd(test::changelogMarkup(200 * 1000))}},
        {"a Japanese changelog of 50 K characters", {fromStd(test::changelogIn(test::Language::Japanese, 50 * 1000))}},
        {"a Japanese changelog of 80 K characters", {fromStd(test::changelogIn(test::Language::Japanese, 80 * 1000))}},
        {"a Japanese changelog of 40 versions, 480 items", {fromStd(test::changelogOfVersions(test::Language::Japanese, 40, 12))}},
        {"a Korean changelog of 100 K characters", {fromStd(test::changelogIn(test::Language::Korean, 100 * 1000))}},
        {"a Chinese changelog of 100 K characters", {fromStd(test::changelogIn(test::Language::Chinese, 100 * 1000))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As release notes.
        QList<Field> fields{Field{}};
        QStringList fallback{QString()};
        for (const QString& description : c.descriptions) {
            const Base::RichText::Rebuilt rebuilt = Base::RichText::rebuild(description);
            ASSERT_TRUE(rebuilt.rich());
            fields.append(Field{QStringLiteral("description"), rebuilt.markup, QStringLiteral("<p>plain</p>"), QStringLiteral("<p>excerpt</p>")});
            fallback.append(QString());
        }
        const Verdict notes = gauge(View::ReleaseNotes, fields, fallback);
        EXPECT_FALSE(notes.fellBack) << notes.why.toStdString();
        for (qsizetype i = 1; i < notes.fields.size(); ++i) EXPECT_EQ(notes.fields[i].form, Form::Rich) << i;
        std::printf("%-44s as release notes: %s, measured in %lld ms\n", c.what, qPrintable(formOf(notes)),
                    static_cast<long long>(notes.spentUs * faster / 1000));
        // As a message's text, when it is one text.
        if (c.descriptions.size() != 1) continue;
        const Field text = fields[1];
        const Verdict message = gauge(View::Message, {Field{QStringLiteral("title"), QStringLiteral("News"), {}, QStringLiteral("News")}, text},
                                      {QStringLiteral("News"), text.excerpt});
        EXPECT_FALSE(message.fellBack) << message.why.toStdString();
        EXPECT_EQ(message.fields.value(1).form, Form::Rich);
        std::printf("%-44s as a message of %lld characters: %s, measured in %lld ms\n", c.what,
                    static_cast<long long>(c.descriptions.first().size()), qPrintable(formOf(message)),
                    static_cast<long long>(message.spentUs * faster / 1000));
    }
}

// Long release notes as the offer shows them, measured by the measuring process: the newest
// descriptions keep their rich form, the older ones show their excerpts, every one of them there,
// and the window lays the notes out as chosen within their budget. How many stay rich depends on
// the machine's speed (some 60 of versions of 13 KB on an idle one; feed-bench offer measures it in
// the real program): here at least the newest few. A minimum system version that passes the budget
// by itself costs the banner alone: 30 versions beside 256 Ki Hangul syllables stay rich, on a
// machine seen as three times as fast as this one (see RealTextsKeepTheirFormAndTheirEnd).
TEST(OutsideTextCost, LongReleaseNotesKeepTheirNewestVersionsWhole) {
    const auto process = std::make_shared<ProcessTrials>(
        QStringLiteral(APPLICATION_PROGRAM), QStringList{QString::fromLatin1(ZeltoImageCompressor::OutsideTextTrials::argument)});
    Layouts layouts;
    const auto measure = [](const SoftwareUpdate::Patch& patch) {
        std::optional<SoftwareUpdate::ShownNotes> shown;
        SoftwareUpdate::ReleaseNotes::measure(patch, nullptr, [&shown](const SoftwareUpdate::ShownNotes& notes) {
            if (!notes.early) shown = notes;
        });
        while (!shown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return *shown;
    };
    for (const int count : {120, 300}) {
        SCOPED_TRACE(count);
        Gauge::instance()->setTrials(process);
        SoftwareUpdate::Patch patch;
        patch.version = QStringLiteral("99.0");
        for (int i = 0; i < count; ++i) patch.descriptions.append(QString::fromStdString(velmora::test::changelogMarkup(13000)));
        const SoftwareUpdate::ShownNotes notes = measure(patch);
        ASSERT_EQ(notes.descriptions.size(), count);
        const QString rich = Base::RichText::rebuild(patch.descriptions.first()).markup;
        qsizetype newest = 0;
        while (newest < count && notes.descriptions[newest] == rich) ++newest;
        for (qsizetype i = newest; i < count; ++i) {
            EXPECT_NE(notes.descriptions[i], rich) << i;
            EXPECT_LE(notes.descriptions[i].size(), 2 * Base::RichText::maxExcerptLength) << i;
        }
        EXPECT_GE(newest, 5);
        QStringList values{notes.systemVersion};
        values += notes.descriptions;
        const double start = threadMs();
        layouts.layOut(View::ReleaseNotes, values);
        const double cost = threadMs() - start;
        std::printf("%d versions of 13 KB: the newest %lld rich, laid out in %.0f ms\n", count, static_cast<long long>(newest), cost);
        EXPECT_LE(cost, double(budgetUs(View::ReleaseNotes)) / 1000 * 1.5);
    }
    {
        SCOPED_TRACE("256 Ki Hangul as the minimum system version");
        Gauge::instance()->setTrials(std::make_shared<FasterMachine>(process, 3));
        SoftwareUpdate::Patch patch;
        patch.version = QStringLiteral("99.0");
        for (int i = 0; i < 256 * 1024; ++i) patch.minimumSystemVersion += QChar(char16_t(0xAC00 + (i * 7919) % 11172));
        for (const std::string& note : velmora::test::versionNotes(30)) patch.descriptions.append(QString::fromStdString(note));
        const SoftwareUpdate::ShownNotes notes = measure(patch);
        EXPECT_LE(notes.systemVersion.size(), 2 * Base::RichText::maxExcerptLength);
        ASSERT_EQ(notes.descriptions.size(), 30);
        for (qsizetype i = 0; i < 30; ++i)
            EXPECT_EQ(notes.descriptions[i], Base::RichText::rebuild(patch.descriptions[i]).markup) << i;
    }
    Gauge::instance()->setTrials(nullptr);
}

}  // namespace
