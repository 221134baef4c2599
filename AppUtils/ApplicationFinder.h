// The folder from which each version of each application of the organisation was last started,
// kept in settings shared by all of them ("ApplicationDirectories"): one group per application,
// one per version, and the key "Directory" in it.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace AppUtils {

struct AppSearchResult {
    QString version;
    QString directory;
};

class ApplicationFinder {
public:
    // Records the running version's folder under its application name and version.
    static void commitAppLaunch();
    // Every recorded version of the application (exact name) with its folder.
    static std::vector<AppSearchResult> find(const QString& applicationName);
    // The newest recorded version whose folder still exists; of equal versions the first.
    static std::optional<AppSearchResult> findLastExistingVerstionOf(const QString& applicationName);
};

}  // namespace AppUtils
