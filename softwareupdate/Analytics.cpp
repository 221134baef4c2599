// Statistics labels and the installed statistics services.
#include "softwareupdate/Analytics.h"

#include "softwareupdate/Manager.h"

namespace SoftwareUpdate::Analytics {

namespace {
// Built on first use, so it exists however early setSender() runs; the reference lets one accessor
// both read and replace.
std::shared_ptr<Sender>& installedSender() {
    static std::shared_ptr<Sender> sender;
    return sender;
}
std::function<int()>& installedSegment() {
    static std::function<int()> source;
    return source;
}
}  // namespace

QString Update::Requested::label(const RequestedArgs& args) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside a version stays text.
    return QStringLiteral("From %1 to %2").arg(args.applicationVersion, args.patchVersion);
}

QString Update::Failed::label(const FailedArgs& args) {
    return QStringLiteral("SoftwareUpdate::Manager: %1 error, description: %2")
        .arg(Manager::ErrorToString(static_cast<Manager::Error>(args.error)), args.description);
}

void setSender(std::shared_ptr<Sender> sender) { installedSender() = std::move(sender); }
// Returned by value: the caller's copy keeps the sender alive even if setSender() replaces it
// meanwhile.
std::shared_ptr<Sender> sender() { return installedSender(); }
void setSegmentSource(std::function<int()> source) { installedSegment() = std::move(source); }
std::optional<int> segment() {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!installedSegment()) return std::nullopt;
    return installedSegment()();
}

}  // namespace SoftwareUpdate::Analytics
