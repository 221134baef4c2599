#include "softwareupdate/DesktopEntry.h"

#include "softwareupdate/TreeReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace SoftwareUpdate::DesktopEntry {

namespace {

bool refuse(QString* detail, const QString& why) {
    if (detail) *detail = why;
    return false;
}

// Text as a desktop entry's string value: every backslash doubled and a line break written as
// "\n" (as it is, it would end the line).
QByteArray entryString(QByteArray text) {
    return text.replace("\\", "\\\\").replace("\n", "\\n");
}

// A string value with its escaping undone ("\\", "\n", "\t", "\r", "\s"); false for any other
// backslash.
bool plainString(const QByteArray& value, QByteArray* plain) {
    plain->clear();
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            *plain += value[i];
            continue;
        }
        if (++i >= value.size()) return false;
        switch (value[i]) {
        case '\\': *plain += '\\'; break;
        case 'n': *plain += '\n'; break;
        case 't': *plain += '\t'; break;
        case 'r': *plain += '\r'; break;
        case 's': *plain += ' '; break;
        default: return false;
        }
    }
    return true;
}

// A path as the install script writes it inside the quotes of the Exec value: a backslash before
// each backslash, quote, backquote and dollar sign (the quoting of an argument), every percent sign
// doubled (a percent sign starts a field code even inside quotes), then the escaping of a string
// value.
QByteArray quotedForExec(const QByteArray& path) {
    QByteArray quoted;
    for (const char c : path) {
        if (c == '\\' || c == '"' || c == '`' || c == '$') quoted += '\\';
        quoted += c;
    }
    return entryString(quoted.replace("%", "%%"));
}

// The Exec value naming `program`, followed by `rest`. Launchers look the program up as written,
// before "%%" becomes "%", and drop an entry whose program they do not find: a program whose path
// holds a percent sign is started through env.
QByteArray execFor(const QByteArray& program, const QByteArray& rest) {
    const QByteArray quoted = '"' + quotedForExec(program) + '"';
    return (program.contains('%') ? "env " + quoted : quoted) + entryString(rest);
}

// The path in the quotes that begin an Exec value of the script's form (after "env " when the
// path holds a percent sign), and what follows the closing quote; false for any other form.
bool pathOfExec(const QByteArray& value, QByteArray* path, QByteArray* rest) {
    QByteArray plain;  // the value with the string escaping undone
    if (!plainString(value, &plain)) return false;
    if (plain.startsWith("env ")) plain.remove(0, 4);
    if (!plain.startsWith('"')) return false;
    path->clear();
    for (qsizetype i = 1; i < plain.size(); ++i) {
        if (plain[i] == '"') {
            *rest = plain.mid(i + 1);
            return true;
        }
        if (plain[i] == '\\') {
            if (++i >= plain.size()) return false;
        } else if (plain[i] == '%' && i + 1 < plain.size() && plain[i + 1] == '%') {
            ++i;
        }
        *path += plain[i];
    }
    return false;  // no closing quote
}

}  // namespace

QString path(const QString& tree, const QString& applicationId) {
    return QDir(tree).filePath(QStringLiteral("share/applications/%1.desktop").arg(applicationId));
}

QByteArray forPrefix(const QByteArray& entry, const QString& tree) {
    // The prefix as the script takes it: absolute, without "." or ".." parts or a closing slash.
    const QByteArray prefix = QFile::encodeName(QDir::cleanPath(QFileInfo(tree).absoluteFilePath()));
    QList<QByteArray> lines = entry.split('\n');
    qsizetype exec = -1, icon = -1;
    bool inMainGroup = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.startsWith('[')) inMainGroup = line == "[Desktop Entry]";
        else if (inMainGroup && exec < 0 && line.startsWith("Exec=")) exec = i;
        else if (inMainGroup && icon < 0 && line.startsWith("Icon=")) icon = i;
    }
    if (exec < 0) return {};
    QByteArray program, rest;
    if (!pathOfExec(lines[exec].mid(5), &program, &rest)) return {};
    // The prefix the entry was written for: the program is installed in its bin folder.
    const qsizetype bin = program.lastIndexOf("/bin/");
    if (bin < 0) return {};
    const QByteArray built = program.left(bin);
    lines[exec] = "Exec=" + execFor(prefix + program.mid(bin), rest);
    if (icon >= 0) {
        // Written as it is by scripts before the icon's path was escaped too.
        QByteArray file;
        if (!plainString(lines[icon].mid(5), &file)) file = lines[icon].mid(5);
        if (!file.startsWith(built + '/')) return {};
        lines[icon] = "Icon=" + entryString(prefix + file.mid(built.size()));
    }
    return lines.join('\n');
}

bool forInstall(const QString& source, const QString& target, const QString& applicationId,
                TreeReplace::Rewritten* rewritten, QString* detail) {
    const QString file = path(source, applicationId);
    const QFileInfo info(file);
    if (!info.exists() || info.isSymLink() || !info.isFile()) return true;  // a tree without an entry of its own
    QFile packaged(file);
    if (!packaged.open(QIODevice::ReadOnly))
        return refuse(detail, QStringLiteral("can't read the desktop entry %1: %2").arg(file, packaged.errorString()));
    const QByteArray entry = packaged.readAll();
    packaged.close();
    const QByteArray written = forPrefix(entry, target);
    if (written.isEmpty())
        return refuse(detail, QStringLiteral("the desktop entry %1 does not name its program in a bin folder and its "
                                             "icon beside it; installed as the package has it").arg(file));
    if (written != entry) (*rewritten)[QDir(source).relativeFilePath(file)] = written;
    return true;
}

}  // namespace SoftwareUpdate::DesktopEntry
