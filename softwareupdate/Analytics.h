// The update manager's statistics: the label types and texts of its "Update" events, and the
// process-wide services of the statistics layer it reports to. The application installs the
// statistics sender and the A/B segment at start; while none is installed no event is sent and the
// segment is unknown (enclosures limited to segments are then not offered).
#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace SoftwareUpdate::Analytics {

struct RequestedArgs {
    QString applicationVersion;
    QString patchVersion;
};

struct FailedArgs {
    int error = 0;  // a SoftwareUpdate::Manager::Error
    QString description;
};

namespace Update {
struct Requested {
    // "From <application version> to <patch version>"
    static QString label(const RequestedArgs& args);
};
struct Failed {
    // "SoftwareUpdate::Manager: <error text> error, description: <description>"
    static QString label(const FailedArgs& args);
};
}  // namespace Update

class Sender {
public:
    virtual ~Sender() = default;
    // Sent asynchronously, without value and properties.
    virtual void addEvent(const QString& category, const QString& action, const QString& label) = 0;
    virtual void scheduleUserProperties(const QVariantMap& properties) = 0;
};

// Main thread only.
void setSender(std::shared_ptr<Sender> sender);
std::shared_ptr<Sender> sender();
void setSegmentSource(std::function<int()> source);
std::optional<int> segment();

}  // namespace SoftwareUpdate::Analytics
