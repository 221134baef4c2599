// Test helper: zip archives written by Debian's Python (zipfile) and 7z archives written by the
// 7z tool (p7zip-full), from a list of entries with exact names, data, modes and links. Both tools
// are required: a missing one fails the test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace SoftwareUpdate::test {

struct Entry {
    QString name;         // the stored name, as it stands ("../x", "/abs", "dir/")
    QByteArray data;      // file content, or the link target
    int mode = 0644;      // Unix mode bits; -1 stores none (zip only)
    bool link = false;
};

// Runs a program with an argument vector and `input` on its standard input; throws with its output
// when it does not exit with 0.
QByteArray runTool(const QString& program, const QStringList& arguments, const QString& workingDirectory = {},
                   const QByteArray& input = {});

void makeZip(const QString& path, const std::vector<Entry>& entries);
// Stored without compression, so a test can find and damage an item's data in the file.
void make7z(const QString& path, const std::vector<Entry>& entries);

// Flips one byte of the first occurrence of `marker` in the file; throws when it is not there.
void damage(const QString& path, const QByteArray& marker);
// Cuts the file to `fraction` of its size.
void truncateFile(const QString& path, double fraction);

// A package of an installed tree of the application "com.example.app" in `folder`: the marker
// file (unless `marker` is empty) and, at `program`, a script that writes its own path and
// arguments, one a line, to the file named by $HANDOFF_REPORT.
std::vector<Entry> markedPackage(const QString& folder = QStringLiteral("App"),
                                 const QByteArray& marker = "com.example.app\n",
                                 const QString& program = QStringLiteral("bin/run"));
// An installed tree at `root` with "bin/run" and the marker (unless `marker` is empty); returns root.
QString makeInstalledTree(const QString& root, const QByteArray& marker = "com.example.app\n");

}  // namespace SoftwareUpdate::test
