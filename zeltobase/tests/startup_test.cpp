// A product started through the family layer: the advertisement front and the recommendation
// service are made between the family's start lines, the window opens with the family's import
// paths, and a second start ends the run.
#include "support/shell_home.h"

namespace {

using FamilyStartUp = shell_test::ShellHome;

TEST_F(FamilyStartUp, TheFamilyLayerMakesItsServicesAndOpensTheWindow) {
    acceptAgreementBefore();
    base_test::ChildProcess first(QStringLiteral(TEST_PRODUCT), {QStringLiteral("--log"), QStringLiteral("all=trace")},
                                  environment);
    ASSERT_FALSE(first.waitForLine(QStringLiteral("probe: window shown"), 30000).isEmpty());
    base_test::ChildProcess second(QStringLiteral(TEST_PRODUCT), {QStringLiteral("--probe-quit")}, environment);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.process().exitCode(), 0);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.process().exitCode(), 0);
    first.waitForLine(QStringLiteral("probe: exit"), 1000);

    expectInOrder(probes(first), {QStringLiteral("advertisement front made"), QStringLiteral("window shown"),
                                  QStringLiteral("alert"), QStringLiteral("destroyed application"),
                                  QStringLiteral("exit 0")});
    expectInOrder(logLines(first), {QStringLiteral("AppInitializer::initSpecificSingletons has started"),
                                    QStringLiteral("AppInitializer::initSpecificSingletons has finished"),
                                    QStringLiteral("Application execution has started"),
                                    QStringLiteral("shutdown: keys=")});
}

}  // namespace
