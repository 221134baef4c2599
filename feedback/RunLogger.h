// Counts the application's starts in the settings, reports each start to statistics with a
// coarse run-count label and facts about the platform and the screen, and on the very first
// start opens the welcome page once the end-user agreement is accepted.
#pragma once

#include "base/SafeSingleton.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace Feedback {

class SingleShotTimer;

class RunLogger : public Base::SafeSingleton<RunLogger> {
    Q_OBJECT
public:
    RunLogger();
    ~RunLogger() override;

    static void initialize(bool openFirstRunPage, bool sendStatistics);
    // The stored run count, read once per process (this run included after initialize).
    Q_INVOKABLE static int runCount();
    static QDateTime startDateTime();
    // "First", "Less than 10", "Less than 100" or "More than 100" for a stored count.
    static QString runCountLabel(int storedCount);

    // Forgets the cached run count (tests start the process over).
    static void resetCache();

private slots:
    void onFocusWindowChanged();

private:
    static void openFirstRunPage();

    std::unique_ptr<SingleShotTimer> pageTimer_;
};

}  // namespace Feedback
