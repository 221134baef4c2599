// Test doubles of the feedback tests: a request sender that records what it is given and answers
// with a scripted response, a manual timer, and a fixed clock.
#pragma once

#include "feedback/Clock.h"
#include "feedback/RequestSender.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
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

}  // namespace feedback_test
