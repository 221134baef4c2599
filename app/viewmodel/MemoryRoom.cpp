// Reading the machine's and the session's memory room.
#include "app/viewmodel/MemoryRoom.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>
#include <optional>

namespace ViewModel {

namespace {

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The files of /proc and of the cgroup hierarchies tell no size: read to their end.
    return file.readAll();
}

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

// A field of /proc/meminfo ("MemAvailable:   123456 kB"), in bytes; 0 when it is not there.
std::uint64_t meminfoBytes(const QByteArray& meminfo, const QByteArray& field) {
    for (const QByteArray& line : meminfo.split('\n')) {
        if (!line.startsWith(field + ':')) continue;
        return line.mid(field.size() + 1).simplified().split(' ').value(0).toULongLong() * 1024;
    }
    return 0;
}

// A number of bytes a cgroup file holds on its first line, or nothing ("max", no file, no number).
std::optional<std::uint64_t> fileBytes(const QString& path) {
    const QByteArray text = readSmallFile(path).trimmed();
    bool ok = false;
    const std::uint64_t value = text.toULongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// A "name value" line of a cgroup's memory.stat.
std::optional<std::uint64_t> statBytes(const QByteArray& stat, const QByteArray& name) {
    for (const QByteArray& line : stat.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() != 2 || words[0] != name) continue;
        bool ok = false;
        const std::uint64_t value = words[1].toULongLong(&ok);
        if (ok) return value;
    }
    return std::nullopt;
}

// cgroup v1 writes "no limit" as the most pages its counter holds, just below 2^63 whatever the
// page size; no machine has memory anywhere near.
constexpr std::uint64_t v1NoLimit = std::uint64_t{1} << 62;

// One level of a hierarchy: its limit, usage and inactive file pages, when it sets a limit.
std::optional<MemoryRoom::Group> readGroup(const QString& folder, bool v2) {
    const QDir dir(folder);
    MemoryRoom::Group group;
    group.folder = folder;
    const QByteArray stat = readSmallFile(dir.filePath(QStringLiteral("memory.stat")));
    // The lowest of the limits the files give; a file without a number gives none.
    std::uint64_t limit = UINT64_MAX;
    const auto lower = [&limit](std::optional<std::uint64_t> value) {
        if (value) limit = std::min(limit, *value);
    };
    if (v2) {
        lower(fileBytes(dir.filePath(QStringLiteral("memory.max"))));
        lower(fileBytes(dir.filePath(QStringLiteral("memory.high"))));
        group.usage = fileBytes(dir.filePath(QStringLiteral("memory.current"))).value_or(0);
        group.inactiveFile = statBytes(stat, "inactive_file").value_or(0);
    } else {
        lower(fileBytes(dir.filePath(QStringLiteral("memory.limit_in_bytes"))));
        lower(statBytes(stat, "hierarchical_memory_limit"));
        if (limit >= v1NoLimit) limit = UINT64_MAX;
        group.usage = fileBytes(dir.filePath(QStringLiteral("memory.usage_in_bytes"))).value_or(0);
        // The usage counts the cgroups below, and so does this figure.
        group.inactiveFile = statBytes(stat, "total_inactive_file").value_or(0);
    }
    if (limit == UINT64_MAX) return std::nullopt;
    group.limit = limit;
    return group;
}

// A field of /proc/self/mountinfo, with the octal escapes of blanks and backslashes undone.
QString unescaped(const QByteArray& field) {
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

struct Mount {
    QString root;   // the folder of the hierarchy mounted
    QString point;  // where
    QString type;
    QList<QByteArray> options;  // of the file system: a v1 hierarchy's controllers
};

QList<Mount> cgroupMounts(const QByteArray& mountinfo) {
    QList<Mount> mounts;
    for (const QByteArray& line : mountinfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (separator < 6 || separator + 3 > fields.size()) continue;
        Mount mount;
        mount.type = QString::fromLatin1(fields[separator + 1]);
        if (mount.type != QLatin1String("cgroup") && mount.type != QLatin1String("cgroup2")) continue;
        mount.root = unescaped(fields[3]);
        mount.point = unescaped(fields[4]);
        mount.options = fields.value(separator + 3).split(',');
        mounts << mount;
    }
    return mounts;
}

// The folder of `path` (a cgroup as /proc/self/cgroup names it) under a mount of its hierarchy,
// when the mount shows it: the mount's root is the path or one of its ancestors.
std::optional<QString> folderUnder(const Mount& mount, const QString& path) {
    if (path.startsWith(QLatin1String("/..")) || !path.startsWith(u'/')) return std::nullopt;
    QString rest;
    if (mount.root == QLatin1String("/"))
        rest = path;
    else if (path == mount.root)
        rest = QString();
    else if (path.startsWith(mount.root + u'/'))
        rest = path.mid(mount.root.size());
    else
        return std::nullopt;
    return QDir::cleanPath(mount.point + rest);
}

// The program's memory cgroup and its ancestors up to the mounted root, each that sets a limit.
std::vector<MemoryRoom::Group> readGroups(const MemorySources& sources) {
    const QByteArray cgroups = readSmallFile(QDir(sources.process).filePath(QStringLiteral("cgroup")));
    const QList<Mount> mounts = cgroupMounts(readSmallFile(QDir(sources.process).filePath(QStringLiteral("mountinfo"))));
    // The memory controller is on one hierarchy: a v1 one that names it, else the unified one
    // ("0::path"), where a missing memory.max means the controller is not there.
    std::optional<QString> v1Path;
    std::optional<QString> v2Path;
    for (const QByteArray& line : cgroups.split('\n')) {
        const qsizetype first = line.indexOf(':');
        const qsizetype second = first < 0 ? -1 : line.indexOf(':', first + 1);
        if (second < 0) continue;
        const QByteArray controllers = line.mid(first + 1, second - first - 1);
        const QString path = QFile::decodeName(line.mid(second + 1));
        if (line.left(first) == "0" && controllers.isEmpty())
            v2Path = path;
        else if (controllers.split(',').contains("memory"))
            v1Path = path;
    }
    const bool v2 = !v1Path;
    const std::optional<QString> path = v2 ? v2Path : v1Path;
    if (!path) return {};
    for (const Mount& mount : mounts) {
        if (v2 ? mount.type != QLatin1String("cgroup2")
               : mount.type != QLatin1String("cgroup") || !mount.options.contains("memory"))
            continue;
        const std::optional<QString> folder = folderUnder(mount, *path);
        if (!folder) continue;
        std::vector<MemoryRoom::Group> groups;
        const QString top = QDir::cleanPath(mount.point);
        for (QString level = *folder;; level = QDir::cleanPath(level + QStringLiteral("/.."))) {
            if (auto group = readGroup(level, v2)) groups.push_back(std::move(*group));
            if (level == top || level.size() <= top.size()) break;
        }
        return groups;
    }
    return {};
}

}  // namespace

std::uint64_t MemoryRoom::Group::room() const {
    const std::uint64_t free = saturatingSum(limit, inactiveFile);
    return free > usage ? free - usage : 0;
}

MemoryRoom readMemoryRoom(const MemorySources& sources) {
    MemoryRoom room;
    const QByteArray meminfo = readSmallFile(sources.meminfo);
    room.machine = saturatingSum(meminfoBytes(meminfo, "MemAvailable"), meminfoBytes(meminfo, "SwapFree"));
    room.groups = readGroups(sources);
    return room;
}

}  // namespace ViewModel
