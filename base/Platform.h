// Facts about the machine: operating-system family, architecture of the build and of the running
// process, the short platform words sent to the feeds and the update service ("linux-64"), the
// operating-system version and whether this is a debug build.
#pragma once

#include <QObject>
#include <QString>

namespace Base {

class Platform : public QObject {
    Q_OBJECT
public:
    enum Architecture { UnknownArchitecture = 0, X86 = 1, X64 = 2, Armv7 = 3, Armv8 = 4 };
    Q_ENUM(Architecture)
    enum WindowsVersion {
        UnknownWindowsVersion = 0, WindowsXP = 1, WindowsVista = 2, Windows7 = 3, Windows8 = 4, Windows10 = 5,
        Windows11 = 6
    };
    Q_ENUM(WindowsVersion)
    enum MacVersion {
        UnknownMacVersion = 0, Mac10_6 = 1, Mac10_7 = 2, Mac10_8 = 3, Mac10_9 = 4, Mac10_10 = 5, Mac10_11 = 6,
        Mac10_12 = 7, Mac10_13 = 8, Mac10_14 = 9, Mac10_15 = 10, Mac11 = 11
    };
    Q_ENUM(MacVersion)
    enum OsType { Windows = 0, Mac = 1, Linux = 2, IOs = 3, Android = 4, UnknownOsType = 5 };

    explicit Platform(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static bool isWindows();
    Q_INVOKABLE static bool isMac();
    Q_INVOKABLE static bool isIOs();
    Q_INVOKABLE static bool isLinux();
    Q_INVOKABLE static bool isUbuntu();
    Q_INVOKABLE static bool isDebian();
    Q_INVOKABLE static bool isFedora();
    Q_INVOKABLE static bool isAndroid();
    Q_INVOKABLE static Base::Platform::WindowsVersion windowsVersion();
    Q_INVOKABLE static Base::Platform::MacVersion macVersion();
    Q_INVOKABLE static Base::Platform::Architecture buildArchitecture();
    Q_INVOKABLE static Base::Platform::Architecture runArchitecture();
    Q_INVOKABLE static QString os();
    Q_INVOKABLE static QString buildPlatform();
    Q_INVOKABLE static QString runPlatform();
    Q_INVOKABLE static QString version();
    Q_INVOKABLE static bool isDebug();

    // The architecture word of the platform texts: "32", "64", "armv7", "armv8", "unknown".
    static QString architectureWord(Architecture architecture);
    // Null outside 0..4.
    static QString osTypeToString(OsType type);
    // Exact, case-sensitive; UnknownOsType when nothing matches.
    static OsType osTypeFromString(const QString& text);
};

bool operator<(Platform::WindowsVersion left, Platform::WindowsVersion right);

}  // namespace Base
