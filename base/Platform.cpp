/*
 * Answers platform questions for a Linux build: the operating-system family is fixed in the code,
 * while distribution, processor and version are asked of QSysInfo on each call. The platform texts
 * join os() and architectureWord(), once with the architecture the compiler targeted and once with
 * the one found at run time. The methods are static and keep no state, so they can be called in
 * any order.
 */
#include "base/Platform.h"

#include <QOperatingSystemVersion>
#include <QSysInfo>
#include <QVersionNumber>

namespace Base {

bool Platform::isWindows() { return false; }
bool Platform::isMac() { return false; }
bool Platform::isIOs() { return false; }
bool Platform::isLinux() { return true; }
bool Platform::isUbuntu() { return QSysInfo::productType() == u"ubuntu"; }
bool Platform::isDebian() { return QSysInfo::productType() == u"debian"; }
bool Platform::isFedora() { return QSysInfo::productType() == u"fedora"; }
bool Platform::isAndroid() { return false; }

Platform::WindowsVersion Platform::windowsVersion() { return UnknownWindowsVersion; }

Platform::MacVersion Platform::macVersion() {
    struct Threshold {
        QOperatingSystemVersion version;
        MacVersion result;
    };
    // Newest first, because the loop returns at the first entry the system reaches: 10.14.6 fails
    // 11 and 10.15 and gives Mac10_14. In ascending order it would stop at Mac10_9.
    const Threshold thresholds[] = {
        {QOperatingSystemVersion::MacOSBigSur, Mac11},       {QOperatingSystemVersion::MacOSCatalina, Mac10_15},
        {QOperatingSystemVersion::MacOSMojave, Mac10_14},    {QOperatingSystemVersion::MacOSHighSierra, Mac10_13},
        {QOperatingSystemVersion::MacOSSierra, Mac10_12},    {QOperatingSystemVersion::OSXElCapitan, Mac10_11},
        {QOperatingSystemVersion::OSXYosemite, Mac10_10},    {QOperatingSystemVersion::OSXMavericks, Mac10_9},
    };
    for (const Threshold& threshold : thresholds) {
        const QOperatingSystemVersion current = QOperatingSystemVersion::current();
        // On Linux Qt reports an unknown system type, which matches no entry, so the result is
        // UnknownMacVersion.
        if (current.type() == threshold.version.type() && current >= threshold.version) return threshold.result;
    }
    return UnknownMacVersion;
}

Platform::Architecture Platform::buildArchitecture() {
#if defined(__x86_64__) || defined(_M_X64)
    return X64;
#elif defined(__aarch64__) || defined(_M_ARM64)
    return Armv8;
#elif defined(__i386__) || defined(_M_IX86)
    return X86;
#elif defined(__arm__)
    return Armv7;
#else
    return UnknownArchitecture;
#endif
}

// Asks for the processor rather than the compiler's target, so a 32-bit x86 build on a 64-bit
// system can give X64 here and X86 from buildArchitecture().
Platform::Architecture Platform::runArchitecture() {
    const QString cpu = QSysInfo::currentCpuArchitecture();
    if (cpu == u"x86_64") return X64;
    if (cpu == u"arm64") return Armv8;
    if (cpu == u"i386") return X86;
    if (cpu == u"arm") return Armv7;
    return UnknownArchitecture;
}

QString Platform::os() { return QStringLiteral("linux"); }

QString Platform::buildPlatform() { return os() + u'-' + architectureWord(buildArchitecture()); }

QString Platform::runPlatform() { return os() + u'-' + architectureWord(runArchitecture()); }

QString Platform::version() {
    // The distribution's release ("12" on Debian 12 gives 12.0.0); the kernel's when there is none.
    QVersionNumber number = QVersionNumber::fromString(QSysInfo::productVersion());
    if (number.isNull()) number = QVersionNumber::fromString(QSysInfo::kernelVersion());
    // Segments are numbers and absent ones count as 0: "22.04" becomes 22.4.0, and a kernel
    // "6.1.0-13-amd64" becomes 6.1.0.
    return QStringLiteral("%1.%2.%3").arg(number.majorVersion()).arg(number.minorVersion()).arg(number.microVersion());
}

bool Platform::isDebug() {
#ifdef QT_DEBUG
    return true;
#else
    return false;
#endif
}

QString Platform::architectureWord(Architecture architecture) {
    switch (architecture) {
    case X86: return QStringLiteral("32");
    case X64: return QStringLiteral("64");
    case Armv7: return QStringLiteral("armv7");
    case Armv8: return QStringLiteral("armv8");
    default: return QStringLiteral("unknown");
    }
}

QString Platform::osTypeToString(OsType type) {
    switch (type) {
    case Windows: return QStringLiteral("Windows");
    case Mac: return QStringLiteral("Mac OS");
    case Linux: return QStringLiteral("Linux");
    case IOs: return QStringLiteral("iOS");
    case Android: return QStringLiteral("Android");
    default: return QString();
    }
}

// Searches through osTypeToString(), so the spellings live in one place; a new type has to be
// added to this list as well as to that switch.
Platform::OsType Platform::osTypeFromString(const QString& text) {
    for (OsType type : {Windows, Mac, Linux, IOs, Android}) {
        if (osTypeToString(type) == text) return type;
    }
    return UnknownOsType;
}

// The casts matter: comparing the enums directly would call this operator again without end.
// Unknown is 0 and sorts before the named versions.
bool operator<(Platform::WindowsVersion left, Platform::WindowsVersion right) { return int(left) < int(right); }

}  // namespace Base
