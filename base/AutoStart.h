// Starting the application at login. On this desktop a login item is an XDG autostart entry: the
// file "<application name>.desktop" in the "autostart" folder of the user's configuration folder.
#pragma once

#include "base/SafeSingleton.h"

namespace Base {

class AutoStart : public SafeSingleton<AutoStart> {
    Q_OBJECT
    Q_PROPERTY(bool available READ isAvailable CONSTANT)
    Q_PROPERTY(bool autoStarted READ isAutoStarted CONSTANT)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY autoStartEnabledChanged)
public:
    static bool isAvailable();
    static bool isAutoStarted() { return false; }
    bool isReady() const { return ready_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool value);

    // Asks the desktop directly.
    static bool isQueryEnabled();
    // The path of the autostart entry of this application.
    static QString entryPath();
    // The value of the entry's Exec key that starts the given program.
    static QString execLine(const QString& program);

    Q_INVOKABLE void reload();
    void saveEnabledValue(bool value);

signals:
    void autoStartEnabledChanged();
    void readyChanged();

protected:
    AutoStart() = default;

private:
    bool ready_ = false;
    bool enabled_ = false;
};

}  // namespace Base
