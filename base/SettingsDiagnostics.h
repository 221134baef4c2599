// One log line describing the application's settings file under a caller's mark.
#pragma once

#include <QString>

namespace Base {

class SettingsDiagnostics {
public:
    // Written on the channel "SettingsDiagnostics".
    static void log(const QString& mark);
    // The line log() writes.
    static QString describe(const QString& mark);
};

}  // namespace Base
