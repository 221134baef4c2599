/*
 * Keeps a saved table of the paths asked for and, in memory only, a count of open accesses per
 * path. A start loads the table on first use and records and saves a new path before testing the
 * file, so the path stays recorded even when access fails. A stop lowers the count and leaves the
 * record alone.
 */
#include "base/Sandbox.h"

#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QUrl>

namespace Base {

namespace {

const QString group = QStringLiteral("Sandbox/resources");
QMap<QString, QByteArray> resources;
QMap<QString, int> counters;
bool isLoaded = false;

QByteArray createBookmark(const QString& path) { return path.toUtf8(); }
QString resolveBookmark(const QByteArray& bookmark) {
    return QUrl::fromLocalFile(QString::fromUtf8(bookmark)).toString();
}
bool startAccessing(const QString& url) { return QFileInfo::exists(QUrl(url).toLocalFile()); }

void load() {
    if (isLoaded) return;
    QSettings settings;
    settings.beginGroup(group);
    for (const QString& key : settings.childKeys()) {
        const QString path = QString::fromUtf8(QByteArray::fromBase64(key.toLatin1()));
        resources.insert(path, settings.value(key).toByteArray());
    }
    isLoaded = true;
}

void store() {
    QSettings settings;
    settings.beginGroup(group);
    for (auto it = resources.cbegin(); it != resources.cend(); ++it) {
        settings.setValue(QString::fromLatin1(it.key().toUtf8().toBase64()), it.value());
    }
}

}  // namespace

bool Sandbox::startAccessingResource(const QString& resource) {
    load();
    if (!resources.contains(resource)) {
        const QByteArray bookmark = createBookmark(resource);
        if (bookmark.isEmpty()) return false;
        resources.insert(resource, bookmark);
        store();
    }
    const bool started = startAccessing(resolveBookmark(resources.value(resource)));
    if (started) counters[resource] += 1;
    return started;
}

void Sandbox::stopAccessingResource(const QString& resource) {
    // An unmatched stop is ignored, so a count never drops below zero.
    if (!counters.contains(resource) || !resources.contains(resource) || counters.value(resource) <= 0) return;
    counters[resource] -= 1;
}

int Sandbox::accessCount(const QString& resource) { return counters.value(resource); }

}  // namespace Base
