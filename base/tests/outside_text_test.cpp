// The gauge of outside text: which form each field of a view shows for what its layouts cost (a
// stand-in gives each trial its cost), that views are decided one after another in the order asked
// and those laid out whole share a run of the measuring process, that a view that cannot be
// measured shows its fallback; and the measuring process's protocol, against scripts that answer as
// a broken or hostile process would.
#include "base/OutsideText.h"
#include "base/tests/support/outside_text_trials.h"
#include "base/RichText.h"

#include "log_capture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace Base::OutsideText;
using velmora::test::StandInTrials;

constexpr qint64 ms = 1000;

Field field(const QString& name, const QString& rich, const QString& plain, const QString& excerpt) {
    return Field{name, rich, plain, excerpt};
}

// A message of a title, a text and a button title, each with its three forms, named after the
// field and the form ("text:rich").
QList<Field> message() {
    QList<Field> fields;
    for (const char* name : {"title", "text", "button"}) {
        const QString n = QString::fromLatin1(name);
        fields.append(field(n, n + ":rich", n + ":plain", n + ":excerpt"));
    }
    return fields;
}

const QStringList fallback{QStringLiteral("title:fallback"), QStringLiteral("text:fallback"), QStringLiteral("button:fallback")};

// Each value's cost, summed over the trial's values; the view without outside text costs `base`.
StandInTrials::Cost costs(QMap<QString, qint64> of, qint64 base = 0) {
    return [of, base](const Trial& trial) {
        qint64 total = base;
        for (const QString& value : trial.values) total += of.value(value, 0);
        return total;
    };
}

struct Decision {
    std::shared_ptr<StandInTrials> trials;
    std::optional<Verdict> verdict;
};

// The gauge's choices, its allowance aside: a field that passes its budget in both its forms takes
// three budgets and the final layout of the measuring's processor time, more than a view may take
// (WhatTheMeasuringMayTakeIsBounded), while the choices hold on any machine.
Decision decide(StandInTrials::Cost cost, QList<Field> fields = message(), View view = View::Message) {
    Decision decision;
    decision.trials = std::make_shared<StandInTrials>(std::move(cost));
    decision.trials->allowanceAside = true;
    Gauge::instance()->setTrials(decision.trials);
    Gauge::instance()->measure(view, fields, fallback, QStringLiteral("message \"m\""), nullptr,
                               [&decision](const Verdict& verdict) { decision.verdict = verdict; });
    return decision;
}

QStringList valuesOf(const Verdict& verdict) {
    QStringList values;
    for (const Shown& shown : verdict.fields) values.append(shown.value);
    return values;
}

TEST(Gauge, EachFieldKeepsTheFullestFormThatFitsWhatTheFieldsBeforeItLeft) {
    const qint64 budget = budgetUs(View::Message);
    struct Case {
        const char* what;
        QMap<QString, qint64> costs;
        QStringList shown;
        // Runs of the measuring process: the whole; the fields' fullest forms until one passes the
        // budget, a run after each that does for the forms still needed; the whole as chosen, unless
        // a field shows its excerpt beside fields that took next to nothing alone (as the fallback,
        // which shows unmeasured). A field the fields before it left nothing has no form measured.
        int runs;
    };
    const Case cases[] = {
        {"everything fits: one run", {}, {"title:rich", "text:rich", "button:rich"}, 1},
        {"a rich text past the budget shows plain",
         {{"text:rich", budget + 1}},
         {"title:rich", "text:plain", "button:rich"},
         4},
        {"rich and plain past it: the excerpt, beside fields of next to nothing",
         {{"text:rich", 5 * budget}, {"text:plain", 2 * budget}},
         {"title:rich", "text:excerpt", "button:rich"},
         4},
        {"rich and plain past it: the excerpt, beside a title that takes a tenth",
         {{"title:rich", budget / 10}, {"text:rich", 5 * budget}, {"text:plain", 2 * budget}},
         {"title:rich", "text:excerpt", "button:rich"},
         5},
        {"a title that fits alone but leaves the text too little",
         {{"title:rich", budget * 6 / 10}, {"text:rich", budget * 6 / 10}, {"text:plain", budget / 10}},
         {"title:rich", "text:plain", "button:rich"},
         4},
        {"the fields before take the budget first",
         {{"title:rich", budget / 2}, {"text:rich", budget / 2}, {"button:rich", budget / 2}, {"button:plain", budget / 4}},
         {"title:rich", "text:rich", "button:excerpt"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        velmora::test::LogCapture capture;
        const Decision decision = decide(costs(c.costs));
        ASSERT_TRUE(decision.verdict);
        EXPECT_FALSE(decision.verdict->fellBack);
        EXPECT_EQ(valuesOf(*decision.verdict), c.shown);
        EXPECT_EQ(decision.trials->runs, c.runs);
        // Every field shown in less than its fullest form is logged, with why.
        int lesser = 0;
        for (const QString& shown : c.shown) lesser += shown.endsWith(QLatin1String(":rich")) ? 0 : 1;
        const auto lines = capture.withPrefix("message \"m\": its ");
        EXPECT_EQ(int(lines.size()), lesser);
        for (const auto& line : lines) EXPECT_NE(line.message.find("ms"), std::string::npos) << line.message;
    }
}

TEST(Gauge, AFormIsMeasuredOnlyUpToWhatIsLeftAndNoLayoutTwice) {
    const qint64 budget = budgetUs(View::Message);
    {
        // The title takes 100 ms: the text's plain form and the button's rich form are stopped at the
        // 300 ms left, and the text's plain form, past it, shows as its excerpt.
        const Decision decision = decide(costs({{"title:rich", budget / 4}, {"text:rich", 5 * budget}, {"text:plain", 5 * budget}}));
        ASSERT_TRUE(decision.verdict);
        EXPECT_EQ(valuesOf(*decision.verdict), (QStringList{"title:rich", "text:excerpt", "button:rich"}));
        // The last trial of each form alone: the text's plain form once, the button's after the run
        // that stopped at the text's rich form.
        QMap<QString, qint64> caps;
        for (const Trial& trial : decision.trials->asked)
            for (const QString& value : {QStringLiteral("text:plain"), QStringLiteral("button:rich")})
                if (trial.capPlusFirst && trial.values.contains(value)) caps[value] = trial.capUs;
        EXPECT_EQ(caps.value(QStringLiteral("text:plain")), budget * 3 / 4);
        EXPECT_EQ(caps.value(QStringLiteral("button:rich")), budget * 3 / 4);
    }
    {
        // A field alone in the view laid out whole is not laid out alone again in the same form.
        QList<Field> notes{Field{}, field("description", "description:rich", "description:plain", "description:excerpt")};
        const Decision decision = decide(costs({{"description:rich", 5 * budget}}), notes, View::Message);
        ASSERT_TRUE(decision.verdict);
        EXPECT_EQ(decision.verdict->fields.value(1).value, QStringLiteral("description:plain"));
        int rich = 0;
        for (const Trial& trial : decision.trials->asked) rich += trial.values.contains(QStringLiteral("description:rich"));
        EXPECT_EQ(rich, 1);
    }
    {
        // Each field fits alone in its fullest form, the three together do not: the view is not laid
        // out whole in those forms again, and shows its fallback.
        const Decision decision = decide([budget](const Trial& trial) {
            int present = 0;
            for (const QString& value : trial.values) present += value.isEmpty() ? 0 : 1;
            return present == 3 ? budget + 1 : budget / 10;
        });
        ASSERT_TRUE(decision.verdict);
        EXPECT_TRUE(decision.verdict->fellBack);
        int whole = 0;
        for (const Trial& trial : decision.trials->asked) whole += trial.values == QStringList{"title:rich", "text:rich", "button:rich"};
        EXPECT_EQ(whole, 1);
    }
}

TEST(Gauge, AViewThatCannotBeShownAsChosenShowsItsFallback) {
    const qint64 budget = budgetUs(View::Message);
    struct Case {
        const char* what;
        std::shared_ptr<StandInTrials> trials;
    };
    // Each field fits alone, but the three together do not: the whole is measured again as chosen.
    auto together = std::make_shared<StandInTrials>([budget](const Trial& trial) {
        int present = 0;
        for (const QString& value : trial.values) present += value.isEmpty() ? 0 : 1;
        return present == 3 ? budget + 1 : budget / 10;
    });
    // Every run ends at its start.
    auto broken = std::make_shared<StandInTrials>([](const Trial&) { return qint64(0); });
    const Case cases[] = {{"the whole past the budget as chosen", together}, {"no measuring process", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gauge::instance()->setTrials(c.trials);
        std::optional<Verdict> verdict;
        Gauge::instance()->measure(View::Message, message(), fallback, QStringLiteral("m"), nullptr,
                                   [&verdict](const Verdict& v) { verdict = v; });
        ASSERT_TRUE(verdict);
        EXPECT_TRUE(verdict->fellBack);
        EXPECT_EQ(valuesOf(*verdict), fallback);
        for (const Shown& shown : verdict->fields) EXPECT_EQ(shown.form, Form::Excerpt);
    }
}

TEST(Gauge, WhatTheMeasuringMayTakeIsBounded) {
    // Each run costs most of the allowance beside its trials: after the whole view did not fit, no
    // field can be measured alone, and the view shows its fallback rather than starting run after
    // run. The start of the process, which serves every view, is not counted against it.
    const qint64 budget = budgetUs(View::Message);
    auto trials = std::make_shared<StandInTrials>(costs({{"text:rich", 10 * budget}}));
    trials->startUs = 10 * allowanceUs(View::Message);
    trials->runUs = allowanceUs(View::Message) - budget / 2;
    Gauge::instance()->setTrials(trials);
    std::optional<Verdict> verdict;
    Gauge::instance()->measure(View::Message, message(), fallback, QStringLiteral("m"), nullptr,
                               [&verdict](const Verdict& v) { verdict = v; });
    ASSERT_TRUE(verdict);
    EXPECT_TRUE(verdict->fellBack);
    EXPECT_LE(trials->runs, 2);
    EXPECT_LE(verdict->spentUs - trials->startUs, allowanceUs(View::Message) + budget);

    // A long text past the budget in both its forms beside a short title and button: the view laid
    // out whole tells that its rich form passes what is left once the button, measured first, is
    // seen to take next to nothing; its plain form is stopped at its cap. The view shows the text's
    // excerpt with the title and button whole, decided by the texts' own costs, within the
    // allowance.
    const QString text = QStringLiteral("text:rich ") + QString(200, u'x');
    QList<Field> fields{field("title", "title:rich", "title:plain", "title:excerpt"),
                        field("text", text, "text:plain", "text:excerpt"),
                        field("button", "button:rich", "button:plain", "button:excerpt")};
    auto hostile = std::make_shared<StandInTrials>(costs({{text, 5 * budget}, {"text:plain", 2 * budget}}));
    Gauge::instance()->setTrials(hostile);
    std::optional<Verdict> shown;
    Gauge::instance()->measure(View::Message, fields, fallback, QStringLiteral("m"), nullptr,
                               [&shown](const Verdict& v) { shown = v; });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->fellBack) << shown->why.toStdString();
    EXPECT_TRUE(shown->lasting);
    EXPECT_EQ(valuesOf(*shown), (QStringList{"title:rich", "text:excerpt", "button:rich"}));
    EXPECT_LE(shown->spentUs, allowanceUs(View::Message));
    int alone = 0;
    for (const Trial& trial : hostile->asked) alone += trial.capPlusFirst && trial.values.contains(text) ? 1 : 0;
    EXPECT_EQ(alone, 0);
}

// Release notes, their descriptions newest first, degrade one description at a time: laid out one
// after another, the newest keep their fullest form as far as they fit, and the older ones show
// their excerpts; a banner or a description past the budget by itself costs only itself. Each
// within the measuring's allowance (and, for such fields, their share beside it), decided by the
// texts' own costs.
TEST(Gauge, ReleaseNotesKeepTheirNewestDescriptionsWhole) {
    const qint64 budget = budgetUs(View::ReleaseNotes);
    constexpr qint64 ms = 1000;
    // As real notes of versions of 13 KB: a description's rich form (13,000 characters) costs 5 ms,
    // its plain form 2 ms, its excerpt (500 characters) what the case says; "hostile" costs five
    // budgets in any form.
    const auto costOf = [budget](qint64 excerptUs) {
        return [budget, excerptUs](const Trial& trial) {
            qint64 total = 0;
            for (const QString& value : trial.values) {
                if (value.contains(QStringLiteral("hostile"))) total += 5 * budget;
                else if (value.startsWith(QStringLiteral("rich"))) total += 5 * ms;
                else if (value.startsWith(QStringLiteral("plain"))) total += 2 * ms;
                else if (value.startsWith(QStringLiteral("excerpt"))) total += excerptUs;
            }
            return total;
        };
    };
    // The descriptions at `hostileAt` are hostile in their rich form, and in their plain form too
    // unless `plainFits`.
    const auto notes = [](QString banner, int count, QList<int> hostileAt = {}, bool plainFits = false) {
        QList<Field> fields{Field{QStringLiteral("minimum system version"), {}, banner,
                                  banner.isEmpty() ? QString() : QStringLiteral("excerpt banner")}};
        for (int i = 0; i < count; ++i) {
            const QString mark = hostileAt.contains(i) ? QStringLiteral(" hostile") : QString();
            fields.append(Field{QStringLiteral("description %1").arg(i + 1),
                                QStringLiteral("rich %1 ").arg(i).leftJustified(13000, u'x') + mark,
                                QStringLiteral("plain %1 ").arg(i).leftJustified(8000, u'x') + (plainFits ? QString() : mark),
                                QStringLiteral("excerpt %1 ").arg(i).leftJustified(500, u'x')});
        }
        return fields;
    };
    // The forms the descriptions show in, newest first, as runs of one form: "70 rich, 50 excerpt".
    const auto runsOf = [](const Verdict& verdict) {
        QStringList runs;
        Form last = Form::Rich;
        int count = 0;
        for (qsizetype i = 1; i <= verdict.fields.size(); ++i) {
            if (i < verdict.fields.size() && (count == 0 || verdict.fields[i].form == last)) {
                last = verdict.fields[i].form;
                ++count;
                continue;
            }
            if (count > 0) runs.append(QStringLiteral("%1 %2").arg(count).arg(last == Form::Rich ? "rich" : last == Form::Plain ? "plain" : "excerpt"));
            if (i < verdict.fields.size()) {
                last = verdict.fields[i].form;
                count = 1;
            }
        }
        return runs.join(QStringLiteral(", "));
    };
    struct Case {
        const char* what;
        QList<Field> fields;
        qint64 excerptUs;
        QString banner;  // the form the banner shows in: its value's first word
        const char* shown;
    };
    const Case cases[] = {
        {"60 that fit", notes({}, 60), 200, {}, "60 rich"},
        {"120: the newest that fit with the excerpts of the older ones", notes({}, 120), 200, {}, "70 rich, 50 excerpt"},
        {"300", notes({}, 300), 200, {}, "62 rich, 238 excerpt"},
        {"300 whose excerpts cost more than guessed: half as many kept whole", notes({}, 300), 400, {}, "31 rich, 269 excerpt"},
        {"a hostile banner and 30", notes(QStringLiteral("banner hostile"), 30), 200, QStringLiteral("excerpt"), "30 rich"},
        {"the newest hostile in its rich and plain forms", notes({}, 30, {0}), 200, {}, "1 excerpt, 29 rich"},
        // A costly field gives way alone, wherever it lies: its lesser form is tried once the others
        // fit, as far as the allowance goes.
        {"30 beside two hostile ones", notes({}, 32, {0, 16}), 200, {}, "1 excerpt, 15 rich, 1 excerpt, 15 rich"},
        {"30 beside the oldest and a middle one hostile", notes({}, 32, {10, 31}), 200, {}, "10 rich, 1 excerpt, 20 rich, 1 excerpt"},
        {"30 beside a hostile banner and newest", notes(QStringLiteral("banner hostile"), 31, {0}), 200, QStringLiteral("excerpt"),
         "1 excerpt, 30 rich"},
        {"one hostile only as rich text: its plain form", notes({}, 31, {10}, true), 200, {}, "10 rich, 1 plain, 20 rich"},
        {"the last past what is left: it gives way alone", notes({}, 81), 0, {}, "80 rich, 1 excerpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto trials = std::make_shared<StandInTrials>(costOf(c.excerptUs));
        Gauge::instance()->setTrials(trials);
        std::optional<Verdict> verdict;
        Gauge::instance()->measure(View::ReleaseNotes, c.fields, {}, QStringLiteral("notes"), nullptr,
                                   [&verdict](const Verdict& v) { verdict = v; });
        ASSERT_TRUE(verdict);
        EXPECT_FALSE(verdict->fellBack) << verdict->why.toStdString();
        EXPECT_TRUE(verdict->lasting);
        // The allowance, and what the costly fields' own trials took of their share beside it.
        EXPECT_LE(verdict->spentUs, allowanceUs(View::ReleaseNotes) + costlyShareUs(View::ReleaseNotes));
        EXPECT_EQ(verdict->fields.value(0).value.section(u' ', 0, 0), c.banner);
        EXPECT_EQ(runsOf(*verdict).toStdString(), c.shown);
    }
}

// A worker that ends in a trial otherwise than by its caps (a signal: the kernel's out-of-memory
// killer, a user; a crash; its alarm once held a minute) decides nothing: the view shows its
// fallback for now and keeps nothing; while it still shows it is measured again after a pause, and
// shows as measured then. A text that ends the worker on every try gives way in that trial's form,
// kept nowhere. Whatever fails, the tries are few.
TEST(Gauge, AWorkerThatEndsInATrialDecidesNothing) {
    Gauge::instance()->setAgainAfterMs({20, 50});
    struct Restore {
        ~Restore() {
            Gauge::instance()->setAgainAfterMs({std::begin(againAfterMs), std::end(againAfterMs)});
            Gauge::instance()->setTrials(std::make_shared<StandInTrials>());
        }
    } restore;
    const qint64 budget = budgetUs(View::Message);
    // Each trial costs what its values cost; a trial the case names ends its worker, or a run fails
    // before any trial (the process could not start).
    struct Dying : Trials {
        std::function<bool(int run, const Trial&)> dies;
        bool processFails = false;
        StandInTrials::Cost cost;
        int runs = 0;
        void run(const QList<Trial>& trials, qint64, std::function<void(TrialRun)> done) override {
            const int index = runs++;
            TrialRun run;
            if (processFails) {
                run.failed = true;
                run.what = QStringLiteral("the measuring process ended before it was ready");
            }
            for (qsizetype i = 0; i < trials.size() && !run.failed; ++i) {
                if (dies && dies(index, trials[i])) {
                    run.failed = run.died = true;
                    run.what = QStringLiteral("the worker of the measuring process ended in a trial by signal 9 (SIGKILL)");
                    break;
                }
                const qint64 spent = cost(trials[i]);
                const qint64 cap = trials[i].capUs + (trials[i].capPlusFirst && i > 0 ? run.costsUs.first() : 0);
                if (spent > cap) {
                    run.overran = true;
                    break;
                }
                run.costsUs.append(spent);
            }
            // As the process answers: on a later turn.
            QTimer::singleShot(0, [done, run] { done(run); });
        }
    };
    const auto holds = [](const QString& value) { return [value](int, const Trial& trial) { return trial.values.contains(value); }; };
    struct Case {
        const char* what;
        std::function<bool(int, const Trial&)> dies;
        bool processFails;
        bool asksAgain;   // the view says whether it still shows
        int shownFor;     // how many of the view's checks say it still shows
        QStringList shown;  // the values of the last verdict
        bool lasting;
        int maxRuns;
    };
    const QStringList whole{"title:rich", "text:rich", "button:rich"};
    const Case cases[] = {
        {"killed in its first trial, then measured", [](int run, const Trial&) { return run == 0; }, false, true, 100, whole, true, 2},
        {"killed, and gone from the screen before its pause ended", [](int run, const Trial&) { return run == 0; }, false, true, 1,
         fallback, false, 1},
        {"killed where nothing asks for it again", [](int run, const Trial&) { return run == 0; }, false, false, 0, fallback, false, 1},
        {"its text's rich form ends the worker on every try", holds("text:rich"), false, true, 100,
         {"title:rich", "text:plain", "button:rich"}, false, 8},
        {"every run ends its worker", [](int, const Trial&) { return true; }, false, true, 100, fallback, false, 6},
        {"the measuring process never starts", nullptr, true, true, 100, fallback, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto trials = std::make_shared<Dying>();
        trials->dies = c.dies;
        trials->processFails = c.processFails;
        trials->cost = costs({{"text:plain", budget / 10}});
        Gauge::instance()->setTrials(trials);
        QList<Verdict> verdicts;
        Options options;
        auto checks = std::make_shared<int>(0);
        if (c.asksAgain) options.stillShown = [checks, c] { return ++*checks <= c.shownFor; };
        velmora::test::LogCapture capture;
        Gauge::instance()->measure(View::Message, message(), fallback, QStringLiteral("message \"m\""), nullptr,
                                   [&verdicts](const Verdict& verdict) { verdicts.append(verdict); }, options);
        QElapsedTimer clock;
        clock.start();
        while ((verdicts.isEmpty() || verdicts.last().early) && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        ASSERT_FALSE(verdicts.isEmpty());
        EXPECT_FALSE(verdicts.last().early);
        EXPECT_EQ(valuesOf(verdicts.last()), c.shown);
        EXPECT_EQ(verdicts.last().lasting, c.lasting);
        // Whatever ended, the first answer came at once with the fallback, and nothing before the
        // last was kept.
        EXPECT_EQ(valuesOf(verdicts.first()), verdicts.size() > 1 ? fallback : c.shown);
        for (qsizetype i = 0; i + 1 < verdicts.size(); ++i) {
            EXPECT_TRUE(verdicts[i].early);
            EXPECT_FALSE(verdicts[i].lasting);
        }
        EXPECT_LE(trials->runs, c.maxRuns);
        const auto logged = capture.withPrefix("message \"m\": ");
        std::string lines;
        for (const auto& line : logged) lines += line.message + "\n";
        EXPECT_EQ(lines.find("measured again in 0.02 s") != std::string::npos, c.asksAgain && c.shownFor > 0) << lines;
        // The log names the end that happened: a worker's end, or a process that never started, is
        // no busy machine, even where it is taken as its trial's.
        EXPECT_EQ(lines.find("too busy"), std::string::npos) << lines;
        // The text that ended the worker on every try: its rich form gave way, said so.
        const bool tookItsText = c.shown == QStringList{"title:rich", "text:plain", "button:rich"};
        EXPECT_EQ(lines.find("its text shown as its plain form") != std::string::npos, tookItsText) << lines;
        EXPECT_EQ(lines.find("as on each of its 2 tries before; measured again later") != std::string::npos, tookItsText) << lines;
        // Nothing is measured after its verdict.
        const int runs = trials->runs;
        clock.restart();
        while (clock.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        EXPECT_EQ(trials->runs, runs);
        EXPECT_EQ(Gauge::instance()->pending(), 0);
    }
}

// A measuring that ends without a verdict on its texts takes one way, whatever ended it: its
// allowance ending in the trial of a costly field or of an ordinary one, or a machine too busy to lay
// the view out without its outside text. The view shows what is known at once (its fallback; in
// release notes, the fields measured before the end in their forms), keeps nothing, says in the log
// what ended it and that it is measured again, and is measured again while it still shows, then
// decided by its texts' own costs; once gone, it is not measured again.
TEST(Gauge, AMeasuringCutShortDecidesNothing) {
    Gauge::instance()->setAgainAfterMs({20, 50});
    velmora::test::GaugeRestore restore;
    // Each value costs 1 ms, one holding "costly" five budgets. While the machine is busy, a run ends
    // where the case says (its allowance ends there), or every layout, the view without outside text
    // too, takes two budgets more. The answer comes on a later turn, as the process's does.
    struct Loaded : Trials {
        std::function<bool(const QStringList&)> cutAt;  // the values laid out so far: the run is cut
        bool tooBusy = false;
        bool busy = true;
        int runs = 0;
        qint64 cost(const QStringList& values) const {
            qint64 total = busy && tooBusy ? 2 * budgetUs(View::Message) : 0;
            for (const QString& value : values)
                total += value.contains(QStringLiteral("costly")) ? 5 * budgetUs(View::Message) : value.isEmpty() ? 0 : 1000;
            return total;
        }
        void run(const QList<Trial>& trials, qint64, std::function<void(TrialRun)> done) override {
            ++runs;
            TrialRun run;
            for (qsizetype i = 0; i < trials.size() && !run.cut && !run.overran; ++i) {
                const Trial& trial = trials[i];
                const qint64 cap = trial.capUs + (trial.capPlusFirst && i > 0 ? run.costsUs.first() : 0);
                const auto ends = [&](const QStringList& values) {
                    if (busy && cutAt && cutAt(values)) {
                        run.cut = true;
                        run.what = QStringLiteral("the measuring's allowance ended in a trial");
                    } else if (cost(values) > cap) {
                        run.overran = true;
                    }
                    return run.cut || run.overran;
                };
                run.partsUs.clear();
                bool ended = false;
                for (qsizetype field = 0; trial.progressive && field < trial.values.size() && !ended; ++field) {
                    ended = ends(trial.values.mid(0, field + 1));
                    if (!ended) run.partsUs.append(cost(trial.values.mid(0, field + 1)));
                }
                if (!ended && !ends(trial.values)) run.costsUs.append(cost(trial.values));
            }
            QTimer::singleShot(0, [done, run] { done(run); });
        }
    };

    // The views: a message (title, text, button title), a stored row (title, text) measured behind
    // what is about to show, and release notes (no banner, a costly newest description, ten
    // ordinary ones). In each the text, or the newest description, is costly in every form.
    const auto oneOf = [](const QString& name, bool costly) {
        const QString mark = costly ? QStringLiteral(" costly") : QString();
        return field(name, name + QStringLiteral(":rich") + mark, name + QStringLiteral(":plain") + mark,
                     name + QStringLiteral(":excerpt"));
    };
    QList<Field> notes{Field{}};
    QStringList notesFallback{QString(), QStringLiteral("notes:fallback")};
    for (int i = 1; i <= 11; ++i) {
        notes.append(oneOf(QStringLiteral("d%1").arg(i), i == 1));
        if (i > 1) notesFallback.append(QString());
    }
    struct ViewOf {
        const char* what;
        View view;
        Priority priority;
        QList<Field> fields;
        QStringList fallback;
    };
    const ViewOf views[] = {
        {"a message", View::Message, Priority::Now, {oneOf("title", false), oneOf("text", true), oneOf("button", false)}, fallback},
        {"a stored row", View::Message, Priority::Later, {oneOf("title", false), oneOf("text", true)}, fallback.mid(0, 2)},
        {"release notes", View::ReleaseNotes, Priority::Now, notes, notesFallback},
    };
    // The forms the notes show in, d1 first: "d1:excerpt, d2:rich ..." as the values' ends.
    const auto notesShown = [](const QString& first, int richUpTo) {
        QStringList shown{QString(), first};
        for (int i = 2; i <= 11; ++i) shown.append(QStringLiteral("d%1:%2").arg(i).arg(i <= richUpTo ? "rich" : "excerpt"));
        return shown;
    };
    const auto holds = [](const QString& part) {
        return [part](const QStringList& values) {
            return std::any_of(values.cbegin(), values.cend(), [&part](const QString& v) { return v.startsWith(part); });
        };
    };
    struct Case {
        const char* what;
        int view;  // into views
        std::function<bool(const QStringList&)> cutAt;
        bool tooBusy;
        QStringList early;    // shown while it waits to be measured again
        QString end;          // what the log says ended it
        QStringList decided;  // shown once measured again
    };
    const QString cut = QStringLiteral("allowance ended in a trial");
    const QString busy = QStringLiteral("the machine was too busy to measure");
    const QStringList message{"title:rich", "text:excerpt", "button:rich"};
    // A trial of the title alone; in the notes, one that reaches the sixth ordinary description.
    const auto titleAlone = [](const QStringList& values) { return values.value(0) == QStringLiteral("title:rich") && values.value(1).isEmpty(); };
    const auto sixthOrdinary = [](const QStringList& values) { return values.size() == 8; };
    const Case cases[] = {
        {"the costly field's trial cut, a message", 0, holds("text:plain"), false, fallback, cut, message},
        {"the costly field's trial cut, a stored row", 1, holds("text:plain"), false, fallback.mid(0, 2), cut, message.mid(0, 2)},
        // The costly description's lesser form, tried once the others fitted: they keep their forms.
        {"the costly field's trial cut, release notes", 2, holds("d1:plain"), false, notesShown("d1:excerpt", 11), cut,
         notesShown("d1:excerpt", 11)},
        {"an ordinary field's trial cut, a message", 0, titleAlone, false, fallback, cut, message},
        {"an ordinary field's trial cut, a stored row", 1, titleAlone, false, fallback.mid(0, 2), cut, message.mid(0, 2)},
        // Cut at the sixth ordinary description: the five before it keep their forms.
        {"an ordinary field's trial cut, release notes", 2, sixthOrdinary, false, notesShown("d1:excerpt", 6), cut,
         notesShown("d1:excerpt", 11)},
        {"too busy, a message", 0, nullptr, true, fallback, busy, message},
        {"too busy, a stored row", 1, nullptr, true, fallback.mid(0, 2), busy, message.mid(0, 2)},
        {"too busy, release notes", 2, nullptr, true, notesFallback, busy, notesShown("d1:excerpt", 11)},
    };
    // The values' ends: "title:rich" for "title:rich costly".
    const auto shownOf = [](const Verdict& verdict) {
        QStringList values;
        for (const Shown& shown : verdict.fields) values.append(shown.value.section(u' ', 0, 0));
        return values;
    };
    for (const Case& c : cases) {
        for (const bool staysShown : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (staysShown ? ", still shown" : ", gone once it showed"));
            const ViewOf& view = views[c.view];
            auto trials = std::make_shared<Loaded>();
            trials->cutAt = c.cutAt;
            trials->tooBusy = c.tooBusy;
            Gauge::instance()->setTrials(trials);
            auto shown = std::make_shared<bool>(true);
            QList<Verdict> verdicts;
            int runsWhenAnswered = -1;
            Options options{view.priority, 0, [shown] { return *shown; }};
            velmora::test::LogCapture capture;
            Gauge::instance()->measure(
                view.view, view.fields, view.fallback, QStringLiteral("view \"v\""), nullptr,
                [&](const Verdict& verdict) {
                    verdicts.append(verdict);
                    if (verdicts.size() > 1) return;
                    // The machine at rest from now on; or the view gone.
                    trials->busy = false;
                    *shown = staysShown;
                    runsWhenAnswered = trials->runs;
                },
                options);
            QElapsedTimer clock;
            clock.start();
            while ((verdicts.isEmpty() || verdicts.last().early) && clock.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            ASSERT_EQ(verdicts.size(), 2);
            // At once, what is known, kept nowhere.
            EXPECT_TRUE(verdicts[0].early);
            EXPECT_FALSE(verdicts[0].lasting);
            EXPECT_EQ(shownOf(verdicts[0]), c.early);
            std::string lines;
            for (const auto& line : capture.withPrefix("view \"v\": ")) lines += line.message + "\n";
            EXPECT_NE(lines.find(c.end.toStdString() + "; measured again in 0.02 s"), std::string::npos) << lines;
            if (staysShown) {
                // Measured again, in place, and decided by the texts' own costs.
                EXPECT_GT(trials->runs, runsWhenAnswered);
                EXPECT_NE(lines.find("view \"v\": measured again (try 2 of 3)"), std::string::npos) << lines;
                EXPECT_EQ(shownOf(verdicts[1]), c.decided);
                EXPECT_TRUE(verdicts[1].lasting);
            } else {
                // Gone: not measured again, nothing kept.
                EXPECT_EQ(trials->runs, runsWhenAnswered);
                EXPECT_EQ(lines.find("measured again (try"), std::string::npos) << lines;
                EXPECT_FALSE(verdicts[1].lasting);
            }
            EXPECT_EQ(Gauge::instance()->pending(), 0);
        }
    }
}

// A form that gave way is kept only where the texts decided it: a busy machine, whose other work kept
// the measuring worker waiting for a processor, stretches what a layout costs, and so does other work
// on the host that nothing tells, by up to half as much again. What either may have made give way
// shows for now, kept nowhere, and says so. The fullest forms, found within the time even so, are
// kept; so is what gave way at rest or beside a little waiting, past half as much again of its time.
// Stored rows measured in one run are decided each by the run that found it past its time; one near
// its time stops no run.
TEST(Gauge, AFormGivenWayOnABusyMachineOrNearItsBudgetIsKeptNowhere) {
    const qint64 budget = budgetUs(View::Message);
    struct Case {
        const char* what;
        qint64 textRichUs;  // what the text's rich form costs; the other forms take 1 ms
        qint64 waitedUs;    // how long each run's worker waited for a processor, beside its 100 ms
        QStringList shown;
        const char* doubt;  // why what gave way is for now; none: the verdict is kept
    };
    const QStringList whole{"title:rich", "text:rich", "button:rich"};
    const QStringList plain{"title:rich", "text:plain", "button:rich"};
    const char* const busy = "taken so on a busy machine (its measuring waited for a processor";
    const char* const near = "taken so with its fullest forms near the budget (they took 502 ms)";
    const Case cases[] = {
        {"at rest, the text past its time", 2 * budget, 0, plain, nullptr},
        {"busy, the text past its time", 2 * budget, 100 * ms, plain, busy},
        {"busy, within its time even so", budget / 2, 100 * ms, whole, nullptr},
        {"a little waiting, the text past its time", 2 * budget, 10 * ms, plain, nullptr},
        {"at rest, the text a quarter past its time", budget * 5 / 4, 0, plain, near},
        {"at rest, the text just past half as much again of its time", budget * 3 / 2, 0, plain, nullptr},
        {"busy, the text a quarter past its time", budget * 5 / 4, 100 * ms, plain, busy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool lasting = c.doubt == nullptr;
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(stored ? "stored rows, the second of three such" : "a message");
            auto trials = std::make_shared<StandInTrials>(costs({{"title:rich", ms}, {"text:rich", c.textRichUs}, {"text:plain", ms},
                                                                 {"button:rich", ms}, {"row:rich", ms}}));
            trials->allowanceAside = true;
            trials->runUs = 100 * ms;
            trials->waitedUs = c.waitedUs;
            // Answered on a later turn, as the process answers: the rows asked while the first is
            // measured share the next run.
            struct Deferred : Trials {
                std::shared_ptr<StandInTrials> inner;
                void run(const QList<Trial>& t, qint64 allowance, std::function<void(TrialRun)> done) override {
                    QTimer::singleShot(0, [inner = inner, t, allowance, done] { inner->run(t, allowance, done); });
                }
            };
            auto deferred = std::make_shared<Deferred>();
            deferred->inner = trials;
            Gauge::instance()->setTrials(deferred);
            velmora::test::LogCapture capture;
            // Stored rows: a row that fits, the row of the case, another that fits, asked together
            // and laid out whole in one run.
            const QList<Field> fits{field("title", "row:rich", "row:plain", "row:excerpt")};
            QList<std::optional<Verdict>> verdicts(stored ? 3 : 1);
            for (qsizetype i = 0; i < verdicts.size(); ++i) {
                const bool theCase = !stored || i == 1;
                Gauge::instance()->measure(View::Message, theCase ? message() : fits, fallback, QStringLiteral("view %1").arg(i), nullptr,
                                           [&verdicts, i](const Verdict& verdict) { verdicts[i] = verdict; },
                                           {stored ? Priority::Later : Priority::Now, 0, {}});
            }
            QElapsedTimer clock;
            clock.start();
            while (std::any_of(verdicts.cbegin(), verdicts.cend(), [](const auto& v) { return !v; }) && clock.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            const Verdict& verdict = *verdicts[stored ? 1 : 0];
            EXPECT_EQ(valuesOf(verdict), c.shown);
            EXPECT_EQ(verdict.lasting, lasting);
            if (stored) {
                EXPECT_TRUE(verdicts[0]->lasting);
                EXPECT_TRUE(verdicts[2]->lasting);
                EXPECT_EQ(valuesOf(*verdicts[2]), QStringList{"row:rich"});
            }
            std::string lines;
            for (const auto& line : capture.warnings()) lines += line + "\n";
            EXPECT_EQ(lines.find("its text shown as its plain form: its rich form took") != std::string::npos, c.shown == plain) << lines;
            if (c.doubt) EXPECT_NE(lines.find(std::string(c.doubt)), std::string::npos) << lines;
            EXPECT_EQ(lines.find("taken so") != std::string::npos, !lasting) << lines;
            EXPECT_EQ(lines.find("measured again later") != std::string::npos, !lasting) << lines;
        }
    }
    Gauge::instance()->setTrials(std::make_shared<StandInTrials>());
}

TEST(Gauge, ViewsAreDecidedInTheOrderAskedAndThoseLaidOutWholeShareARun) {
    const qint64 budget = budgetUs(View::Message);
    // Five messages asked for before any is decided (as a start reloads its stored rows): the third
    // costs too much whole.
    QStringList order;
    {
        // The stand-in answers at once; the gauge's queue is what orders them.
        QList<QList<Field>> views;
        for (int i = 0; i < 5; ++i) {
            QList<Field> fields;
            for (const char* name : {"title", "text"}) {
                const QString n = QString::fromLatin1(name);
                const QString value = i == 2 ? n + ":rich" : QStringLiteral("%1 %2").arg(n).arg(i);
                fields.append(field(n, value, n + ":plain", n + ":excerpt"));
            }
            views.append(fields);
        }
        // Held back until all are queued: measured from the event loop.
        auto deferred = std::make_shared<StandInTrials>(costs({{"text:rich", 2 * budget}}));
        struct Later : Trials {
            std::shared_ptr<StandInTrials> inner;
            void run(const QList<Trial>& t, qint64 allowance, std::function<void(TrialRun)> done) override {
                QTimer::singleShot(0, [inner = inner, t, allowance, done] { inner->run(t, allowance, done); });
            }
        };
        auto later = std::make_shared<Later>();
        later->inner = deferred;
        Gauge::instance()->setTrials(later);
        for (int i = 0; i < 5; ++i)
            Gauge::instance()->measure(View::Message, views[i], {}, QStringLiteral("m%1").arg(i), nullptr,
                                       [&order, i](const Verdict& verdict) {
                                           order.append(QStringLiteral("%1 %2").arg(i).arg(verdict.fields.value(1).value));
                                       });
        QElapsedTimer clock;
        clock.start();
        while (order.size() < 5 && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(order, QStringList({"0 text 0", "1 text 1", "2 text:plain", "3 text 3", "4 text 4"}));
        // The first view asked runs at once; those asked while it runs share the next run, which ends
        // at the third. Three runs for the third's fields alone (its text first, as its title is the
        // longer: the rich text ends that run; then the title; then the text's plain form), one for
        // it as chosen, one for the last two whole.
        EXPECT_EQ(deferred->runs, 7);
        EXPECT_EQ(deferred->asked.first().values.value(1), QStringLiteral("text 0"));

        // Rows measured again (as a start after an update reloads its stored rows) wait behind a
        // view about to show, asked after them, once the run in progress ends.
        order.clear();
        for (int i = 0; i < 4; ++i) {
            const Options options{i == 3 ? Priority::Now : Priority::Later, 0, {}};
            Gauge::instance()->measure(View::Message, message(), fallback, QStringLiteral("m%1").arg(i), nullptr,
                                       [&order, i](const Verdict&) { order.append(QString::number(i)); }, options);
        }
        clock.restart();
        while (order.size() < 4 && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(order, QStringList({"0", "3", "1", "2"}));
    }
    EXPECT_EQ(Gauge::instance()->pending(), 0);
}

TEST(Gauge, NothingIsAnsweredToAContextThatIsGone) {
    auto trials = std::make_shared<StandInTrials>();
    struct Later : Trials {
        std::shared_ptr<StandInTrials> inner;
        void run(const QList<Trial>& t, qint64 allowance, std::function<void(TrialRun)> done) override {
            QTimer::singleShot(0, [inner = inner, t, allowance, done] { inner->run(t, allowance, done); });
        }
    };
    auto later = std::make_shared<Later>();
    later->inner = trials;
    Gauge::instance()->setTrials(later);
    bool answered = false;
    auto context = std::make_unique<QObject>();
    Gauge::instance()->measure(View::Message, message(), fallback, QStringLiteral("m"), context.get(),
                               [&answered](const Verdict&) { answered = true; });
    context.reset();
    QElapsedTimer clock;
    clock.start();
    while (Gauge::instance()->pending() > 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(answered);
    EXPECT_EQ(Gauge::instance()->pending(), 0);
}

// A measuring process that cannot start (a program that cannot be executed, or that ends before it
// is ready) pauses the whole queue: of the many views a start of the program asks for (its stored
// rows), one start, then one after each pause, each view showing its fallback meanwhile; none once
// the tries are spent, every view then showing its fallback, nothing kept. A failure found inside
// the measure() that asked reaches its view only after the call returns, once the view is listed
// and says it shows. A process that starts on a later try measures them all. After the tries, a
// long pause; then the first view asked starts the process once more: measured and kept where it
// now works, else its fallback, and no start again before another long pause.
TEST(Gauge, AProcessThatCannotStartPausesTheWholeQueue) {
    const QList<int> pauses{100, 300};
    constexpr int restMs = 1500;
    Gauge::instance()->setAgainAfterMs(pauses);
    Gauge::instance()->setRestAfterTriesMs(restMs);
    velmora::test::GaugeRestore restore;
    constexpr int views = 40;
    const QStringList whole{"title:rich", "text:rich", "button:rich"};
    struct Case {
        const char* what;
        int failures;     // starts that fail before the process works
        bool atOnce;      // found inside the call that asked, as a program that cannot be executed
        bool oddsLeave;   // every other view is gone from the screen once it shows its fallback
        int runs;         // runs asked of the process in all
    };
    const Case cases[] = {
        {"it ends before it is ready at every start", 1000, false, false, 3},
        {"it cannot be executed", 1000, true, false, 3},
        {"half the views gone during its first pause", 1000, false, true, 3},
        // One failed start, then the rows in runs of 8, as rows measured again go.
        {"it starts on its second try", 1, false, false, 1 + views / 8},
        // As a process the kernel's out-of-memory killer ends before it is ready, three times.
        {"it fails three times, then works", 3, false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto trials = std::make_shared<velmora::test::FailingStarts>(c.failures);
        trials->atOnce = c.atOnce;
        Gauge::instance()->setTrials(trials);
        velmora::test::LogCapture capture;
        // As a start lists its stored rows: each asked for, then all listed at once.
        auto listed = std::make_shared<bool>(false);
        QList<QList<Verdict>> verdicts(views);
        for (int i = 0; i < views; ++i) {
            Options options{Priority::Later, 0, {}};
            options.stillShown = [listed, &verdicts, i, gone = c.oddsLeave && i % 2 == 1] {
                return *listed && !(gone && !verdicts[i].isEmpty());
            };
            Gauge::instance()->measure(View::Message, message(), fallback, QStringLiteral("row %1").arg(i), nullptr,
                                       [&verdicts, i](const Verdict& verdict) { verdicts[i].append(verdict); }, options);
        }
        // A view measured once (a news slide's caption) is not kept waiting.
        std::optional<Verdict> once;
        Gauge::instance()->measure(View::Message, message(), fallback, QStringLiteral("once"), nullptr,
                                   [&once](const Verdict& verdict) { once = verdict; });
        *listed = true;
        EXPECT_TRUE(std::all_of(verdicts.cbegin(), verdicts.cend(), [](const QList<Verdict>& v) { return v.isEmpty(); }))
            << "answered before the call that asked returned";
        EXPECT_EQ(trials->runs, 1);
        const auto decided = [&verdicts] {
            return std::all_of(verdicts.cbegin(), verdicts.cend(), [](const QList<Verdict>& v) { return !v.isEmpty() && !v.last().early; });
        };
        QElapsedTimer clock;
        clock.start();
        while (!decided() && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        ASSERT_TRUE(decided());
        ASSERT_TRUE(once);
        EXPECT_EQ(valuesOf(*once), fallback);
        EXPECT_FALSE(once->lasting);
        const bool measured = c.failures < 1 + pauses.size();
        for (int i = 0; i < views; ++i) {
            SCOPED_TRACE(i);
            const QList<Verdict>& given = verdicts[i];
            // The fallback at the first failed start, and nothing kept before the last verdict.
            EXPECT_TRUE(given.first().early);
            EXPECT_EQ(valuesOf(given.first()), fallback);
            for (qsizetype k = 0; k + 1 < given.size(); ++k) EXPECT_FALSE(given[k].lasting);
            EXPECT_EQ(valuesOf(given.last()), measured ? whole : fallback);
            EXPECT_EQ(given.last().lasting, measured);
            if (c.oddsLeave && i % 2 == 1) EXPECT_EQ(given.last().why, QStringLiteral("no longer shown, not measured again"));
        }
        // One start per pause, each after its pause, and none after the last try.
        EXPECT_EQ(trials->runs, c.runs);
        for (int k = 1; k < std::min<int>(trials->askedAtMs.size(), 1 + pauses.size()) && k <= c.failures; ++k)
            EXPECT_GE(trials->askedAtMs[k] - trials->askedAtMs[k - 1], pauses[k - 1]) << k;
        const std::string lines = [&capture] {
            std::string all;
            for (const auto& line : capture.warnings()) all += line + "\n";
            return all;
        }();
        EXPECT_NE(lines.find("; measured again in 0.1 s; " + std::to_string(views) + " views wait for it"), std::string::npos) << lines;
        EXPECT_EQ(lines.find("not measured again for 1.5 s, then once a view is asked") != std::string::npos, !measured) << lines;
        if (measured) continue;
        QElapsedTimer resting;
        resting.start();
        // A view asked, shown while it is (a message on its way): its final verdict, which comes
        // after the call returns.
        const auto ask = [](const QString& subject) {
            std::optional<Verdict> given;
            Gauge::instance()->measure(View::Message, message(), fallback, subject, nullptr,
                                       [&given](const Verdict& verdict) {
                                           if (!verdict.early) given = verdict;
                                       },
                                       {Priority::Now, 0, [] { return true; }});
            EXPECT_FALSE(given) << "answered before the call returned";
            QElapsedTimer waiting;
            waiting.start();
            while (!given && waiting.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            return given;
        };
        // Asked during the long pause: its fallback, and no start.
        const std::optional<Verdict> late = ask(QStringLiteral("late"));
        ASSERT_TRUE(late);
        EXPECT_EQ(valuesOf(*late), fallback);
        EXPECT_FALSE(late->lasting);
        clock.restart();
        while (clock.elapsed() < 2 * pauses.last()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        EXPECT_EQ(trials->runs, c.runs);
        EXPECT_EQ(Gauge::instance()->pending(), 0);
        // Nothing asked, nothing started, however long the pause has been over.
        while (resting.elapsed() < restMs + 200) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        EXPECT_EQ(trials->runs, c.runs);
        // After it, the first view asked: one start, then measured and kept where the process now
        // works; else its fallback, and the next view asked starts nothing.
        const bool works = c.failures <= 1 + int(pauses.size());
        for (const QString subject : {QStringLiteral("after the pause"), QStringLiteral("next")}) {
            SCOPED_TRACE(subject.toStdString());
            const std::optional<Verdict> after = ask(subject);
            ASSERT_TRUE(after);
            EXPECT_EQ(valuesOf(*after), works ? whole : fallback);
            EXPECT_EQ(after->lasting, works);
            EXPECT_EQ(trials->runs, c.runs + (works && subject == QStringLiteral("next") ? 2 : 1));
        }
        EXPECT_EQ(Gauge::instance()->pending(), 0);
    }
}

// One function gives every outside text its field, as the view that shows it takes it: markup of
// the allowed set rebuilt, with its plain text as the view writes plain text; plain text escaped
// where a view reads markup, as it stands where it reads plain text; what is dropped or cut said for
// the log.
TEST(Gauge, EachOutsideTextIsGivenTheFormsItsViewTakes) {
    const QString tooDeep = QStringLiteral("<div>").repeated(40) + QStringLiteral("deep") + QStringLiteral("</div>").repeated(40);
    const QString tooLong = QStringLiteral("line of text\n").repeated(20000);
    struct Case {
        const char* what;
        QString text;
        Shape shape;
        bool rich;              // has a rich form
        QString plainHolds;     // the plain form holds this
        QString plainLacks;     // and not this
        QString why;            // what the field says for the log begins so; empty: nothing
    };
    const Case cases[] = {
        {"markup in a text", QStringLiteral("<b>bold</b> line\nnext"), Shape::Text, true, QStringLiteral("bold line"),
         QStringLiteral("<b>"), {}},
        {"markup in a label: one line", QStringLiteral("<p>one</p><p>two</p>"), Shape::Label, true, QStringLiteral("one two"),
         QStringLiteral("\n"), {}},
        {"markup as a paragraph", QStringLiteral("<i>note</i>"), Shape::Paragraph, true, QStringLiteral("<p>"), QStringLiteral("<i>"), {}},
        {"markup past a bound", tooDeep, Shape::Text, false, QStringLiteral("deep"), QStringLiteral("<div"),
         QStringLiteral("it has elements nested")},
        {"plain text written into markup", QStringLiteral("<b>1</b> & 2"), Shape::PlainInMarkup, false, QStringLiteral("&lt;b&gt;1"),
         QStringLiteral("<b>"), {}},
        {"plain text shown as it stands", QStringLiteral("<b>1</b> & 2"), Shape::Plain, false, QStringLiteral("<b>1</b> & 2"), {}, {}},
        {"plain text past the bound of plain text", tooLong, Shape::Plain, false, QStringLiteral("\u2026"), {},
         QStringLiteral("its 260000 characters cut at a line within")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Field field = fieldOf(QStringLiteral("f"), c.text, c.shape);
        EXPECT_EQ(field.name, QStringLiteral("f"));
        EXPECT_EQ(!field.rich.isEmpty(), c.rich) << field.rich.left(200).toStdString();
        EXPECT_TRUE(field.plain.contains(c.plainHolds)) << field.plain.left(200).toStdString();
        if (!c.plainLacks.isEmpty()) EXPECT_FALSE(field.plain.contains(c.plainLacks)) << field.plain.left(200).toStdString();
        EXPECT_LE(field.plain.size(), 2 * Base::RichText::maxPlainLength);
        EXPECT_FALSE(field.excerpt.isEmpty());
        EXPECT_LE(field.excerpt.size(), 2 * Base::RichText::maxExcerptLength);
        EXPECT_TRUE(field.why.startsWith(c.why)) << field.why.toStdString();
        EXPECT_EQ(field.why.isEmpty(), c.why.isEmpty()) << field.why.toStdString();
    }
    for (const Shape shape : {Shape::Text, Shape::Label, Shape::Paragraph, Shape::PlainInMarkup, Shape::Plain})
        EXPECT_FALSE(fieldOf(QStringLiteral("empty"), QString(), shape).present());
}

// --- The measuring process's protocol ---

TEST(Trials, RequestsReadBackAsWrittenAndNothingElseDoes) {
    const QList<Trial> trials{Trial{View::Message, {QStringLiteral("a"), QString(), QStringLiteral("\u0915\u094d")}, 300 * ms, false},
                              Trial{View::ReleaseNotes, {QStringLiteral("notes")}, 400 * ms, true}};
    const QByteArray request = encodeTrials(trials, 2000 * ms);
    QList<Trial> read;
    qint64 allowance = 0;
    ASSERT_TRUE(decodeTrials(request, read, allowance));
    EXPECT_EQ(allowance, 2000 * ms);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].values, trials[0].values);
    EXPECT_EQ(read[1].view, View::ReleaseNotes);
    EXPECT_TRUE(read[1].capPlusFirst);
    for (const QByteArray& bad : {request.left(request.size() - 1), request + "x", QByteArray("OTX1"), QByteArray()}) {
        EXPECT_FALSE(decodeTrials(bad, read, allowance));
    }
}

// The measuring process as a script: what it prints, and how it ends.
TrialRun runScript(const QString& script, int trials = 2) {
    ProcessTrials process(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QList<Trial> asked;
    for (int i = 0; i < trials; ++i) asked.append(Trial{View::Message, {QStringLiteral("x")}, 100 * ms, false});
    std::optional<TrialRun> result;
    process.run(asked, 2000 * ms, [&result](TrialRun run) { result = std::move(run); });
    QElapsedTimer clock;
    clock.start();
    while (!result && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return result.value_or(TrialRun{});
}

TEST(Trials, AProcessIsTrustedWithNothingButItsFiguresInTurn) {
    struct Case {
        const char* what;
        const char* script;
        int costs;
        bool overran;
        bool cut;
        bool failed;
        qint64 spentUs;  // -1: not checked
        bool died = false;  // its worker ended in a trial otherwise than by its caps
        qint64 waitedUs = 0;  // how long its worker waited for a processor in the run
    };
    const Case cases[] = {
        {"both trials", "printf 'ready 5000 software\\nwarm 100\\nbegin 0\\ncost 0 700\\nbegin 1\\ncost 1 900\\ndone 2000 350\\n'; sleep 5", 2,
         false, false, false, 7000, false, 350},
        {"the second past its cap by the worker's timer",
         "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 700\\nbegin 1\\nend 3 100700 80\\n'; sleep 5", 1, true, false, false, 100705,
         false, 80},
        // A worker's end in a trial by anything but its caps is no verdict on the text: a crash, the
        // kernel's or a user's signal, its alarm after it was held a minute, a view it could not make.
        {"the second crashed its worker", "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 700\\nbegin 1\\nend 139 900 0\\n'; sleep 5",
         1, false, false, true, 905, true},
        {"the worker killed in the second", "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 700\\nbegin 1\\nend 137 900 0\\n'; sleep 5",
         1, false, false, true, 905, true},
        {"the worker's alarm in the first", "printf 'ready 5 software\\nwarm 0\\nbegin 0\\nend 142 300 0\\n'; sleep 5", 0, false, false,
         true, 305, true},
        {"a view the worker could not make in the first", "printf 'ready 5 software\\nwarm 0\\nbegin 0\\nend 4 300 0\\n'; sleep 5", 0,
         false, false, true, 305, true},
        {"the run's allowance ended in the second",
         "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 700\\nbegin 1\\nend 6 900 0\\n'; sleep 5", 1, false, true, false, 905},
        {"the run's allowance spent before the second began",
         "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 700\\nend 6 900 0\\n'; sleep 5", 1, false, true, false, 905},
        {"a worker's start past its bound", "printf 'ready 5 software\\nend 6 2000000 0\\n'; sleep 5", 0, false, true, false, 2000005},
        {"a worker ended otherwise between trials", "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 700\\nend 4 900 0\\n'; sleep 5", 1,
         false, false, true, -1},
        {"a worker killed between trials", "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 700\\nend 137 900 0\\n'; sleep 5", 1,
         false, false, true, -1},
        {"the process gone in the second", "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 700\\nbegin 1\\n'; kill -SEGV $$", 1, false,
         false, true, -1},
        {"a cost past its cap, whatever it says next",
         "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 100001\\nbegin 1\\ncost 1 1\\ndone 100010 0\\n'; sleep 5", 0, true, false,
         false, -1},
        {"never ready", "exit 1", 0, false, false, true, -1},
        {"ready twice", "printf 'ready 5 software\\nready 5 software\\n'; sleep 5", 0, false, false, true, -1},
        {"a trial out of turn", "printf 'ready 5 software\\nwarm 0\\nbegin 1\\ncost 1 5\\n'; sleep 5", 0, false, false, true, -1},
        {"a trial before the worker said its start", "printf 'ready 5 software\\nbegin 0\\ncost 0 5\\n'; sleep 5", 0, false, false, true, -1},
        {"a cost of no trial begun", "printf 'ready 5 software\\nwarm 0\\ncost 0 5\\n'; sleep 5", 0, false, false, true, -1},
        {"a figure that is no number", "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 -5\\n'; sleep 5", 0, false, false, true, -1},
        {"a run without its wait", "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 5\\nbegin 1\\ncost 1 5\\ndone 20\\n'; sleep 5", 2,
         false, false, true, -1},
        {"a line without end", "printf 'ready 5 software\\n'; head -c 100000 /dev/zero | tr '\\\\0' x; sleep 5", 0, false, false, true, -1},
        {"a run ended between trials", "printf 'ready 5 software\\nwarm 0\\nbegin 0\\ncost 0 5\\ndone 5 0\\n'; sleep 5", 1, false, false, true,
         -1},
        {"gone before every run began", "printf 'ready 5 software\\n'", 0, false, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TrialRun run = runScript(QString::fromLatin1(c.script));
        EXPECT_EQ(run.costsUs.size(), c.costs);
        EXPECT_EQ(run.overran, c.overran);
        EXPECT_EQ(run.cut, c.cut);
        EXPECT_EQ(run.failed, c.failed) << run.what.toStdString();
        EXPECT_EQ(run.died, c.died) << run.what.toStdString();
        if (c.spentUs >= 0) EXPECT_EQ(run.spentUs, c.spentUs);
        EXPECT_EQ(run.waitedUs, c.waitedUs);
    }
}

// A process whose worker ended in a trial otherwise than by its caps said so as it must: it is
// asked again, and forks another worker for the next run, which goes as any other.
TEST(Trials, AProcessWhoseWorkerEndedInATrialIsAskedAgain) {
    // Started again, the script would end its worker in the second run too.
    ProcessTrials process(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("printf 'ready 5 software\\nwarm 0\\nbegin 0\\nend 137 300 40\\n'; sleep 1; "
                                                                "printf 'warm 0\\nbegin 0\\ncost 0 700\\ndone 900 25\\n'; sleep 5")});
    const QList<Trial> trials{Trial{View::Message, {QStringLiteral("x")}, 100 * ms, false}};
    QList<TrialRun> runs;
    process.run(trials, 2000 * ms, [&](TrialRun run) {
        runs.append(run);
        process.run(trials, 2000 * ms, [&runs](TrialRun again) { runs.append(std::move(again)); });
    });
    QElapsedTimer clock;
    clock.start();
    while (runs.size() < 2 && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs[0].failed && runs[0].died) << runs[0].what.toStdString();
    EXPECT_EQ(runs[0].waitedUs, 40);
    EXPECT_FALSE(runs[1].failed) << runs[1].what.toStdString();
    EXPECT_EQ(runs[1].costsUs, QList<qint64>{700});
    // Its worker is new: what it waited is its own.
    EXPECT_EQ(runs[1].waitedUs, 25);
}

// Asked to draw as the windows do, the process says what it draws with, and may say only that: the
// software renderer, or OpenGL when asked for it, with its renderer's name.
TEST(Trials, AProcessSaysHowItDrawsAndNothingElse) {
    struct Case {
        const char* what;
        Renderer asked;
        QString ready;  // the line, or the script that says it
        bool failed;
        Renderer drawn;
        QString name;
    };
    const QString trial = QStringLiteral("\nwarm 0\nbegin 0\ncost 0 700\ndone 2000 0\n'; sleep 5");
    const Case cases[] = {
        {"the software renderer", Renderer::Software, QStringLiteral("printf 'ready 5 software"), false, Renderer::Software, {}},
        {"OpenGL, asked for by the argument after the others", Renderer::OpenGl,
         QStringLiteral("test \"$0\" = opengl && printf 'ready 5 opengl Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), false,
         Renderer::OpenGl, QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)")},
        {"OpenGL asked for, none at hand", Renderer::OpenGl, QStringLiteral("printf 'ready 5 software"), false, Renderer::Software, {}},
        {"OpenGL not asked for", Renderer::Software, QStringLiteral("printf 'ready 5 opengl llvmpipe"), true, {}, {}},
        {"OpenGL without a name", Renderer::OpenGl, QStringLiteral("printf 'ready 5 opengl"), true, {}, {}},
        {"a name past its bound", Renderer::OpenGl, QStringLiteral("printf 'ready 5 opengl ") + QString(maxRendererName + 1, u'x'),
         true, {}, {}},
        {"a name with a control character", Renderer::OpenGl, QStringLiteral("printf 'ready 5 opengl Mesa\tswrast"), true, {}, {}},
        {"no renderer", Renderer::Software, QStringLiteral("printf 'ready 5"), true, {}, {}},
        {"a renderer of its own", Renderer::OpenGl, QStringLiteral("printf 'ready 5 vulkan"), true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setWindowsRenderer(c.asked);
        ProcessTrials process(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), c.ready + trial});
        std::optional<TrialRun> result;
        process.run({Trial{View::Message, {QStringLiteral("x")}, 100 * ms, false}}, 2000 * ms,
                    [&result](TrialRun run) { result = std::move(run); });
        QElapsedTimer clock;
        clock.start();
        while (!result && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        setWindowsRenderer(Renderer::Software);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->failed, c.failed) << result->what.toStdString();
        ASSERT_EQ(process.drawing().has_value(), !c.failed);
        if (c.failed) continue;
        EXPECT_EQ(result->costsUs.size(), 1);
        EXPECT_EQ(process.drawing()->renderer, c.drawn);
        EXPECT_EQ(process.drawing()->name, c.name);
    }
}

// A process that could not start, or ended before it was ready, fails the run as one that made no
// trial and left no process behind; it is said on a later turn, also where the start itself failed.
TEST(Trials, AProcessThatCannotStartFails) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notExecutable = folder.filePath(QStringLiteral("measurer"));
    {
        QFile file(notExecutable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
    }
    const QString shell = QStringLiteral("/bin/sh");
    const QString script = QStringLiteral("-c");
    struct Case {
        const char* what;
        QString program;
        QStringList arguments;
        bool unstarted;
    };
    const Case cases[] = {
        {"no such program", QStringLiteral("/nonexistent/measurer"), {}, true},
        {"a program that cannot be executed", notExecutable, {}, true},
        {"it ends with exit code 127 before it is ready", shell, {script, QStringLiteral("exit 127")}, true},
        {"it is killed before it is ready", shell, {script, QStringLiteral("kill -KILL $$")}, true},
        {"it ends once it was ready", shell, {script, QStringLiteral("printf 'ready 5 software\\n'")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessTrials process(c.program, c.arguments);
        std::optional<TrialRun> result;
        process.run({Trial{View::Message, {QStringLiteral("x")}, 100 * ms, false}}, 1000 * ms,
                    [&result](TrialRun run) { result = std::move(run); });
        EXPECT_FALSE(result) << "answered before the call returned";
        QElapsedTimer clock;
        clock.start();
        while (!result && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->failed);
        EXPECT_EQ(result->unstarted, c.unstarted) << result->what.toStdString();
        EXPECT_TRUE(result->costsUs.isEmpty());
    }
}

}  // namespace
