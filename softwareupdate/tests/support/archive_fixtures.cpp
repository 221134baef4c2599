// Archive fixtures made with the real tools; see archive_fixtures.h.
#include "archive_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace SoftwareUpdate::test {

// Feeds the input, closes it, waits for the end and returns everything the tool printed. The
// channels are merged so that the text of an exception also holds what the tool wrote to standard
// error.
QByteArray runTool(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                   const QByteArray& input) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    // A program that isn't installed is noticed here, before anything is written to it.
    if (!process.waitForStarted(10000))
        throw std::runtime_error("can't start " + program.toStdString() + ": " + process.errorString().toStdString());
    process.write(input);
    // Ends the tool's standard input. The script of makeZip reads until end of file and would wait
    // forever without this.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    const QByteArray output = process.readAll();
    // Both are checked because the exit code means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        throw std::runtime_error(program.toStdString() + " failed: " + output.toStdString());
    }
    return output;
}

// The entries go to a Python script as JSON on standard input, and the path as its first argument.
// The upper 16 bits of external_attr hold the Unix type and mode: a file with 0644 gets 0o100644
// << 16, a folder "dir/" with 0755 gets 0o040755 << 16 plus the DOS folder bit 0x10. A link keeps
// only the low 12 bits of its mode under the link type 0o120000. A file with mode -1 gets just
// 0x20.
void makeZip(const QString& path, const std::vector<Entry>& entries) {
    // Names are given to ZipInfo as they stand; zipfile sets the UTF-8 flag for non-ASCII names.
    static const char* script = R"(
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED) as archive:
    for entry in json.loads(sys.stdin.read()):
        info = zipfile.ZipInfo(entry['name'])
        info.create_system = 3
        mode = entry['mode']
        if entry['link']:
            mode = 0o120000 | (mode & 0o7777)
        elif not entry['name'].endswith('/') and mode >= 0:
            mode = 0o100000 | mode
        elif mode >= 0:
            mode = 0o040000 | mode
        # 0x20 (the DOS archive bit) keeps zipfile from adding a default Unix mode
        info.external_attr = (mode << 16) if mode >= 0 else 0x20
        if entry['name'].endswith('/'):
            info.external_attr |= 0x10
        archive.writestr(info, bytes.fromhex(entry['data']))
)";
    QJsonArray list;
    for (const Entry& entry : entries) {
        // The data travels as hex because JSON strings can't carry arbitrary bytes; the script
        // turns it back with bytes.fromhex. Bytes 00 FF are sent as "00ff".
        list.append(QJsonObject{{"name", entry.name},
                                {"data", QString::fromLatin1(entry.data.toHex())},
                                {"mode", entry.mode},
                                {"link", entry.link}});
    }
    runTool(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromLatin1(script), path}, QString(),
            QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Works in three passes: make the items on disk, add them all in one call, then rename them inside
// the archive. The detour is needed because names such as "../x" or "/abs" can't be created within
// the scratch folder.
void make7z(const QString& path, const std::vector<Entry>& entries) {
    // Every entry is made as "itemN" in a scratch folder, added, then renamed to its exact name.
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw std::runtime_error("no scratch folder");
    QStringList items;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const QString item = QStringLiteral("item%1").arg(i);
        const QString itemPath = scratch.filePath(item);
        if (entry.link) {
            // The data is the link's target and is not resolved, so a link may point to nothing or
            // out of the tree.
            if (::symlink(entry.data.constData(), QFile::encodeName(itemPath).constData()) != 0)
                throw std::runtime_error("symlink");
        } else if (entry.name.endsWith(u'/')) {
            // A folder is made empty, and any data of its entry is ignored. A mode of -1 can't be
            // left out here as in a zip, so it falls back to 0755, and to 0644 for files below.
            QDir().mkpath(itemPath);
            ::chmod(QFile::encodeName(itemPath).constData(), entry.mode < 0 ? 0755 : entry.mode);
        } else {
            QFile file(itemPath);
            if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("scratch file");
            file.write(entry.data);
            file.close();
            ::chmod(QFile::encodeName(itemPath).constData(), entry.mode < 0 ? 0644 : entry.mode);
        }
        items << item;
    }
    // The "a" command adds to an archive that already exists, so items left from an earlier one
    // would stay in it.
    QFile::remove(path);
    // The tool runs inside the scratch folder, where a relative path would lead to a different
    // place.
    const QString archive = QFileInfo(path).absoluteFilePath();
    if (items.isEmpty()) {
        // The tool writes no archive without items: an empty one is made by deleting its item.
        QFile(scratch.filePath(QStringLiteral("placeholder"))).open(QIODevice::WriteOnly);
        runTool(QStringLiteral("7z"), {QStringLiteral("a"), QStringLiteral("-mx0"), archive, QStringLiteral("placeholder")},
                scratch.path());
        runTool(QStringLiteral("7z"), {QStringLiteral("d"), archive, QStringLiteral("placeholder")});
        return;
    }
    // The items are given relative to the scratch folder, so they are stored as plain "item0",
    // "item1" and can be found by the renames. The -snl switch stores links as links instead of
    // the content they point to.
    runTool(QStringLiteral("7z"), QStringList{QStringLiteral("a"), QStringLiteral("-snl"), QStringLiteral("-mx0"), archive} + items,
            scratch.path());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QString name = entries[i].name;
        // The stored item is already a folder, so only its name is needed: "App/" is renamed to
        // "App".
        if (name.endsWith(u'/')) name.chop(1);
        if (name != items[static_cast<int>(i)])
            runTool(QStringLiteral("7z"), {QStringLiteral("rn"), archive, items[static_cast<int>(i)], name});
    }
}

void damage(const QString& path, const QByteArray& marker) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) throw std::runtime_error("can't open archive to damage");
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(marker);
    if (at < 0) throw std::runtime_error("marker not found in archive");
    // XOR with a nonzero value is certain to change the byte and keeps the file's length: 'A'
    // (0x41) becomes 0x1B. The marker no longer matches there, so a second call hits the next
    // occurrence or throws.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    // Reading left the position at the end; without the seek the bytes would be appended instead
    // of replacing the old ones.
    file.seek(0);
    file.write(bytes);
}

// The product is cut to a whole number of bytes: 0.5 of 1001 bytes leaves 500. A fraction above 1
// would lengthen the file.
void truncateFile(const QString& path, double fraction) {
    QFile file(path);
    if (!file.resize(static_cast<qint64>(static_cast<double>(file.size()) * fraction)))
        throw std::runtime_error("can't truncate");
}

// The script writes its report under a ".part" name and then renames it, so a test waiting for the
// report never reads half of one. The program needs mode 0755 to be started after unpacking. No
// entry is made for folders between `folder` and the program, such as "App/bin".
std::vector<Entry> markedPackage(const QString& folder, const QByteArray& marker, const QString& program) {
    static const QByteArray script =
        "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$HANDOFF_REPORT.part\" && "
        "mv \"$HANDOFF_REPORT.part\" \"$HANDOFF_REPORT\"\n";
    std::vector<Entry> entries{{folder + "/", {}, 0755}, {folder + "/" + program, script, 0755}};
    if (!marker.isEmpty()) entries.push_back({folder + "/.application-id", marker, 0644});
    return entries;
}

// The program here is plain text, unlike the script in markedPackage, so its content tells whether
// an install has replaced the tree.
QString makeInstalledTree(const QString& root, const QByteArray& marker) {
    QDir().mkpath(root + "/bin");
    QFile program(root + "/bin/run");
    if (program.open(QIODevice::WriteOnly)) program.write("old version");
    if (!marker.isEmpty()) {
        QFile file(root + "/.application-id");
        if (file.open(QIODevice::WriteOnly)) file.write(marker);
    }
    return root;
}

}  // namespace SoftwareUpdate::test
