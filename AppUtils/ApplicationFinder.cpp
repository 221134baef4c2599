/*
 * Keeps a record in shared settings of where application versions were started, and looks it up
 * again. A launch writes one entry, find() reads an application's entries back, and the last
 * lookup filters and compares what find() returns. Organisation and application names must be set
 * on QCoreApplication before use, since they select the settings and the key.
 */
#include "AppUtils/ApplicationFinder.h"

#include "base/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace AppUtils {


void ApplicationFinder::commitAppLaunch() {
    QSettings settings(QCoreApplication::organizationName(), QStringLiteral("ApplicationDirectories"));
    // Version 2.1 of "Viewer" gets the key "Viewer/2.1/Directory", so starting that version from
    // another folder replaces the earlier entry.
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                                 QStringLiteral("Directory"));
    settings.setValue(key, QCoreApplication::applicationDirPath());
}

std::vector<AppSearchResult> ApplicationFinder::find(const QString& applicationName) {
    QSettings settings(QCoreApplication::organizationName(), QStringLiteral("ApplicationDirectories"));
    std::vector<AppSearchResult> result;
    if (!settings.childGroups().contains(applicationName, Qt::CaseSensitive))
        return result;
    settings.beginGroup(applicationName);
    const QStringList versions = settings.childGroups();
    result.reserve(versions.size());
    for (const QString& version : versions)
        result.push_back({version, settings.value(version + QStringLiteral("/Directory")).toString()});
    settings.endGroup();
    return result;
}

std::optional<AppSearchResult> ApplicationFinder::findLastExistingVerstionOf(const QString& applicationName) {
    std::optional<AppSearchResult> best;
    for (AppSearchResult& record : find(applicationName)) {
        if (!QDir(record.directory).exists())
            continue;
        // With 1.0, 2.0 and 3.0 recorded and the folder of 3.0 gone, 2.0 wins.
        if (!best || Base::Version::isLess(best->version, record.version))
            best = std::move(record);
    }
    return best;
}

}  // namespace AppUtils
