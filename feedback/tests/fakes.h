// Test doubles of the feedback tests: a request sender that records what it is given and answers
// with a scripted response, a manual timer, and a fixed clock; and a measure of how long the
// event loop was held.
#pragma once

#include "feedback/Clock.h"
#include "feedback/RequestSender.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace feedback_test {

class RecordingSender : public Feedback::RequestSender {
public:
    void performRequest(const velmora::http::HttpSimpleRequest& request, bool async, Callback callback) override {
        requests.push_back(request);
        asyncFlags.push_back(async);
        if (!answer)
            return;  // never answers
        velmora::http::HttpSimpleResponse response = respond ? respond(request) : velmora::http::HttpSimpleResponse{};
        if (response.url.empty())
            response.url = request.url;
        callback(std::move(response));
    }
    std::vector<velmora::http::HttpSimpleRequest> requests;
    std::vector<bool> asyncFlags;
    bool answer = true;
    std::function<velmora::http::HttpSimpleResponse(const velmora::http::HttpSimpleRequest&)> respond;
};

// Timers made while it lives are manual: their starts are recorded and fire() runs the last one.
class ManualTimers {
public:
    struct Timer : Feedback::SingleShotTimer {
        explicit Timer(std::function<void()> callback) : callback(std::move(callback)) {}
        void start(int milliseconds) override { starts.push_back(milliseconds); active = true; }
        void stop() override { active = false; }
        std::function<void()> callback;
        std::vector<int> starts;
        bool active = false;
    };

    ManualTimers() {
        Feedback::setTimerFactory([this](QObject*, std::function<void()> callback) {
            auto timer = std::make_unique<Timer>(std::move(callback));
            timers.push_back(timer.get());
            return std::unique_ptr<Feedback::SingleShotTimer>(std::move(timer));
        });
    }
    ~ManualTimers() { Feedback::setTimerFactory({}); }
    Timer* last() const { return timers.empty() ? nullptr : timers.back(); }
    std::vector<Timer*> timers;
};

class FixedClock {
public:
    explicit FixedClock(const QDateTime& now) : now_(now) {
        Feedback::setClock([this] { return now_; });
    }
    ~FixedClock() { Feedback::setClock({}); }
    void set(const QDateTime& now) { now_ = now; }

private:
    QDateTime now_;
};

// Nanoseconds the calling thread has run on a processor (the scheduler's statistics); 0 where the
// system does not say.
inline qint64 ranOnProcessorNs() {
    QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!schedstat.open(QIODevice::ReadOnly)) return 0;
    return schedstat.readAll().split(' ').value(0).toLongLong();
}

// How the calling thread's event loop turned (a 5 ms timer's ticks measure it) while `start` ran
// and then until `done` held: the most processor time the thread spent between two turns, and the
// whole time by the clock. Work on the thread is processor time; what a loaded machine adds to a
// gap is not: the time queued for a processor, and the time blocked while the machine writes back
// another program's gigabytes or reclaims memory for it (half a second, seen beside busy-machine.sh
// with a few milliseconds run in it).
struct EventLoopGaps {
    qint64 longest = 0;
    qint64 total = 0;
    bool neverHeldLong(qint64 floorMs) const { return longest < floorMs; }
};

// None when `done` did not hold within `timeoutMs`.
inline std::optional<EventLoopGaps> longestEventLoopGap(const std::function<void()>& start, const std::function<bool()>& done,
                                                        int timeoutMs) {
    QElapsedTimer clock;
    qint64 lastRan = 0;
    qint64 longest = 0;
    const auto gapEnds = [&] {
        const qint64 ran = ranOnProcessorNs();
        longest = std::max(longest, (ran - lastRan) / 1000000);
        lastRan = ran;
    };
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, gapEnds);
    lastRan = ranOnProcessorNs();
    clock.start();
    ticker.start();
    start();
    if (!QTest::qWaitFor(done, timeoutMs))
        return std::nullopt;
    gapEnds();
    return EventLoopGaps{longest, clock.elapsed()};
}

}  // namespace feedback_test
