// The updater's command-line options read from argument vectors as the hand-off and the relaunch
// pass them, and as a user might mistype them.
#include "softwareupdate/Parameters.h"

#include <gtest/gtest.h>

namespace {

// One row of the table test: the argument vector and what Parameters must report for it. The rows
// are brace-initialized by position, so a new field has to keep its place in every row. An
// installPath of {} is a null QString, which compares equal to an empty one.
struct Case {
    const char* name;
    QStringList arguments;
    bool install;
    bool noLaunch;
    bool updated;
    QString installPath;
};

TEST(Parameters, ReadsTheOptionsFromArgumentVectors) {
    // A space, double quotes and a shell substitution in one path. The value travels as a single
    // vector element and must come back character for character, with nothing split, unquoted or
    // expanded.
    const QString odd = QStringLiteral("/tmp/a b/\"q\" $(touch x)/app");
    // The "eats" rows pin that an option written without "=" takes the following argument as its
    // value, even one that looks like an option. In {"--sunolaunch", "--suinstall=/opt/app"} the
    // second string is swallowed, so isInstall() stays false and the path is empty.
    const Case cases[] = {
        {"none", {"app"}, false, false, false, {}},
        {"install", {"app", "--suinstall=/opt/app"}, true, false, false, "/opt/app"},
        {"install separate value", {"app", "--suinstall", "/opt/app"}, true, false, false, "/opt/app"},
        {"install path with spaces, quotes, substitution", {"app", "--suinstall=" + odd}, true, false, false, odd},
        {"automatic update", {"app", "--suinstall=/opt/app", "--sunolaunch=true"}, true, true, false, "/opt/app"},
        {"nolaunch without value eats the next argument",
         {"app", "--sunolaunch", "--suinstall=/opt/app"}, false, true, false, {}},
        {"install without value eats the next argument", {"app", "--suinstall", "--suupdated=true"}, true, false,
         false, "--suupdated=true"},
        {"relaunch", {"app", "--suupdated=true"}, false, false, true, {}},
        {"unknown options ignored", {"app", "--verbose", "-x", "--suupdated=true", "file.png"}, false, false, true, {}},
        // Present, but with no path: the installer refuses the empty target.
        {"install missing its value", {"app", "--suinstall"}, true, false, false, {}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message. The checks below are EXPECT, not ASSERT, so
        // one wrong row doesn't hide the results of the rest.
        SCOPED_TRACE(c.name);
        const SoftwareUpdate::Parameters parameters(c.arguments);
        EXPECT_EQ(parameters.isInstall(), c.install);
        EXPECT_EQ(parameters.isNoLaunch(), c.noLaunch);
        EXPECT_EQ(parameters.isUpdated(), c.updated);
        EXPECT_EQ(parameters.installPath(), c.installPath);
    }
}

// The names come without the leading dashes, while the other tests spell the options out in full.
// A renamed option therefore has to be changed in both places.
TEST(Parameters, NamesTheOptions) {
    EXPECT_EQ(SoftwareUpdate::Parameters::installParameter(), "suinstall");
    EXPECT_EQ(SoftwareUpdate::Parameters::nolaunchParameter(), "sunolaunch");
    EXPECT_EQ(SoftwareUpdate::Parameters::updatedParameter(), "suupdated");
    EXPECT_EQ(SoftwareUpdate::Parameters::packageParameter(), "supackage");
    EXPECT_EQ(SoftwareUpdate::Parameters::digestParameter(), "sudigest");
}

TEST(Parameters, ReadsThePackageOfAPrivilegedHandOff) {
    const SoftwareUpdate::Parameters privileged(
        {"app", "--suinstall=/opt/app", "--sunolaunch=true", "--supackage=/home/u/upd/p", "--sudigest=00ff"});
    EXPECT_TRUE(privileged.isInstall());
    EXPECT_TRUE(privileged.isNoLaunch());
    EXPECT_EQ(privileged.packagePath(), "/home/u/upd/p");
    EXPECT_EQ(privileged.packageDigest(), "00ff");
    // Without the two package options both values must be empty, which is how a plain install
    // differs from one that names its package.
    const SoftwareUpdate::Parameters plain({"app", "--suinstall=/opt/app"});
    EXPECT_TRUE(plain.packagePath().isEmpty());
    EXPECT_TRUE(plain.packageDigest().isEmpty());
}

}  // namespace
