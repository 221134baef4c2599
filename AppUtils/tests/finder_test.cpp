// The record of the folders the organisation's applications were started from, and the search
// for the newest version whose folder still exists.
#include "AppUtils/ApplicationFinder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using AppUtils::ApplicationFinder;

// Sends the settings to a scratch folder, so the tests neither read nor change the user's own
// records.
struct FinderFixture : ::testing::Test {
    void SetUp() override {
        // The path is set for both formats and before any QSettings object is made, because
        // setPath does not affect objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        // The running version, under which the launch test expects its record.
        QCoreApplication::setApplicationVersion(QStringLiteral("26.0.0.0300"));
    }

    // Writes a record as another application of the organisation would have.
    void record(const QString& application, const QString& version, const QString& folder) {
        // The local object writes its changes when it is destroyed, so the record is stored once
        // this method returns.
        QSettings store(QCoreApplication::organizationName(), QStringLiteral("ApplicationDirectories"));
        // A key looks like "Other App/2.0.0.0299/Directory", with the folder as its value.
        store.setValue(QStringLiteral("%1/%2/Directory").arg(application, version), folder);
    }

    // Creates the folder and returns its path; folders.filePath alone gives a path that does not
    // exist, which is how the tests name a removed folder.
    QString folder(const QString& name) {
        const QString path = folders.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir settings;
    QTemporaryDir folders;
};

// From newest to oldest the first application has 10.0, 2.0.0.1000, 2.0.0.0300 and 2.0.0.0299. The
// folders of the first two are missing, so 2.0.0.0300 in folder "b" is the answer.
TEST_F(FinderFixture, FindsTheNewestVersionWhoseFolderExists) {
    record(QStringLiteral("Other App"), QStringLiteral("2.0.0.0299"), folder(QStringLiteral("a")));
    record(QStringLiteral("Other App"), QStringLiteral("2.0.0.0300"), folder(QStringLiteral("b")));
    record(QStringLiteral("Other App"), QStringLiteral("2.0.0.1000"), folders.filePath(QStringLiteral("gone")));
    record(QStringLiteral("Other App"), QStringLiteral("10.0"), folders.filePath(QStringLiteral("gone too")));
    record(QStringLiteral("Older Only"), QStringLiteral("1.0"), folder(QStringLiteral("old")));
    record(QStringLiteral("Older Only"), QStringLiteral("1.1"), folders.filePath(QStringLiteral("removed")));

    // find returns all the records, including the two whose folders are gone.
    EXPECT_EQ(ApplicationFinder::find(QStringLiteral("Other App")).size(), 4u);
    // Versions compare as numbers part by part: 300 is newer than 0299, and 10.0 has no folder.
    const auto best = ApplicationFinder::findLastExistingVerstionOf(QStringLiteral("Other App"));
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->version, QStringLiteral("2.0.0.0300"));
    EXPECT_EQ(best->directory, folders.filePath(QStringLiteral("b")));

    const auto older = ApplicationFinder::findLastExistingVerstionOf(QStringLiteral("Older Only"));
    ASSERT_TRUE(older.has_value());
    // 1.1 is newer, but its folder was never created, so the search falls back to 1.0.
    EXPECT_EQ(older->version, QStringLiteral("1.0"));

    // Unknown names, and names that differ only in letter case, find nothing.
    EXPECT_TRUE(ApplicationFinder::find(QStringLiteral("other app")).empty());
    // The lookup must distinguish letter case by itself, whatever the settings store does.
    EXPECT_FALSE(ApplicationFinder::findLastExistingVerstionOf(QStringLiteral("other app")).has_value());
    EXPECT_TRUE(ApplicationFinder::find(QStringLiteral("Missing")).empty());
}

// Starts with a record of the same application and version in another folder, then commits a
// launch.
TEST_F(FinderFixture, ALaunchRecordsAndReplacesTheRunningVersionsFolder) {
    const QString name = QCoreApplication::applicationName();
    record(name, QStringLiteral("26.0.0.0300"), folder(QStringLiteral("earlier place")));
    // Writes under the running name and version, the same key as the record above, so the earlier
    // folder is replaced.
    ApplicationFinder::commitAppLaunch();
    const auto records = ApplicationFinder::find(name);
    // A second entry here would mean that the launch was added beside the old record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].version, QStringLiteral("26.0.0.0300"));
    EXPECT_EQ(records[0].directory, QCoreApplication::applicationDirPath());
}

}  // namespace
