// The application database: a new file in write-ahead-log mode with the four mode statements, a
// garbage file refused with the check's report, committed rows surviving a crash-like stop (read
// back with the sqlite3 tool), the "meta" pairs, and a close that fails while a storage still
// holds a statement.
#include "base/ApplicationDatabase.h"

#include "log_capture.h"

#include "velmora/sqlite/Connection.h"
#include "velmora/sqlite/DataReader.h"
#include "velmora/sqlite/Statement.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using velmora::sqlite::Connection;

namespace {

// Gives the tests the connection that derived classes see.
class Database : public Base::ApplicationDatabase {
public:
    using ApplicationDatabase::ApplicationDatabase;
    boost::shared_ptr<Connection> connection() const { return connection_; }

    std::string pragma(const std::string& name) const {
        Connection::lock_type lock(*connection_);
        // The reader does not keep its statement alive.
        auto statement = connection_->statement(lock, "PRAGMA " + name);
        auto reader = statement->reader(lock);
        std::string value;
        if (!reader->eof()) reader->get(lock, 0, value);
        return value;
    }
    void execute(const std::string& sql) {
        Connection::lock_type lock(*connection_);
        connection_->execute(lock, sql);
    }
};

// The sqlite3 tool's output for one statement; the test fails when the tool is missing.
QString cli(const QString& database, const QString& sql) {
    QProcess process;
    process.start(QStringLiteral(SQLITE3_CLI), {QStringLiteral("-batch"), database, sql});
    if (!process.waitForFinished(10000) || process.exitCode() != 0) {
        ADD_FAILURE() << "sqlite3 failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class ApplicationDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QFile::exists(QStringLiteral(SQLITE3_CLI))) << "the sqlite3 tool is missing";
    }
    QString path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder_;
};

}  // namespace

TEST_F(ApplicationDatabaseTest, NewFileRunsInWriteAheadLogModeWithTheFourPragmas) {
    const QString file = path("app.db");
    {
        Database database(file.toStdString());
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_EQ(database.pragma("journal_mode"), "wal");
        EXPECT_EQ(database.pragma("locking_mode"), "exclusive");
        EXPECT_EQ(database.pragma("synchronous"), "1");  // NORMAL
        EXPECT_EQ(database.pragma("temp_store"), "2");   // MEMORY
        database.execute("CREATE TABLE t (v TEXT)");
    }
    // The mode is stored in the file; once closed, others may open it.
    EXPECT_EQ(cli(file, QStringLiteral("PRAGMA journal_mode")), "wal");
}

TEST_F(ApplicationDatabaseTest, GarbageFileIsRefusedWithTheChecksReport) {
    const QString file = path("app.db");
    {
        QFile garbage(file);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(8192, 'x'));
    }
    try {
        Database database(file.toStdString());
        FAIL() << "a garbage file was accepted";
    } catch (const Base::AppDbCreationError& error) {
        EXPECT_NE(std::string(error.what()), "");
        EXPECT_NE(std::string(error.what()).find("not a database"), std::string::npos) << error.what();
    }
    // Refused, not overwritten.
    QFile garbage(file);
    ASSERT_TRUE(garbage.open(QIODevice::ReadOnly));
    EXPECT_EQ(garbage.readAll(), QByteArray(8192, 'x'));
}

TEST_F(ApplicationDatabaseTest, CommittedRowsSurviveACrashLikeStop) {
    const QString file = path("app.db");
    const QString crashed = path("crashed.db");
    {
        Database database(file.toStdString());
        database.execute("CREATE TABLE t (v TEXT)");
        database.execute("INSERT INTO t VALUES ('one'), ('two')");
        // The files as a crash would leave them: the rows are still only in the log.
        ASSERT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
        ASSERT_TRUE(QFile::copy(file, crashed));
        ASSERT_TRUE(QFile::copy(file + QStringLiteral("-wal"), crashed + QStringLiteral("-wal")));
    }
    { Database reopened(crashed.toStdString()); }
    EXPECT_EQ(cli(crashed, QStringLiteral("SELECT v FROM t ORDER BY v")), "one\ntwo");
}

TEST_F(ApplicationDatabaseTest, MetadataPairs) {
    Database database(path("app.db").toStdString());
    EXPECT_EQ(database.metadata("never"), "");
    database.setMetadata("key", "first");
    database.setMetadata("key", "second");
    EXPECT_EQ(database.metadata("key"), "second");
}

TEST_F(ApplicationDatabaseTest, FailedCloseIsLoggedAndDeferredToTheLastHolder) {
    const QString file = path("app.db");
    velmora::test::LogCapture capture;
    boost::shared_ptr<Connection> shared;
    boost::shared_ptr<velmora::sqlite::Statement> statement;
    {
        Database database(file.toStdString());
        database.execute("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('kept')");
        shared = database.connection();
        Connection::lock_type lock(*shared);
        statement = shared->statement(lock, "SELECT v FROM t");
    }
    // Still here: the process was not ended, and the failure was logged.
    EXPECT_EQ(capture.count("Failed to close the application database"), 1u);
    {
        Connection::lock_type lock(*shared);
        EXPECT_TRUE(shared->is_open(lock));
    }
    statement.reset();
    shared.reset();  // the last holder closes the database and releases its exclusive lock
    EXPECT_EQ(cli(file, QStringLiteral("SELECT v FROM t")), "kept");
}
