// The statistics event kinds of the shell's view models.
#pragma once

#include "feedback/AnalyticsEvent.h"

namespace AppUtils::Qml::Analytics {

namespace AppDatabase {
struct BackupFailed {
    static Feedback::AnalyticsEvent event() { return {QStringLiteral("AppDatabase"), QStringLiteral("BackupFailed")}; }
};
}  // namespace AppDatabase

namespace Advertisement {
struct Show {
    static Feedback::AnalyticsEvent event() { return {QStringLiteral("Advertisement"), QStringLiteral("Show")}; }
};
struct Click {
    static Feedback::AnalyticsEvent event() { return {QStringLiteral("Advertisement"), QStringLiteral("Click")}; }
};
}  // namespace Advertisement

}  // namespace AppUtils::Qml::Analytics
