// The temporary home a start-up test runs the test product in (configuration, data, cache and
// runtime folders, an agreement text, its own single-instance key, the offscreen platform), and
// readers of what the product printed and logged.
#pragma once

#include "child_process.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <vector>

namespace shell_test {

// SetUp() prepares folders and environment, a test may then adjust both, and only after that does
// it start a child with the environment. The static readers work on the child's captured output
// and on the log file it names.
struct ShellHome : ::testing::Test {
    // A failed ASSERT leaves SetUp() at once, and GoogleTest then skips the test body, so no child
    // runs in a half-made home.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        const QString root = home.path();
        for (const char* folder : {"config", "data", "cache", "runtime", "agreement"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
        // The runtime folder must be accessible to its owner alone, as XDG_RUNTIME_DIR requires;
        // mkpath gives no such guarantee.
        QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                     QFileDevice::ExeOwner);
        QFile agreement(root + QStringLiteral("/agreement/eula.txt"));
        ASSERT_TRUE(agreement.open(QIODevice::WriteOnly));
        agreement.write("The terms of use.\n");
        agreement.close();

        // Starts from the real environment, so the child keeps things such as library paths; the
        // inserts below replace single entries.
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Children of one test share this key and can find each other, while a new key per test
        // keeps other runs apart.
        environment.insert(QStringLiteral("TEST_INSTANCE_KEY"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        environment.insert(QStringLiteral("TEST_AGREEMENT_DIR"), root + QStringLiteral("/agreement"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    }

    // Lies under the XDG_CONFIG_HOME set above, so the test and the child meet in the same file.
    QString settingsFile() const {
        return home.path() + QStringLiteral("/config/shell-tests.example/Shell Test Product.conf");
    }

    // Call it before starting the child. The local QSettings writes its changes out when it is
    // destroyed on return.
    void acceptAgreementBefore() {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Agreement/eula_v1"), true);
    }

    // The probe lines of a child, without the prefix.
    static QStringList probes(const base_test::ChildProcess& child) {
        QStringList result;
        // Skips the 7 characters of "probe: ", so "probe: exit 0" becomes "exit 0".
        for (const QString& line : child.lines())
            if (line.startsWith(QLatin1String("probe: ")))
                result << line.mid(7);
        return result;
    }

    // The lines of the child's log file; the child names it.
    static QStringList logLines(const base_test::ChildProcess& child) {
        // The first "log " line decides: "log /tmp/a.log" gives "/tmp/a.log". With no such line,
        // or a file that can't be opened, the result is empty. The file is read at the time of the
        // call, so teardown lines appear only once the child has written them.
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
            // Every search starts at the first line, not after the previous match. For lines b, a,
            // b the texts a, b give 1 and 0, which expectInOrder rejects although a later b
            // exists.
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
            // Strictly less, so two texts found in the same line fail too. EXPECT does not stop
            // the loop, so one run reports every missing or misplaced text.
            if (i > 0)
                EXPECT_LT(found[i - 1], found[i]) << texts[i - 1].toStdString() << " before " << texts[i].toStdString();
        }
    }

    // Deleted with the fixture, after the children local to the test body are gone.
    QTemporaryDir home;
    QProcessEnvironment environment;
};

}  // namespace shell_test
