// The application database on a real "app.db" in a scratch folder: both storages live in the one
// file, survive a reopen, and a file that is no database is refused untouched.
#include "AppUtils/ApplicationDatabase.h"

#include "feedback/NewsStorage.h"
#include "notification/Storage.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using AppUtils::Qml::ApplicationDatabase;

// Gives each test its own scratch folder and a way to look into the database from outside the
// application.
class ApplicationDatabaseTest : public ::testing::Test {
protected:
    QString file() const { return dir_.filePath(QStringLiteral("app.db")); }

    // Needs the sqlite3 program on the path. The checks are EXPECT because ASSERT cannot be used
    // in a function that returns a value; after a failure the output is still returned.
    QString sql(const QString& text) const {
        QProcess process;
        process.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file(), text});
        EXPECT_TRUE(process.waitForFinished(10000)) << "sqlite3 did not run";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir dir_;
};

TEST_F(ApplicationDatabaseTest, BothStoragesShareTheFileAndSurviveAReopen) {
    ASSERT_TRUE(dir_.isValid());
    // A fixed id, so the state written before the reopen can be looked up after it.
    const QUuid story = QUuid::fromString(QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000000a}"));
    {
        // The inner block destroys the database object, which closes the file before sqlite3 and
        // the second create open it.
        auto database = ApplicationDatabase::create(file().toStdString());
        ASSERT_TRUE(database->notificationsStorage());
        ASSERT_TRUE(database->newsStorage());
        ASSERT_TRUE(database->notificationsStorage()->addNotification({boost::none, "stored", "", 1, 10}));
        database->newsStorage()->setState(story, Feedback::NewsStorage::Watched);
    }
    // Closed with the object: another program can read the file.
    EXPECT_EQ(sql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;")),
              QStringLiteral("News\nNotificationForms\nNotifications\nmeta"));
    // Each storage keeps its own version in the shared meta table, so raising one of them means
    // changing this expected text.
    EXPECT_EQ(sql(QStringLiteral("SELECT name, value FROM meta ORDER BY name;")),
              QStringLiteral("NewsStorageVersion|2\nNotificationsStorageVersion|1"));

    // Creating over an existing file must open it and keep its rows.
    auto database = ApplicationDatabase::create(file().toStdString());
    const auto rows = database->notificationsStorage()->notifications();
    // Exactly one row: the reopen neither lost nor repeated it.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "stored");
    EXPECT_EQ(database->newsStorage()->state(story), Feedback::NewsStorage::Watched);
}

TEST_F(ApplicationDatabaseTest, FileThatIsNoDatabaseIsRefusedUntouched) {
    ASSERT_TRUE(dir_.isValid());
    {
        // The block closes the file, so all the bytes are on disk before create reads them.
        QFile garbage(file());
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        // These bytes lack the header that a SQLite file begins with.
        garbage.write(QByteArray(8192, 'x'));
    }
    EXPECT_THROW(ApplicationDatabase::create(file().toStdString()), Base::AppDbCreationError);
    QFile garbage(file());
    ASSERT_TRUE(garbage.open(QIODevice::ReadOnly));
    // Comparing the whole content shows that the refused file was neither overwritten nor
    // extended.
    EXPECT_EQ(garbage.readAll(), QByteArray(8192, 'x'));
}

}  // namespace
