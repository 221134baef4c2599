#include "base/AutoStart.h"

#include "base/Dispatch.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>

namespace Base {

namespace {

// One argument of the Exec key. It is quoted when it holds a blank or a reserved character, and
// inside the quotes '"', '`', '$' and the backslash are escaped with a backslash. A percent sign starts a
// field code even inside quotes, so every one is doubled. The key's value is itself a string whose
// backslashes, tabs and line breaks are escaped once more.
QString execArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument) needsQuotes = needsQuotes || reserved.contains(c);
    QString quoted;
    for (QChar c : argument) {
        if (needsQuotes && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', QStringLiteral("%%"));
    if (needsQuotes) quoted = u'"' + quoted + u'"';
    QString value;
    for (QChar c : quoted) {
        if (c == u'\\') value += QStringLiteral("\\\\");
        else if (c == u'\n') value += QStringLiteral("\\n");
        else if (c == u'\t') value += QStringLiteral("\\t");
        else if (c == u'\r') value += QStringLiteral("\\r");
        else value += c;
    }
    return value;
}

}  // namespace

QString AutoStart::execLine(const QString& program) {
    // Launchers look the program up as written, before "%%" becomes "%", and drop an entry whose
    // program they do not find: a program whose path holds a percent sign is started through env.
    if (program.contains(u'%')) return QStringLiteral("env ") + execArgument(program);
    return execArgument(program);
}

QString AutoStart::entryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") +
           QCoreApplication::applicationName() + QStringLiteral(".desktop");
}

bool AutoStart::isAvailable() { return !QCoreApplication::applicationFilePath().isEmpty(); }

bool AutoStart::isQueryEnabled() {
    const QString path = entryPath();
    if (!QFile::exists(path)) return false;
    QSettings entry(path, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    return entry.value(QStringLiteral("Hidden")).toString() != QStringLiteral("true") &&
           entry.value(QStringLiteral("X-GNOME-Autostart-enabled")).toString() != QStringLiteral("false");
}

namespace {

void writeEntry(bool enabled) {
    const QString path = AutoStart::entryPath();
    if (!enabled) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nX-GNOME-Autostart-enabled=true\n")
                       .arg(QCoreApplication::applicationName(), AutoStart::execLine(QCoreApplication::applicationFilePath()));
    file.write(text.toUtf8());
    file.commit();
}

}  // namespace

void AutoStart::saveEnabledValue(bool value) {
    const bool enabledChanged = enabled_ != value;
    const bool readyChanged_ = !ready_;
    enabled_ = value;
    ready_ = true;
    if (enabledChanged) emit autoStartEnabledChanged();
    if (readyChanged_) emit readyChanged();
}

void AutoStart::reload() {
    ready_ = false;
    emit readyChanged();
    auto apply = Dispatch::executableInContextThread(this, [this](bool answer) { saveEnabledValue(answer); });
    QThreadPool::globalInstance()->start([apply] { apply(isQueryEnabled()); });
}

void AutoStart::setEnabled(bool value) {
    if (ready_ && value == enabled_) return;
    writeEntry(value);
    saveEnabledValue(isQueryEnabled());
}

}  // namespace Base
