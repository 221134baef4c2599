// A stored user switch that lets the application keep the desktop from going idle (and so from
// idle sleep) while it works. The desktop side is the session's org.freedesktop.ScreenSaver
// Inhibit/UnInhibit pair.
#pragma once

#include "base/SafeSingleton.h"

namespace Base {

class SystemSleep : public SafeSingleton<SystemSleep> {
    Q_OBJECT
    Q_PROPERTY(bool available READ isAvailable CONSTANT)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY preventingEnabledChanged)
public:
    static bool isAvailable() { return true; }
    static bool isEnabled();
    static void setEnabled(bool value);
    // Whether the setting "Settings/preventSleep" exists.
    static bool isSet();
    static bool isPrevented();
    // With the switch on: holds the inhibition for `prevent`, releases it otherwise.
    static void preventIf(bool prevent);
    // Reads the switch from the settings.
    static void restore();

signals:
    void preventingEnabledChanged();

protected:
    SystemSleep() = default;
};

namespace Linux {

// The inhibition of the session's screen saver; one held at a time.
class ScreenSaverInhibitor {
public:
    // True when the inhibition is held (already or now).
    static bool prevent();
    static void cancel();
    static bool isPrevented();
};

}  // namespace Linux

}  // namespace Base
