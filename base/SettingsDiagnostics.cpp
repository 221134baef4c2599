/*
 * Builds one line of facts about the settings store, its file and the process, and sends it to the
 * log. Facts that can't be read become "n/a" or -1, so the line keeps its shape.
 */
#include "base/SettingsDiagnostics.h"

#include "base/Log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <unistd.h>

namespace Base {

namespace {

// The boot time from the kernel's "btime" line, seconds since the epoch.
QString bootTime() {
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return QStringLiteral("n/a");
    for (const QByteArray& line : stat.readAll().split('\n')) {
        // The prefix with its space is six characters long, which is what mid(6) drops: "btime
        // 1700000000" leaves "1700000000".
        if (!line.startsWith("btime ")) continue;
        bool ok = false;
        const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
        if (ok) return QDateTime::fromSecsSinceEpoch(seconds).toString(Qt::ISODate);
    }
    return QStringLiteral("n/a");
}

// The birth time is invalid on file systems that don't record one, hence the fallback.
QString timeText(const QDateTime& time) { return time.isValid() ? time.toString(Qt::ISODate) : QStringLiteral("n/a"); }

}  // namespace

QString SettingsDiagnostics::describe(const QString& mark) {
    QSettings settings;
    const QFileInfo file(settings.fileName());
    const bool exists = file.exists();
    return QStringLiteral("%1: keys=%2, file exists=%3, size=%4, modified=%5, created=%6, euid=%7, system boot=%8")
        .arg(mark)
        .arg(settings.allKeys().size())
        .arg(exists ? 1 : 0)
        .arg(exists ? file.size() : -1)
        .arg(exists ? timeText(file.lastModified()) : QStringLiteral("n/a"))
        .arg(exists ? timeText(file.birthTime()) : QStringLiteral("n/a"))
        .arg(::geteuid())
        .arg(bootTime());
}

void SettingsDiagnostics::log(const QString& mark) { Log::info(QStringLiteral("SettingsDiagnostics"), describe(mark)); }

}  // namespace Base
