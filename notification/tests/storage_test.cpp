// The notification store on a real "app.db" in a scratch folder; the sqlite3 command-line tool
// prepares damaged tables and reads back what the store wrote, independently of the SQLite layer.
#include "notification/Storage.h"

#include "log_capture.h"
#include "velmora/sqlite/Connection.h"
#include "velmora/util/uuid.h"

#include <QProcess>
#include <QTemporaryDir>

#include <boost/optional/optional_io.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <gtest/gtest.h>

namespace {

using Notification::Storage;

class StorageTest : public ::testing::Test {
protected:
    std::string file() const { return dir_.filePath(QStringLiteral("app.db")).toStdString(); }

    // Runs SQL through the sqlite3 tool and gives its output ("|"-separated columns).
    QString sql(const QString& text) const {
        QProcess process;
        process.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QString::fromStdString(file()), text});
        EXPECT_TRUE(process.waitForFinished(10000)) << "sqlite3 did not run";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    boost::shared_ptr<Storage> open() const {
        return Storage::create(velmora::sqlite::Connection::open(
            file(), velmora::sqlite::open_readwrite | velmora::sqlite::open_create));
    }

    static Storage::Notification record(const std::string& title, const std::string& description = {},
                                        int type = 1, long long timestamp = 1700000000) {
        return {boost::none, title, description, type, timestamp};
    }

    static std::vector<std::string> titles(const std::vector<Storage::Notification>& records) {
        std::vector<std::string> result;
        for (const auto& r : records) result.push_back(r.title);
        return result;
    }

    QTemporaryDir dir_;
};

TEST_F(StorageTest, RowsAreWrittenReadBackAndRemovedForGood) {
    ASSERT_TRUE(dir_.isValid());
    boost::optional<boost::uuids::uuid> zeta, alpha, digits;
    {
        auto storage = open();
        zeta = storage->addNotification(record("Zeta", "<b>rich</b> text", 6, 1700000001));
        alpha = storage->addNotification(record("alpha", "", 0, 42));
        digits = storage->addNotification(record("digits", "007", 9, 5));
        // The same record twice is two rows.
        const auto again = storage->addNotification(record("alpha", "", 0, 42));
        ASSERT_TRUE(zeta && alpha && digits && again);
        EXPECT_NE(*alpha, *again);

        const auto rows = storage->notifications();
        // Title descending in byte order: lower-case letters sort above upper-case ones.
        EXPECT_EQ(titles(rows), (std::vector<std::string>{"digits", "alpha", "alpha", "Zeta"}));
        EXPECT_EQ(rows[0].description, "007");
        EXPECT_EQ(rows[0].type, 9);
        EXPECT_EQ(rows[0].timestamp, 5);
        EXPECT_EQ(rows[0].id, digits);
        EXPECT_EQ(rows[3].description, "<b>rich</b> text");

        storage->removeNotification(*again);
        storage->removeNotification(*zeta);
        storage->removeNotification(velmora::generateNullUuid());  // no such row: nothing happens
    }
    // Removed rows are gone from the file itself; ids are 16-byte blobs; attributes are empty.
    EXPECT_EQ(sql(QStringLiteral("SELECT title, typeof(id), length(id), description, attributes "
                                 "FROM Notifications ORDER BY title;")),
              QStringLiteral("alpha|blob|16||\ndigits|blob|16|007|"));
    EXPECT_EQ(sql(QStringLiteral("SELECT value FROM meta WHERE name = 'NotificationsStorageVersion';")),
              QStringLiteral("1"));
    EXPECT_EQ(sql(QStringLiteral("SELECT lower(hex(id)) FROM Notifications WHERE title = 'alpha';")),
              QString::fromStdString(boost::uuids::to_string(*alpha)).remove(QLatin1Char('-')));

    // Reopening keeps the rows; clearing empties the table.
    auto storage = open();
    EXPECT_EQ(titles(storage->notifications()), (std::vector<std::string>{"digits", "alpha"}));
    storage->clearNotifications();
    EXPECT_TRUE(storage->notifications().empty());
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM Notifications;")), QStringLiteral("0"));
}

TEST_F(StorageTest, UnreadableRowIsSkippedAndDeletedTheRestKept) {
    ASSERT_TRUE(dir_.isValid());
    open()->addNotification(record("good one"));
    open()->addNotification(record("good two"));
    // A text of 16 characters reads as 16 bytes, but a key bound as a blob never finds it: it is as
    // undecodable as the short blob and the text.
    sql(QStringLiteral("INSERT INTO Notifications VALUES (X'0102030405060708', 'short id', 'x', 1, 1, ''),"
                       " ('text id', 'text id', 'x', 1, 1, ''),"
                       " ('abcdefghijklmnop', 'text of sixteen', 'x', 1, 1, '');"));

    velmora::test::LogCapture log;
    auto storage = open();
    const auto rows = storage->notifications();
    EXPECT_EQ(titles(rows), (std::vector<std::string>{"good two", "good one"}));
    EXPECT_EQ(log.count("Error: ", "StorageSQLite"), 3u);
    EXPECT_EQ(sql(QStringLiteral("SELECT title FROM Notifications ORDER BY title;")),
              QStringLiteral("good one\ngood two"));
    // Every listed row can be deleted by the id it was listed with.
    for (const auto& row : rows) storage->removeNotification(*row.id);
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM Notifications;")), QStringLiteral("0"));
}

// A busy database (another connection holds the write lock) is a passing trouble: this read gives
// nothing and every row stays. The lock is let go the moment the failure is logged, as a passing
// lock would be.
TEST_F(StorageTest, BusyDatabaseKeepsEveryRowAndReadsNothingThisTime) {
    ASSERT_TRUE(dir_.isValid());
    auto storage = open();
    storage->addNotification(record("one"));
    storage->addNotification(record("two"));

    auto other = velmora::sqlite::Connection::open(file(), velmora::sqlite::open_readwrite);
    {
        velmora::sqlite::Connection::lock_type lock(*other);
        other->execute(lock, "BEGIN EXCLUSIVE");
    }
    velmora::test::LogCapture log;
    bool released = false;
    log.onRecord([&](const velmora::test::CapturedRecord& record) {
        if (released || record.message.rfind("Error: ", 0) != 0) return;
        released = true;
        velmora::sqlite::Connection::lock_type lock(*other);
        other->execute(lock, "ROLLBACK");
    });
    EXPECT_TRUE(storage->notifications().empty());
    EXPECT_TRUE(released) << "the busy read was not reported";
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM Notifications;")), QStringLiteral("2"));
    EXPECT_EQ(titles(storage->notifications()), (std::vector<std::string>{"two", "one"}));
}

// A table whose columns cannot be read is emptied, so that the next start begins clean.
TEST_F(StorageTest, TableWhoseSchemaCannotBeReadIsCleared) {
    ASSERT_TRUE(dir_.isValid());
    sql(QStringLiteral("CREATE TABLE Notifications (id BLOB PRIMARY KEY, title TEXT) WITHOUT ROWID;"
                       "INSERT INTO Notifications VALUES (X'00112233445566778899aabbccddeeff', 'old');"));
    velmora::test::LogCapture log;
    auto storage = open();
    EXPECT_TRUE(storage->notifications().empty());
    EXPECT_EQ(log.count("Error: ", "StorageSQLite"), 1u);
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM Notifications;")), QStringLiteral("0"));
}

TEST_F(StorageTest, FailedWritesReportNoId) {
    ASSERT_TRUE(dir_.isValid());
    auto storage = open();
    const auto kept = storage->addNotification(record("kept"));
    ASSERT_TRUE(kept);
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Notifications BEGIN SELECT RAISE(ABORT, 'refused'); END;"));

    velmora::test::LogCapture log;
    EXPECT_FALSE(storage->addNotification(record("refused")));
    EXPECT_EQ(log.count("Error: ", "StorageSQLite"), 1u);

    // An update of an id without a row writes nothing and says so; one with a row rewrites it.
    auto missing = record("missing");
    missing.id = velmora::generateNullUuid();
    EXPECT_FALSE(storage->updateNotification(missing));
    auto changed = record("changed", "d", 7, 9);
    changed.id = kept;
    EXPECT_EQ(storage->updateNotification(changed), kept);
    EXPECT_EQ(sql(QStringLiteral("SELECT title, description, type, timestamp FROM Notifications;")),
              QStringLiteral("changed|d|7|9"));
}

TEST_F(StorageTest, OlderTableWithNumericDescriptionStillReads) {
    ASSERT_TRUE(dir_.isValid());
    sql(QStringLiteral("CREATE TABLE Notifications (id BLOB PRIMARY KEY, title TEXT, description INT, type INT, "
                       "timestamp INT, attributes TEXT) WITHOUT ROWID;"));
    auto storage = open();
    storage->addNotification(record("t", "007"));
    storage->addNotification(record("u", "words"));
    const auto rows = storage->notifications();
    ASSERT_EQ(rows.size(), 2u);
    // Under the older declaration an integer-looking text is kept as a number.
    EXPECT_EQ(rows[0].description, "words");
    EXPECT_EQ(rows[1].description, "7");
}

}  // namespace
