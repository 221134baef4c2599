// Platform facts of the Linux build: the family tests, the platform words, the operating-system
// type names and the order of Windows versions.
#include "base/Platform.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <gtest/gtest.h>

using Base::Platform;

// Checks Platform against independent sources: compiler macros give the expected build
// architecture, while QSysInfo gives the distribution and CPU at run time. The second test needs
// no particular host, since it only maps fixed values to words, names and an order.
TEST(Platform, LinuxFacts) {
    EXPECT_TRUE(Platform::isLinux());
    EXPECT_FALSE(Platform::isMac());
    EXPECT_FALSE(Platform::isWindows());
    EXPECT_FALSE(Platform::isIOs());
    EXPECT_FALSE(Platform::isAndroid());
    EXPECT_EQ(Platform::isDebian(), QSysInfo::productType() == u"debian");
    EXPECT_EQ(Platform::windowsVersion(), Platform::UnknownWindowsVersion);
    EXPECT_EQ(Platform::macVersion(), Platform::UnknownMacVersion);
    EXPECT_EQ(Platform::os(), "linux");
#if defined(__x86_64__)
    EXPECT_EQ(Platform::buildArchitecture(), Platform::X64);
    EXPECT_EQ(Platform::buildPlatform(), "linux-64");
#elif defined(__aarch64__)
    EXPECT_EQ(Platform::buildArchitecture(), Platform::Armv8);
    EXPECT_EQ(Platform::buildPlatform(), "linux-armv8");
#endif
    // Asked at run time because a build can run on a CPU other than its target. On any CPU but
    // these two, runPlatform() goes unchecked.
    const QString cpu = QSysInfo::currentCpuArchitecture();
    if (cpu == u"x86_64") {
        EXPECT_EQ(Platform::runPlatform(), "linux-64");
    } else if (cpu == u"arm64") {
        EXPECT_EQ(Platform::runPlatform(), "linux-armv8");
    }
    // The anchors demand exactly three numeric parts: "1.2.3" matches, "1.2" and "1.2.3-rc" do
    // not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(Platform::version()).hasMatch())
        << Platform::version().toStdString();
}

TEST(Platform, WordsAndNames) {
    const std::initializer_list<std::pair<Platform::Architecture, const char*>> words = {
        {Platform::X86, "32"}, {Platform::X64, "64"}, {Platform::Armv7, "armv7"}, {Platform::Armv8, "armv8"},
        {Platform::UnknownArchitecture, "unknown"}};
    for (const auto& [architecture, word] : words) EXPECT_EQ(Platform::architectureWord(architecture), word);

    EXPECT_EQ(Platform::osTypeToString(Platform::Mac), "Mac OS");
    EXPECT_EQ(Platform::osTypeToString(Platform::IOs), "iOS");
    // Stricter than an emptiness check: an empty but non-null string would fail.
    EXPECT_TRUE(Platform::osTypeToString(Platform::UnknownOsType).isNull());
    EXPECT_EQ(Platform::osTypeFromString(QStringLiteral("Mac OS")), Platform::Mac);
    // Names match case-sensitively, and an unmatched one gives the unknown type.
    EXPECT_EQ(Platform::osTypeFromString(QStringLiteral("mac os")), Platform::UnknownOsType);
    EXPECT_EQ(Platform::osTypeFromString(QStringLiteral("Linux")), Platform::Linux);
    // Called by its qualified name so that Base's own operator is tested, not a built-in enum
    // comparison. An unknown version sorts before WindowsXP.
    EXPECT_TRUE(Base::operator<(Platform::UnknownWindowsVersion, Platform::WindowsXP));
    EXPECT_FALSE(Base::operator<(Platform::Windows11, Platform::Windows10));
}
