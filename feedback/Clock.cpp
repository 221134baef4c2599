/*
 * Keeps two process-wide functions, one that tells the time and one that makes timers, with the
 * system clock and QTimer used while they are empty. Both are looked up at each call, so a
 * replacement does not change timers already made.
 */
#include "feedback/Clock.h"

#include <QTimer>

namespace Feedback {

namespace {

std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> function;
    return function;
}

TimerFactory& factory() {
    static TimerFactory function;
    return function;
}

class QtTimer : public SingleShotTimer {
public:
    QtTimer(QObject* owner, std::function<void()> callback) {
        timer_.setSingleShot(true);
        // The owner is the connection's context, so its destruction disconnects the callback.
        QObject::connect(&timer_, &QTimer::timeout, owner, std::move(callback));
    }
    void start(int milliseconds) override { timer_.start(milliseconds); }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

}  // namespace

QDateTime currentDateTime() { return clock() ? clock()() : QDateTime::currentDateTime(); }

void setClock(std::function<QDateTime()> function) { clock() = std::move(function); }

std::unique_ptr<SingleShotTimer> makeTimer(QObject* owner, std::function<void()> callback) {
    if (factory())
        return factory()(owner, std::move(callback));
    return std::make_unique<QtTimer>(owner, std::move(callback));
}

void setTimerFactory(TimerFactory function) { factory() = std::move(function); }

}  // namespace Feedback
