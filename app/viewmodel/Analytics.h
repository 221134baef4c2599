// Kinds of the statistics events the compressor's view models send.
#pragma once

#include "feedback/AnalyticsEvent.h"

namespace Analytics {

namespace Compression {
struct Add {
    static Feedback::AnalyticsEvent event() { return {QStringLiteral("Compression"), QStringLiteral("Add")}; }
};
struct Finish {
    static Feedback::AnalyticsEvent event() { return {QStringLiteral("Compression"), QStringLiteral("Finish")}; }
};
}  // namespace Compression

namespace ExtensionType {
struct Selection {
    static Feedback::AnalyticsEvent event() { return {QStringLiteral("ExtensionType"), QStringLiteral("Selection")}; }
};
}  // namespace ExtensionType

}  // namespace Analytics
