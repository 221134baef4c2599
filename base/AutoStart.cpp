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

// The Exec key quotes an argument that holds a blank or one of the reserved characters; inside the
// quotes, '"', '`', '$' and '\' are escaped with a backslash.
QString quoteExecArgument(QString argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument) needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes) return argument;
    QString quoted;
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    // A percent sign is a field code in the Exec key and must be doubled.
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

}  // namespace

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
                       .arg(QCoreApplication::applicationName(), quoteExecArgument(QCoreApplication::applicationFilePath()));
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
