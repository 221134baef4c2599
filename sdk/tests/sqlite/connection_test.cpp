// Opening, closing, running SQL, backup, integrity checks and the lock discipline of a
// connection, with the sqlite3 tool as the independent reader and writer of the files.
#include <gtest/gtest.h>

#include <boost/exception/errinfo_file_name.hpp>
#include <boost/exception/get_error_info.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "sqlite_test_support.h"
#include "velmora/sqlite/DataReader.h"
#include "velmora/sqlite/Metadata.h"
#include "velmora/sqlite/Statement.h"
#include "velmora/sqlite/Transaction.h"

namespace velmora::sqlite::testing {
namespace {

using ConnectionTest = ScratchFolder;

// Collects column 0 of each row as text. A new reader already stands on its first row, so the loop
// tests eof before the first get and calls next only after reading; an empty result gives an empty
// vector. The lock must belong to the same connection. The query and reader are locals, so no
// statement is left alive afterwards to make a later close report busy.
std::vector<std::string> read_texts(Lock& lock, Connection& connection, const std::string& sql) {
  std::vector<std::string> rows;
  auto query = connection.statement(lock, sql);
  for (auto reader = query->reader(lock); !reader->eof(); reader->next(lock)) {
    std::string text;
    reader->get(lock, 0, text);
    rows.push_back(text);
  }
  return rows;
}

// Each case must fail with its exact text, carry the file name, and leave nothing on disk. Several
// modes contain open_create, so a file appearing would mean SQLite had been called before the mode
// was checked.
TEST_F(ConnectionTest, RefusesContradictoryAndUnknownModesBeforeOpening) {
  struct Case {
    int mode;
    const char* message;
  };
  const Case cases[] = {
      {open_shared_cache | open_private_cache | open_create, "sqlite: contradictory open mode specified"},
      {open_readonly | open_readwrite, "sqlite: contradictory open mode specified"},
      {0x0E, "sqlite: contradictory open mode specified"},  // the contradiction is named before the unknown bit
      {0x02 | open_readwrite | open_create, "sqlite: unhandled opening flag"},
      {0x80 | open_readwrite | open_create, "sqlite: unhandled opening flag"},
  };
  const std::string file = path("never.db");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    try {
      Connection::open(file, c.mode);
      ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
      // The message itself does not say which file was meant; the name travels as Boost error info
      // attached to the exception.
      const std::string* name = boost::get_error_info<boost::errinfo_file_name>(e);
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(*name, file);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// One path serves both halves: opening without open_create must fail and leave no file, then the
// same path with open_create must succeed. The first half would prove nothing if the file were
// already there.
TEST_F(ConnectionTest, CreatesOnlyWhenAskedAndReportsSQLiteCode) {
  const std::string missing = path("missing.db");
  try {
    Connection::open(missing, open_readwrite);
    FAIL() << "opened a missing file without open_create";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "sqlite error");
    EXPECT_EQ(sqlite_code(e), 14);  // cannot open
    const std::string* name = boost::get_error_info<boost::errinfo_file_name>(e);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, missing);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));

  auto connection = Connection::open(missing, open_readwrite | open_create);
  Lock lock(*connection);
  EXPECT_TRUE(connection->is_open(lock));
  EXPECT_FALSE(connection->is_readonly(lock));
  // SQLite may report the path in another spelling than the one passed in, for example with
  // symbolic links resolved, so both sides are made canonical. The canonical call throws for a
  // missing path, so this also shows that opening created the file.
  EXPECT_EQ(std::filesystem::canonical(connection->filename(lock)), std::filesystem::canonical(missing));
}

TEST_F(ConnectionTest, RoundTripWithTheCommandLineTool) {
  VELMORA_REQUIRE_CLI();
  const std::string file = path("round.db");
  {
    // The scope ends the lock and the connection before the tool opens the same file.
    auto connection = Connection::open(file, open_readwrite | open_create);
    Lock lock(*connection);
    // The result is the row count of the last statement in the script, not a total: the inserts
    // add 1 and then 2 rows, and execute gives 2, not 3.
    EXPECT_EQ(connection->execute(lock,
                                  "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, size INTEGER);"
                                  "INSERT INTO t(name, size) VALUES('first', 1);"
                                  "INSERT INTO t(name, size) VALUES('zweite', 2), ('trois', 3)"),
              2);
    EXPECT_EQ(connection->last_insert_rowid(lock), 3);
    auto insert = connection->statement(lock, "INSERT INTO t(name, size) VALUES(?, ?)");
    // Parameters count from 0 here, so index 0 is the first question mark. The value 5000000000 on
    // the next line does not fit in 32 bits and would come back changed if it were narrowed on the
    // way.
    insert->bind(lock, 0, std::string("O'Brien — ünïcode"));
    insert->bind(lock, 1, 5000000000LL);
    EXPECT_EQ(insert->execute(lock), 1);
    // This drops the statement object itself, unlike the statement's own reset, which takes a
    // lock. It has to come before close, which fails with a busy error while a statement is alive.
    insert.reset();
    connection->close(lock);
  }
  EXPECT_EQ(run_cli(file, "SELECT id, name, size FROM t ORDER BY id"),
            "1|first|1\n2|zweite|2\n3|trois|3\n4|O'Brien — ünïcode|5000000000\n");

  // An optional is true whenever it holds a value, even an empty string, so this checks that the
  // tool ran and exited with 0 although these statements print nothing.
  ASSERT_TRUE(run_cli(file, "UPDATE t SET name = 'written by the tool' WHERE id = 2; DELETE FROM t WHERE id = 3;"
                            "INSERT INTO t(name, size) VALUES(NULL, -7);"));
  auto connection = Connection::open(file, open_readonly);
  Lock lock(*connection);
  EXPECT_TRUE(connection->is_readonly(lock));
  // Joining NULL with || gives NULL, so coalesce makes the nameless row visible. Row 3 is gone and
  // the tool's new row gets id 5, one past the largest id, which puts it last.
  EXPECT_EQ(read_texts(lock, *connection, "SELECT coalesce(name, '<null>') || ':' || size FROM t ORDER BY id"),
            (std::vector<std::string>{"first:1", "written by the tool:2", "O'Brien — ünïcode:5000000000",
                                      "<null>:-7"}));
  try {
    connection->execute(lock, "DELETE FROM t");
    FAIL() << "wrote through a read-only connection";
  } catch (const std::exception& e) {
    EXPECT_EQ(sqlite_code(e), 8);  // read-only
  }
}

TEST_F(ConnectionTest, ExecuteErrorsCarryCodeStatementAndMessage) {
  auto connection = Connection::open(path("errors.db"), open_readwrite | open_create);
  Lock lock(*connection);
  // Only the third statement fails, yet the error carries the whole script as its statement; the
  // message is what names the missing table.
  const std::string script = "CREATE TABLE t(a); INSERT INTO t VALUES(1); INSERT INTO missing VALUES(2)";
  try {
    connection->execute(lock, script);
    FAIL() << "nothing thrown";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "sqlite error");
    EXPECT_EQ(sqlite_code(e), 1);
    ASSERT_NE(boost::get_error_info<errinfo_sql_statement_>(e), nullptr);
    EXPECT_EQ(*boost::get_error_info<errinfo_sql_statement_>(e), script);
    ASSERT_NE(boost::get_error_info<errinfo_sql_message_>(e), nullptr);
    EXPECT_EQ(*boost::get_error_info<errinfo_sql_message_>(e), "no such table: missing");
  }
  // The statements before the failing one ran.
  EXPECT_EQ(read_texts(lock, *connection, "SELECT a FROM t"), std::vector<std::string>{"1"});
}

// The flag picks the direction: false writes the live database out to the file, true replaces the
// live content with the file's.
TEST_F(ConnectionTest, BackupCopiesOutAndRestoresIn) {
  VELMORA_REQUIRE_CLI();
  auto connection = Connection::open(path("live.db"), open_readwrite | open_create);
  Lock lock(*connection);
  connection->execute(lock, "CREATE TABLE t(v TEXT); INSERT INTO t VALUES('kept')");
  // The path goes through a folder that must exist before the system can resolve the dots, so the
  // folder is made before the backup starts.
  const std::string copy = path("sub/../copy.db");
  std::filesystem::create_directory(path("sub"));
  connection->backup(lock, copy, false);
  EXPECT_EQ(run_cli(copy, "SELECT v FROM t"), "kept\n");

  // The live row is changed after the copy was taken. Reading only 'kept' afterwards shows that
  // the restore replaced the content and did not merge the two.
  connection->execute(lock, "DELETE FROM t; INSERT INTO t VALUES('changed')");
  connection->backup(lock, copy, true);
  EXPECT_EQ(read_texts(lock, *connection, "SELECT v FROM t"), std::vector<std::string>{"kept"});
}

TEST_F(ConnectionTest, CloseWaitsForStatementsAndIsRepeatable) {
  auto connection = Connection::open(path("close.db"), open_readwrite | open_create);
  Lock lock(*connection);
  auto statement = connection->statement(lock, "SELECT 1");
  try {
    // A refused close must leave the connection usable; the is_open check below confirms it, and
    // the same call succeeds once the statement is released.
    connection->close(lock);
    FAIL() << "closed under a live statement";
  } catch (const std::exception& e) {
    EXPECT_EQ(sqlite_code(e), 5);  // busy
  }
  EXPECT_TRUE(connection->is_open(lock));
  statement.reset();
  connection->close(lock);
  EXPECT_FALSE(connection->is_open(lock));
  connection->close(lock);
  // The form without a lock is called while this thread still holds one, so it must neither block
  // on that lock nor fail on a connection that is already closed.
  connection->close();
  EXPECT_FALSE(connection->is_open(lock));
  // Rather than handing SQLite a null handle, a closed connection refuses the work.
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { connection->execute(lock, "SELECT 1"); }, [&] { connection->changes(lock); },
           [&] { connection->filename(lock); }, [&] { connection->statement(lock, "SELECT 1"); },
           [&] { connection->transaction(lock); }}) {
    try {
      call();
      ADD_FAILURE() << "worked on a closed connection";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "connection: database is closed");
    }
  }
}

TEST_F(ConnectionTest, GarbageFileIsRefusedWithSQLiteCode) {
  const std::string file = path("garbage.db");
  // Opening such a file succeeds, because SQLite reads the header only on first use. The error
  // therefore appears at the first query and not in open.
  write_file(file, std::string(8192, 'x'));
  auto connection = Connection::open(file, open_readwrite);
  Lock lock(*connection);
  try {
    connection->execute(lock, "SELECT count(*) FROM sqlite_master");
    FAIL() << "read a garbage file";
  } catch (const std::exception& e) {
    EXPECT_EQ(sqlite_code(e), 26);  // not a database
  }
  std::string report = "untouched";
  EXPECT_FALSE(connection->quick_integrity_check(lock, report, -1));
  EXPECT_NE(report.find("sqlite error"), std::string::npos) << report;
  EXPECT_NE(report.find("file is not a database"), std::string::npos) << report;
  EXPECT_NE(report.find("PRAGMA quick_check"), std::string::npos) << report;
}

TEST_F(ConnectionTest, IntegrityChecksPassSoundAndFailDamagedFiles) {
  const std::string file = path("damaged.db");
  {
    auto connection = Connection::open(file, open_readwrite | open_create);
    Lock lock(*connection);
    // The page size has to be set before the first table is written, since it is fixed from then
    // on. Each text is 8 + 1 + 40 = 49 characters, so 400 rows hold 19600 characters and the index
    // repeats them; the file reaches well past the pages damaged below.
    connection->execute(lock,
                        "PRAGMA page_size = 1024; CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT);"
                        "CREATE INDEX t_v ON t(v);"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                        "INSERT INTO t(v) SELECT printf('%08d-%s', i, hex(randomblob(20))) FROM n");
    std::string report = "untouched";
    EXPECT_TRUE(connection->quick_integrity_check(lock, report, -1));
    EXPECT_TRUE(connection->full_integrity_check(lock, report, 10));
    // A check that passes leaves the caller's report as it was, so an old text in it is no sign of
    // a problem.
    EXPECT_EQ(report, "untouched");
  }
  // Scribble over the middle of several b-tree pages, past the file header.
  {
    // Opening for both reading and writing keeps the existing content; output mode alone would
    // truncate the file.
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    // The loop takes pages 3, 5, 7, 9 and 11, counted from 0. For page 3 it writes from 3 * 1024 +
    // 8 = 3080 to 3680, inside the page's end at 4096. The first 8 bytes, with the page type and
    // cell count, survive, so the damage is found in the cells.
    for (int page = 3; page < 12; page += 2) {
      bytes.seekp(page * 1024 + 8);
      const std::string scribble(600, '\xA5');
      bytes.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
    }
  }
  auto connection = Connection::open(file, open_readwrite);
  Lock lock(*connection);
  std::string quick;
  EXPECT_FALSE(connection->quick_integrity_check(lock, quick, -1));
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // starts-with test.
  EXPECT_EQ(quick.rfind("*** in database main ***\n", 0), 0u) << quick;
  std::string full;
  EXPECT_FALSE(connection->full_integrity_check(lock, full, 3));
  EXPECT_EQ(full.rfind("*** in database main ***\n", 0), 0u) << full;
  EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 3) << full;  // three problems, the first under the header
}

TEST_F(ConnectionTest, RefusesALockOnAnotherConnection) {
  auto connection = Connection::open(path("mine.db"), open_readwrite | open_create);
  auto other = Connection::open(path("other.db"), open_readwrite | open_create);
  {
    Lock lock(*connection);
    // The table must exist, or the inserts under the wrong lock could fail for lack of it and hide
    // a missing lock check.
    connection->execute(lock, "CREATE TABLE t(v)");
  }
  Lock wrong(*other);
  std::string report = "untouched";
  const std::vector<std::function<void()>> calls = {
      [&] { connection->is_open(wrong); },
      [&] { connection->close(wrong); },
      [&] { connection->is_readonly(wrong); },
      [&] { connection->filename(wrong); },
      [&] { connection->changes(wrong); },
      [&] { connection->last_insert_rowid(wrong); },
      [&] { connection->execute(wrong, "INSERT INTO t VALUES(1)"); },
      [&] { connection->backup(wrong, path("copy.db"), false); },
      [&] { connection->statement(wrong, "INSERT INTO t VALUES(2)"); },
      [&] { connection->has_table(wrong, "t"); },
      [&] { connection->has_index(wrong, "t", "i"); },
      [&] { connection->has_column(wrong, "t", "v"); },
      [&] { connection->quick_integrity_check(wrong, report, -1); },
      [&] { connection->full_integrity_check(wrong, report, -1); },
      [&] { connection->transaction(wrong); },
      [&] { connection->metadata(wrong); },
  };
  // The index in the trace tells which call of the list failed, as the lambdas have no names.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      calls[i]();
      ADD_FAILURE() << "accepted a lock on another connection";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "connection: invalid lock");
    }
  }
  // Throwing is not enough: these checks show that the refusal came before any effect. The report
  // is unchanged, no copy was written, the connection is still open and no row was added.
  EXPECT_EQ(report, "untouched");
  EXPECT_FALSE(std::filesystem::exists(path("copy.db")));
  Lock lock(*connection);
  EXPECT_TRUE(connection->is_open(lock));
  EXPECT_TRUE(read_texts(lock, *connection, "SELECT v FROM t").empty());
  // Asking for the metadata view creates this table when it is absent, so its absence shows that
  // the refused call stopped before that.
  EXPECT_FALSE(connection->has_table(lock, "meta"));
}

}  // namespace
}  // namespace velmora::sqlite::testing
