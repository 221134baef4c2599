// The start-up chain of a small product, run as child processes in a temporary home under the
// offscreen platform: the order of the start lines in the log, the single instance with a second
// start handing its command line over, the agreement (accepted from its stored key, or cancelled,
// which ends the run) and the order of the teardown.
#include "child_process.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

struct StartUpFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        const QString root = home.path();
        for (const char* folder : {"config", "data", "cache", "runtime", "agreement"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                     QFileDevice::ExeOwner);
        QFile agreement(root + QStringLiteral("/agreement/eula.txt"));
        ASSERT_TRUE(agreement.open(QIODevice::WriteOnly));
        agreement.write("The terms of use.\n");
        agreement.close();

        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TEST_INSTANCE_KEY"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        environment.insert(QStringLiteral("TEST_AGREEMENT_DIR"), root + QStringLiteral("/agreement"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    }

    QString settingsFile() const {
        return home.path() + QStringLiteral("/config/shell-tests.example/Shell Test Product.conf");
    }

    void acceptAgreementBefore() {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Agreement/eula_v1"), true);
    }

    // The probe lines of a child, without the prefix.
    static QStringList probes(const base_test::ChildProcess& child) {
        QStringList result;
        for (const QString& line : child.lines())
            if (line.startsWith(QLatin1String("probe: ")))
                result << line.mid(7);
        return result;
    }

    // The lines of the child's log file; the child names it.
    static QStringList logLines(const base_test::ChildProcess& child) {
        for (const QString& line : probes(child)) {
            if (line.startsWith(QLatin1String("log "))) {
                QFile file(line.mid(4));
                if (!file.open(QIODevice::ReadOnly))
                    return {};
                return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            }
        }
        return {};
    }

    // Positions of the lines that contain each text, in the order given; -1 for a missing one.
    static std::vector<qsizetype> positions(const QStringList& lines, const QStringList& texts) {
        std::vector<qsizetype> result;
        for (const QString& text : texts) {
            qsizetype found = -1;
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines[i].contains(text)) {
                    found = i;
                    break;
                }
            result.push_back(found);
        }
        return result;
    }

    static void expectInOrder(const QStringList& lines, const QStringList& texts) {
        const auto found = positions(lines, texts);
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_GE(found[i], 0) << "missing: " << texts[i].toStdString() << "\n" << lines.join('\n').toStdString();
            if (i > 0)
                EXPECT_LT(found[i - 1], found[i]) << texts[i - 1].toStdString() << " before " << texts[i].toStdString();
        }
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
};

TEST_F(StartUpFixture, FirstStartRunsTheChainAndTakesASecondStartsCommandLine) {
    acceptAgreementBefore();
    base_test::ChildProcess first(QStringLiteral(TEST_PRODUCT),
                                  {QStringLiteral("--log"), QStringLiteral("all=trace"), QStringLiteral("--opengl"),
                                   QStringLiteral("software"), QStringLiteral("-n"), home.path() + QStringLiteral("/news.json")},
                                  environment);
    ASSERT_FALSE(first.waitForLine(QStringLiteral("probe: window shown"), 30000).isEmpty());

    // A second start hands its command line over and ends with 0 without a window.
    base_test::ChildProcess second(QStringLiteral(TEST_PRODUCT), {QStringLiteral("hello"), QStringLiteral("--probe-quit")},
                                   environment);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_FALSE(probes(second).contains(QStringLiteral("window shown")));

    // The agreement was accepted before, so the first instance is still there to receive it.
    const QString alert = first.waitForLine(QStringLiteral("probe: alert"), 15000);
    EXPECT_TRUE(alert.endsWith(QStringLiteral(" hello --probe-quit"))) << alert.toStdString();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.process().exitCode(), 0);
    first.waitForLine(QStringLiteral("probe: exit"), 1000);

    expectInOrder(probes(first), {QStringLiteral("window shown"), QStringLiteral("alert"),
                                  QStringLiteral("destroyed view model"), QStringLiteral("product teardown"),
                                  QStringLiteral("destroyed dialog service"), QStringLiteral("destroyed quick item"),
                                  QStringLiteral("destroyed singleton"), QStringLiteral("destroyed application"),
                                  QStringLiteral("exit 0")});
    expectInOrder(logLines(first),
                  {QStringLiteral("args: "), QStringLiteral("app settings path: "), QStringLiteral("startup: keys="),
                   QStringLiteral("Attempt to loading app.db has started"),
                   QStringLiteral("Attempt to loading app.db Database has finished"),
                   QStringLiteral("Tracking screen '"), QStringLiteral("Application execution has started"),
                   QStringLiteral("about-to-quit: keys="), QStringLiteral("shutdown: keys=")});

    // The news option's local path became a file address, and the launch was recorded.
    QSettings finder(home.path() + QStringLiteral("/config/shell-tests.example/ApplicationDirectories.conf"),
                     QSettings::IniFormat);
    EXPECT_FALSE(finder.value(QStringLiteral("Shell Test Product/1.2.3.4/Directory")).toString().isEmpty());
}

TEST_F(StartUpFixture, CancelledAgreementEndsTheRunWithTheNormalTeardown) {
    environment.insert(QStringLiteral("TEST_REJECT_AGREEMENT"), QStringLiteral("1"));
    base_test::ChildProcess child(QStringLiteral(TEST_PRODUCT), {}, environment);
    ASSERT_FALSE(child.waitForLine(QStringLiteral("probe: agreement shown"), 30000).isEmpty());
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.process().exitCode(), 0);
    child.waitForLine(QStringLiteral("probe: exit"), 1000);
    expectInOrder(probes(child), {QStringLiteral("window shown"), QStringLiteral("agreement shown"),
                                  QStringLiteral("destroyed view model"), QStringLiteral("destroyed dialog service"),
                                  QStringLiteral("destroyed application"), QStringLiteral("exit 0")});
    QSettings settings(settingsFile(), QSettings::IniFormat);
    EXPECT_FALSE(settings.value(QStringLiteral("Agreement/eula_v1"), false).toBool());
}

}  // namespace
