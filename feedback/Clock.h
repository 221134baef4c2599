// The clock and the single-shot timers of the feedback services, replaceable so that schedules
// and dates are tested without waiting.
#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

class QObject;

namespace Feedback {

// The current date and time; the system clock unless a test sets another one.
QDateTime currentDateTime();
void setClock(std::function<QDateTime()> clock);  // an empty function restores the system clock

class SingleShotTimer {
public:
    virtual ~SingleShotTimer() = default;
    // (Re)starts the timer: the callback runs once after the interval.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
};

// Makes a timer whose callback runs on the owner's thread while the owner lives. The default
// makes a QTimer; tests install a factory of their own.
using TimerFactory = std::function<std::unique_ptr<SingleShotTimer>(QObject* owner, std::function<void()> callback)>;
std::unique_ptr<SingleShotTimer> makeTimer(QObject* owner, std::function<void()> callback);
void setTimerFactory(TimerFactory factory);  // an empty function restores QTimer

}  // namespace Feedback
