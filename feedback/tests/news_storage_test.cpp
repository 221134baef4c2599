// The news store on a real "app.db" in a scratch folder; the sqlite3 command-line tool prepares
// older databases and reads back what the store wrote, independently of the SQLite layer.
#include "feedback/NewsStorage.h"

#include "log_capture.h"
#include "velmora/sqlite/Connection.h"
#include "velmora/sqlite/SQLiteAPI.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Feedback::NewsStorage;

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// folder and no database file.
class NewsStorageTest : public ::testing::Test {
protected:
    std::string file() const { return dir_.filePath(QStringLiteral("app.db")).toStdString(); }

    // Runs SQL through the sqlite3 tool and gives its output ("|"-separated columns).
    QString sql(const QString& text) const {
        // Failures are recorded with EXPECT, since ASSERT cannot be used in a function that
        // returns a value; after a failure the caller simply gets whatever output there was.
        QProcess process;
        process.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QString::fromStdString(file()), text});
        EXPECT_TRUE(process.waitForFinished(10000)) << "sqlite3 did not run";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // Trimming drops the line end the tool prints after the last row, so a single value
        // compares directly and no rows give an empty string.
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // The create flag is needed because most tests begin without a file; an existing one is opened
    // with its data.
    boost::shared_ptr<velmora::sqlite::Connection> open() const {
        return velmora::sqlite::Connection::open(file(), velmora::sqlite::open_readwrite | velmora::sqlite::open_create);
    }

    // Gives an empty string when the key has no row, which the upgrade test uses to show that a
    // key was not written. The meta table itself must exist, or the tool reports an error. The
    // name goes into the SQL text unescaped, so pass plain key names only.
    QString meta(const QString& name) const {
        return sql(QStringLiteral("SELECT value FROM meta WHERE name = '%1';").arg(name));
    }

    // A version-1 table: (A, watched 1) and (B, watched 0), marked by the older key.
    void makeVersion1(const QString& extra = {}) const {
        // The ids are written through StorageSQLite::key, the store's own spelling; with any other
        // spelling the store would not find these rows. The extra SQL runs last, when the table
        // and its rows exist.
        sql(QStringLiteral("CREATE TABLE meta (name TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID;"
                           "INSERT INTO meta VALUES ('StorageVersion', '1');"
                           "CREATE TABLE News (id BLOB PRIMARY KEY, watched INT) WITHOUT ROWID;"
                           "INSERT INTO News VALUES ('%1', 1), ('%2', 0);")
                .arg(QString::fromStdString(Feedback::StorageSQLite::key(a)),
                     QString::fromStdString(Feedback::StorageSQLite::key(b))) +
            extra);
    }

    QTemporaryDir dir_;
    // The two ids differ only in their last digit, and this one is given in upper case, so the
    // tests also cover the lower-case form expected in the table.
    const QUuid a = QUuid::fromString(QStringLiteral("{0A1B2C3D-0000-4000-8000-00000000000A}"));
    const QUuid b = QUuid::fromString(QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000000b}"));
};

TEST_F(NewsStorageTest, FreshDatabaseStatesPersistAcrossReopen) {
    ASSERT_TRUE(dir_.isValid());
    {
        // The inner block releases the store and the connection before the tool reads the file, so
        // the checks below see what reached the disk and not what the store remembers.
        auto connection = open();
        auto storage = NewsStorage::create(connection);
        // An unknown story has no value at all, which differs from New: b is saved as New below
        // and must come back as New after the reopening.
        EXPECT_FALSE(storage->state(a).has_value());
        storage->setState(a, NewsStorage::Seen);
        EXPECT_EQ(storage->state(a), NewsStorage::Seen);
        // The same story without braces and in upper case is the same row, overwritten.
        storage->setState(QUuid::fromString(QStringLiteral("0A1B2C3D-0000-4000-8000-00000000000A")), NewsStorage::Watched);
        storage->setState(b, NewsStorage::New);
    }
    EXPECT_EQ(sql(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'News';")),
              QStringLiteral("CREATE TABLE News (id BLOB PRIMARY KEY, state INT) WITHOUT ROWID"));
    EXPECT_EQ(meta(QStringLiteral("NewsStorageVersion")), QStringLiteral("2"));
    // Three writes leave two rows, since the second write for a replaced the first. The ids are
    // text although the column is declared BLOB, because SQLite does not convert values in such a
    // column. Watched is stored as 2 and New as 0.
    EXPECT_EQ(sql(QStringLiteral("SELECT id, typeof(id), state FROM News ORDER BY id;")),
              QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000000a}|text|2\n"
                             "{0a1b2c3d-0000-4000-8000-00000000000b}|text|0"));

    auto storage = NewsStorage::create(open());
    EXPECT_EQ(storage->state(a), NewsStorage::Watched);
    EXPECT_EQ(storage->state(b), NewsStorage::New);
    EXPECT_FALSE(storage->state(QUuid::createUuid()).has_value());
}

TEST_F(NewsStorageTest, Version1TableIsUpgraded) {
    makeVersion1();
    auto storage = NewsStorage::create(open());
    // The old flag is translated, not just renamed: watched 1 has to become 2, because 1 now means
    // Seen, while 0 stays New.
    EXPECT_EQ(storage->state(a), NewsStorage::Watched);
    EXPECT_EQ(storage->state(b), NewsStorage::New);
    EXPECT_EQ(sql(QStringLiteral("SELECT name FROM pragma_table_info('News') ORDER BY cid;")),
              QStringLiteral("id\nstate"));
    EXPECT_EQ(meta(QStringLiteral("NewsStorageVersion")), QStringLiteral("2"));
    // The older key is read, never written or removed.
    EXPECT_EQ(meta(QStringLiteral("StorageVersion")), QStringLiteral("1"));
}

TEST_F(NewsStorageTest, FailedUpgradeKeepsVersion1Data) {
    // The rename succeeds, then the trigger refuses the value update half-way.
    makeVersion1(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON News BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    velmora::test::LogCapture capture;
    {
        // Opening the store already tries the upgrade and hits the trigger; the direct call then
        // repeats it to see the failure as a return value. That is why the log check below asks
        // for at least one error and not exactly one.
        auto storage = NewsStorage::create(open());
        EXPECT_FALSE(storage->migrate(1, 2));
    }
    EXPECT_GE(capture.count("Migration error: "), 1u);
    // The column is called watched again although its rename had succeeded, so rename and value
    // update have to be undone together.
    EXPECT_EQ(sql(QStringLiteral("SELECT name FROM pragma_table_info('News') ORDER BY cid;")),
              QStringLiteral("id\nwatched"));
    EXPECT_EQ(sql(QStringLiteral("SELECT watched FROM News ORDER BY id;")), QStringLiteral("1\n0"));
    // The new key must stay absent after a failure; if it said 2, the next start would take the
    // old table for an upgraded one.
    EXPECT_EQ(meta(QStringLiteral("NewsStorageVersion")), QString());
    EXPECT_EQ(meta(QStringLiteral("StorageVersion")), QStringLiteral("1"));

    // Once the obstacle is gone, the next start upgrades.
    sql(QStringLiteral("DROP TRIGGER refuse;"));
    auto storage = NewsStorage::create(open());
    EXPECT_EQ(storage->state(a), NewsStorage::Watched);
    EXPECT_EQ(meta(QStringLiteral("NewsStorageVersion")), QStringLiteral("2"));
}

TEST_F(NewsStorageTest, TableWithoutVersionIsLeftAsItIs) {
    sql(QStringLiteral("CREATE TABLE News (id BLOB PRIMARY KEY, state INT) WITHOUT ROWID;"
                       "INSERT INTO News VALUES ('%1', 1);")
            .arg(QString::fromStdString(Feedback::StorageSQLite::key(a))));
    // The stored 1 must be read as Seen. If the table were taken for version 1, the same number
    // would count as a watched flag and turn into Watched.
    auto storage = NewsStorage::create(open());
    EXPECT_EQ(storage->state(a), NewsStorage::Seen);
    EXPECT_EQ(meta(QStringLiteral("NewsStorageVersion")), QStringLiteral("2"));
}

}  // namespace
