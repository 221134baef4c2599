// The statistics events of the notification centre.
#pragma once

#include "feedback/AnalyticsEvent.h"

namespace Notification::Analytics::Notification {

// Serves as the template argument of addEvent, which takes the label separately; a pinned
// notification shown with sound on has a label starting "id|pinned|sound".
struct Show {
    static Feedback::AnalyticsEvent event() { return {QStringLiteral("Notification"), QStringLiteral("Show")}; }
};
// Its label carries the closing reason after the analytics id, as in "id|CloseClicked".
struct Close {
    static Feedback::AnalyticsEvent event() { return {QStringLiteral("Notification"), QStringLiteral("Close")}; }
};
struct Triggered {
    static Feedback::AnalyticsEvent event() { return {QStringLiteral("Notification"), QStringLiteral("Triggered")}; }
};
// Sent at most once per store load, only when expired rows were dropped; the label is their count,
// "3" for three.
struct ClearOutdated {
    static Feedback::AnalyticsEvent event() {
        return {QStringLiteral("Notification"), QStringLiteral("ClearOutdated")};
    }
};

}  // namespace Notification::Analytics::Notification
