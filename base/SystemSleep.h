// A stored user switch that lets the application keep the desktop from going idle (and so from
// idle sleep) while it works. The desktop side is the session's org.freedesktop.ScreenSaver
// Inhibit/UnInhibit pair, asked without waiting for the answer (the window never waits for the
// desktop); a refused inhibition counts as not prevented once its answer arrives.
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
    // The desktop refused (or never answered) the inhibition asked for.
    static void inhibitionRefused();

signals:
    void preventingEnabledChanged();

protected:
    SystemSleep() = default;
};

namespace Linux {

// The inhibition of the session's screen saver; one held at a time. Both calls return at once.
class ScreenSaverInhibitor {
public:
    // Asks for the inhibition (once); true: asked or held. A refusal arriving later is reported
    // to SystemSleep.
    static bool prevent();
    // Releases the inhibition, also one whose answer is still on its way.
    static void cancel();
    // Whether the desktop granted the inhibition and it is held.
    static bool isPrevented();

private:
    static void inhibitionFailed();
};

}  // namespace Linux

}  // namespace Base
