// Stand-ins for the measuring process of outside text (base/OutsideText.h) in tests that are about
// something else, or about the gauge's choices: each trial's cost comes from a function of its view
// and values, at once, on the calling thread. A trial past its cap ends the run as the process's
// timer would.
#pragma once

#include "base/OutsideText.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <memory>
#include <functional>
#include <utility>

namespace velmora::test {

class StandInTrials : public Base::OutsideText::Trials {
public:
    using Cost = std::function<qint64(const Base::OutsideText::Trial&)>;
    // Every trial costs nothing: every text shows whole, in its fullest form.
    StandInTrials() : cost_([](const Base::OutsideText::Trial&) { return qint64(0); }) {}
    explicit StandInTrials(Cost cost) : cost_(std::move(cost)) {}

    void run(const QList<Base::OutsideText::Trial>& trials, qint64 allowanceUs,
             std::function<void(Base::OutsideText::TrialRun)> done) override {
        ++runs;
        Base::OutsideText::TrialRun run;
        run.startUs = runs == 1 ? startUs : 0;
        run.spentUs = run.startUs + runUs;
        run.waitedUs = waitedUs;
        for (qsizetype i = 0; i < trials.size(); ++i) {
            qint64 cost = cost_(trials[i]);
            const qint64 cap = trials[i].capUs + (trials[i].capPlusFirst && i > 0 ? run.costsUs.first() : 0);
            // As the worker's timer: the trial's cap, or what is left of the run's allowance when that
            // is less, which then cuts the run.
            const qint64 left = allowanceAside ? cap : allowanceUs - (run.spentUs - run.startUs);
            // Laid out field by field: what the fields up to each cost, as far as it fits.
            run.partsUs.clear();
            if (trials[i].progressive) {
                Base::OutsideText::Trial part = trials[i];
                for (qsizetype field = 0; field < trials[i].values.size(); ++field) {
                    part.values = trials[i].values.mid(0, field + 1);
                    const qint64 upTo = cost_(part);
                    if (upTo > std::min(cap, left)) {
                        cost = upTo;
                        break;
                    }
                    run.partsUs.append(upTo);
                }
            }
            if (cost > std::min(cap, left)) {
                (cap <= left ? run.overran : run.cut) = true;
                if (run.cut) run.what = QStringLiteral("the measuring's allowance ended in a trial");
                run.spentUs += allowanceAside ? 0 : std::min(cap, left);
                break;
            }
            run.spentUs += allowanceAside ? 0 : cost;
            run.costsUs.append(cost);
        }
        asked.append(trials);
        done(std::move(run));
    }

    qint64 startUs = 0;          // what the process's start costs, paid by its first run
    qint64 runUs = 0;            // what each run costs beside its trials
    qint64 waitedUs = 0;         // how long each run's worker waited for a processor (a busy machine)
    int runs = 0;                // runs asked for
    // The runs take no processor time of the measuring process's: the gauge's choices alone, as if
    // its allowance had no end (which the gauge's own tests of the allowance leave in place).
    bool allowanceAside = false;
    QList<Base::OutsideText::Trial> asked;

private:
    Cost cost_;
};

// The first run's worker is killed in its trial, as the kernel's out-of-memory killer would; the runs
// after it measure, every trial fitting. The answer comes on a later turn, as the process's would.
class WorkerKilledFirst : public Base::OutsideText::Trials {
public:
    void run(const QList<Base::OutsideText::Trial>& trials, qint64, std::function<void(Base::OutsideText::TrialRun)> done) override {
        Base::OutsideText::TrialRun run;
        if (runs++ == 0) {
            run.failed = run.died = true;
            run.what = QStringLiteral("the worker of the measuring process ended in a trial by signal 9 (SIGKILL)");
        } else {
            for (qsizetype i = 0; i < trials.size(); ++i) run.costsUs.append(1000);
        }
        QTimer::singleShot(0, [done = std::move(done), run] { done(run); });
    }

    int runs = 0;
};

// A measuring process that cannot start for its first `failures` runs (each a start of it): each
// such run fails before any trial, as a program that cannot be executed or that ends before it is
// ready, on a later turn as the process answers, or at once where `atOnce` asks it. The runs after
// them measure, every trial fitting. When each run was asked is kept, for the pauses between them.
class FailingStarts : public Base::OutsideText::Trials {
public:
    explicit FailingStarts(int failures) : failures_(failures) { clock_.start(); }

    void run(const QList<Base::OutsideText::Trial>& trials, qint64, std::function<void(Base::OutsideText::TrialRun)> done) override {
        askedAtMs.append(clock_.elapsed());
        Base::OutsideText::TrialRun run;
        if (runs++ < failures_) {
            run.failed = run.unstarted = true;
            run.what = QStringLiteral("the measuring process ended before it was ready: it ended with exit code 127");
        } else {
            for (qsizetype i = 0; i < trials.size(); ++i) run.costsUs.append(1000);
        }
        if (atOnce) {
            done(run);
            return;
        }
        QTimer::singleShot(0, [done = std::move(done), run] { done(run); });
    }

    int runs = 0;
    bool atOnce = false;
    QList<qint64> askedAtMs;

private:
    int failures_;
    QElapsedTimer clock_;
};

// Puts the gauge's pauses before measuring again and its stand-in back as they were.
struct GaugeRestore {
    ~GaugeRestore() {
        using namespace Base::OutsideText;
        Gauge::instance()->setAgainAfterMs({std::begin(againAfterMs), std::end(againAfterMs)});
        Gauge::instance()->setRestAfterTriesMs(restAfterTriesMs);
        Gauge::instance()->setTrials(std::make_shared<StandInTrials>());
    }
};

}  // namespace velmora::test
