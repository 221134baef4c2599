// Prepared statements and data readers: single and record binding, typed reading, the refusals
// of misuse, the schema probes and the checked calls they stand on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <boost/fusion/include/adapt_struct.hpp>
#include <boost/fusion/include/vector.hpp>
#include <boost/optional/optional_io.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <boost/uuid/uuid_generators.hpp>

#include <functional>
#include <iterator>
#include <vector>

#include "sqlite_test_support.h"
#include "velmora/sqlite/DataReader.h"
#include "velmora/sqlite/Statement.h"

namespace velmora::sqlite::testing {

// Shaped like the notification storage's rows: the key first, then what an update changes.
struct Notice {
  // The order of these fields matters, because records are bound by field number: key is 0, title
  // 1, priority 2, received 3, body 4 and group 5. An empty optional is bound as NULL.
  boost::optional<boost::uuids::uuid> key;
  std::string title;
  int priority = 0;
  long long received = 0;
  std::string body;
  boost::optional<boost::uuids::uuid> group;
};

// The reading side of the same row. Priority and body are optional here so that NULL can be told
// from a real value, whereas the plain title turns NULL into an empty string.
struct NoticeRow {
  boost::optional<boost::uuids::uuid> key;
  std::string title;
  boost::optional<int> priority;
  long long received = 0;
  boost::optional<std::string> body;
  boost::optional<boost::uuids::uuid> group;
};

}  // namespace velmora::sqlite::testing

// The listed order defines the field numbers used by bind and the column order expected when
// reading, so a change here shifts both. The macro belongs at global scope, which is why the
// namespace is closed around it.
BOOST_FUSION_ADAPT_STRUCT(velmora::sqlite::testing::Notice, key, title, priority, received, body, group)
BOOST_FUSION_ADAPT_STRUCT(velmora::sqlite::testing::NoticeRow, key, title, priority, received, body, group)

namespace velmora::sqlite::testing {
namespace {

// Starts each test with an empty notice table. The fixture holds the owning pointer to the
// connection, so a test can end the connection by resetting it.
class StatementTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    connection_ = Connection::open(path("statements.db"), open_readwrite | open_create);
    Lock lock(*connection_);
    connection_->execute(lock,
                         "CREATE TABLE notice(key BLOB PRIMARY KEY, title TEXT, priority INTEGER, received INTEGER,"
                         " body TEXT, grp BLOB)");
  }

  boost::shared_ptr<Connection> connection_;
  boost::uuids::random_generator uuids_;
};

// Compares the whole message, not a part of it. Failures are recorded without stopping the test,
// so a list of calls is checked to its end; an exception of another type is not caught and fails
// the test.
template <typename Call>
void expect_runtime_error(Call&& call, const char* message) {
  try {
    call();
    ADD_FAILURE() << "nothing thrown, expected " << message;
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST_F(StatementTest, RecordsRoundTripInInsertAndUpdateOrder) {
  Lock lock(*connection_);
  const auto key = uuids_();
  const auto group = uuids_();
  // The explicit length of 9 keeps the zero byte and what follows it; built from the literal
  // alone, the string would stop after "with". The key stays empty because the insert binds it
  // separately.
  Notice notice{boost::none, "Title", 3, 1700000000123LL, std::string("with\0zero", 9), group};

  auto insert = connection_->statement(lock, "INSERT INTO notice VALUES(?, ?, ?, ?, ?, ?)");
  insert->bind(lock, 0, key);
  // The template numbers choose the fields and the last argument is the first parameter to fill:
  // fields 1 to 5 go to parameters 1 to 5, after the key at 0.
  insert->bind<1, 2, 3, 4, 5>(lock, notice, 1);
  EXPECT_EQ(insert->execute(lock), 1);

  notice.key = key;
  notice.title = "Changed";
  notice.group = boost::none;
  auto update = connection_->statement(
      lock, "UPDATE notice SET title = ?, priority = ?, received = ?, body = ?, grp = ? WHERE key = ?");
  // The same record in another order: fields 1 to 5 fill parameters 0 to 4, and field 0, the key,
  // goes last into parameter 5 of the WHERE clause.
  update->bind<1, 2, 3, 4, 5, 0>(lock, notice, 0);
  EXPECT_EQ(update->execute(lock), 1);

  // Only three parameters remain, so key, body and group are numbered 0, 1 and 2. The received
  // value of 7 places this row second in the descending queries below.
  auto insertNulls = connection_->statement(lock, "INSERT INTO notice VALUES(?, NULL, NULL, 7, ?, ?)");
  const auto otherKey = uuids_();
  insertNulls->bind(lock, 0, otherKey);
  insertNulls->bind(lock, 1, std::string(100, 'b') + "-copied");  // a temporary: the && form copies it
  const boost::optional<boost::uuids::uuid> someGroup(group);    // bound without copying: outlives the step
  insertNulls->bind(lock, 2, someGroup);
  EXPECT_EQ(insertNulls->execute(lock), 1);

  // Columns are matched to fields by position. The literal NULL stands in the body's place, so
  // body is empty in both rows whatever the table holds.
  auto select = connection_->statement(lock, "SELECT key, title, priority, received, NULL, grp FROM notice"
                                             " ORDER BY received DESC");
  std::vector<NoticeRow> rows;
  // This form of get reads the remaining rows to the end and passes one record for each to the
  // output iterator.
  select->reader(lock)->get<NoticeRow>(lock, std::back_inserter(rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].key, key);
  EXPECT_EQ(rows[0].title, "Changed");
  EXPECT_EQ(rows[0].priority, 3);
  EXPECT_EQ(rows[0].received, 1700000000123LL);
  EXPECT_EQ(rows[0].group, boost::none);
  EXPECT_EQ(rows[1].key, otherKey);
  EXPECT_EQ(rows[1].title, "");  // NULL text reads as an empty string
  EXPECT_EQ(rows[1].priority, boost::none);
  EXPECT_EQ(rows[1].body, boost::none);
  EXPECT_EQ(rows[1].group, group);

  auto bodies = connection_->statement(lock, "SELECT body FROM notice ORDER BY received DESC");
  auto reader = bodies->reader(lock);
  std::string body;
  reader->get(lock, 0, body);
  EXPECT_EQ(body, std::string("with\0zero", 9));  // the byte length, not the first zero, ends the text
  reader->next(lock);
  boost::optional<boost::uuids::uuid> wrongSize;
  // The stored body is 100 + 7 = 107 bytes long, not 16, so it cannot be read as a UUID. The
  // refusal leaves the reader on its row, and the same column is then read as text.
  expect_runtime_error([&] { reader->get(lock, 0, wrongSize); }, "sqlite: invalid object size");
  boost::optional<std::string> copied;
  reader->get(lock, 0, copied);
  EXPECT_EQ(copied, std::string(100, 'b') + "-copied");

  // A UUID is a stored blob of 16 bytes: a 16-character text, or a number, is no UUID.
  auto values = connection_->statement(lock, "SELECT 'abcdefghijklmnop', 1234567890123456, zeroblob(16)");
  auto valueReader = values->reader(lock);
  boost::optional<boost::uuids::uuid> uuid;
  expect_runtime_error([&] { valueReader->get(lock, 0, uuid); }, "sqlite: invalid object size");
  expect_runtime_error([&] { valueReader->get(lock, 1, uuid); }, "sqlite: invalid object size");
  // Sixteen zero bytes are a valid UUID, so the optional holds a nil value and is not empty.
  valueReader->get(lock, 2, uuid);
  EXPECT_EQ(uuid, boost::uuids::uuid{});
}

TEST_F(StatementTest, ExecuteAndReaderStates) {
  Lock lock(*connection_);
  auto insert = connection_->statement(lock, "INSERT INTO notice(key, received) VALUES(?, ?)");
  insert->bind(lock, 0, "k1");
  insert->bind(lock, 1, 10);
  EXPECT_EQ(insert->execute(lock), 1);
  // SQLite refuses new bindings on a statement that was stepped and not yet reset, so this comes
  // before the next key is bound.
  insert->reset(lock);
  insert->bind(lock, 0, "k2");
  EXPECT_EQ(insert->execute(lock), 1);  // bindings stay across reset: received is 10 again

  auto missingUpdate = connection_->statement(lock, "UPDATE notice SET title = 'x' WHERE key = 'none'");
  EXPECT_EQ(missingUpdate->execute(lock), 0);

  auto findsRows = connection_->statement(lock, "SELECT key FROM notice WHERE received = ?");
  findsRows->bind(lock, 0, 10LL);
  // The query finds rows, and execute refuses instead of silently dropping them. Execute on a
  // query without rows is accepted, as shown further down.
  expect_runtime_error([&] { findsRows->execute(lock); }, "statement: use data reader interface");

  auto update = connection_->statement(lock, "UPDATE notice SET title = 't' WHERE received = 10");
  EXPECT_EQ(update->execute(lock), 2);
  auto findsNothing = connection_->statement(lock, "SELECT key FROM notice WHERE received = 99");
  EXPECT_EQ(findsNothing->execute(lock), 2);  // the connection's changes() as the update left it

  auto empty = findsNothing->reader(lock);
  EXPECT_TRUE(empty->eof());
  std::vector<boost::fusion::vector<std::string>> none;
  empty->get<boost::fusion::vector<std::string>>(lock, std::back_inserter(none));
  EXPECT_TRUE(none.empty());

  // The refused execute had already stepped onto the first row. Resetting takes the statement back
  // to the start, so the reader begins at k1, and the bound 10 stays in place.
  findsRows->reset(lock);
  auto reader = findsRows->reader(lock);
  // The count is the number of columns, which is 1, and not the two rows that match.
  EXPECT_EQ(reader->count(), 1);
  std::vector<std::string> keys;
  for (; !reader->eof(); reader->next(lock)) {
    std::string key;
    reader->get(lock, 0, key);
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"k1", "k2"}));
  EXPECT_EQ(findsRows->text(), "SELECT key FROM notice WHERE received = ?");
  EXPECT_EQ(findsRows->expanded_text(lock), "SELECT key FROM notice WHERE received = 10");
}

TEST_F(StatementTest, RecordRangeChecksComeBeforeAnyBinding) {
  Lock lock(*connection_);
  Notice notice{uuids_(), "t", 1, 2, "b", boost::none};
  auto insert = connection_->statement(lock, "INSERT INTO notice VALUES(?, ?, ?, ?, ?, ?)");
  ASSERT_EQ(insert->count(), 6);
  expect_runtime_error([&] { insert->bind<0, 1>(lock, notice, -1); }, "sqlite: invalid bind index");
  // Five fields starting at parameter 2 would need 2 + 5 = 7 parameters, and the statement has 6.
  expect_runtime_error([&] { insert->bind<1, 2, 3, 4, 5>(lock, notice, 2); }, "sqlite: too many fields expected");
  // All six values are still NULL, so neither refused call bound the part of the record that would
  // have fitted.
  EXPECT_EQ(insert->expanded_text(lock), "INSERT INTO notice VALUES(NULL, NULL, NULL, NULL, NULL, NULL)");

  auto twoColumns = connection_->statement(lock, "SELECT 'a', 1");
  auto reader = twoColumns->reader(lock);
  boost::fusion::vector<std::string, int, int> wider("kept", 5, 6);
  // Three fields are asked from two columns. The size is compared before anything is copied, so
  // the first field, which could have been filled, still says "kept".
  expect_runtime_error([&] { reader->get(lock, wider); }, "sqlite: too many fields expected");
  EXPECT_EQ(boost::fusion::at_c<0>(wider), "kept");
  boost::fusion::vector<std::string, int> fits;
  reader->get(lock, fits);
  EXPECT_EQ(boost::fusion::at_c<0>(fits), "a");
  EXPECT_EQ(boost::fusion::at_c<1>(fits), 1);
}

TEST_F(StatementTest, RefusesAnotherConnectionsLockAndADeadOwner) {
  auto other = Connection::open(path("other.db"), open_readwrite | open_create);
  // Declared outside the locked scopes because the statement has to outlive both its lock and,
  // later, its connection.
  boost::shared_ptr<Statement> insert;
  {
    Lock lock(*connection_);
    insert = connection_->statement(lock, "INSERT INTO notice(key) VALUES(?)");
  }
  {
    Lock wrong(*other);
    const Notice notice;
    // Text, strings, numbers and records go through separate bind overloads, so each form is tried
    // with the wrong lock.
    const std::vector<std::function<void()>> calls = {
        [&] { insert->bind(wrong, 0, "k"); },          [&] { insert->bind(wrong, 0, std::string("k")); },
        [&] { insert->bind(wrong, 0, 5); },            [&] { insert->bind(wrong, 0); },
        [&] { insert->bind<0>(wrong, notice, 0); },    [&] { insert->execute(wrong); },
        [&] { insert->reader(wrong); },                [&] { insert->reset(wrong); },
        [&] { insert->expanded_text(wrong); },         [&] { insert->checkLock(wrong); },
    };
    for (const auto& call : calls) expect_runtime_error(call, "sqlite statement: wrong lock");
  }
  {
    Lock lock(*connection_);
    auto count = connection_->statement(lock, "SELECT count(*) FROM notice");
    int rows = -1;
    // A record of references writes straight into the caller's variable. It starts at -1, so the 0
    // read below comes from the table and shows that no refused call inserted a row.
    boost::fusion::vector<int&> record(rows);
    count->reader(lock)->get(lock, record);
    EXPECT_EQ(rows, 0);
  }

  connection_.reset();  // statements do not keep their connection alive
  Lock lock(*other);
  // The lock belongs to a live but different connection. The dead owner is reported here rather
  // than the wrong lock, because no connection is left to compare the lock with.
  expect_runtime_error([&] { insert->execute(lock); }, "sqlite statement: owner is dead");
  expect_runtime_error([&] { insert->owner(); }, "sqlite statement: owner is dead");
  insert.reset();  // and release nothing of a connection that is gone
}

TEST_F(StatementTest, SchemaProbes) {
  Lock lock(*connection_);
  connection_->execute(lock, "CREATE INDEX notice_received ON notice(received)");
  EXPECT_TRUE(connection_->has_table(lock, "notice"));
  EXPECT_TRUE(connection_->has_table(lock, "NOTICE"));  // SQLite resolves table names without case
  EXPECT_FALSE(connection_->has_table(lock, "notices"));
  EXPECT_TRUE(connection_->has_column(lock, "notice", "received"));
  EXPECT_FALSE(connection_->has_column(lock, "notice", "Received"));  // column names compare exactly
  // An unknown table is answered with false and not with an error, so callers can probe a column
  // without checking the table first.
  EXPECT_FALSE(connection_->has_column(lock, "missing", "received"));
  EXPECT_TRUE(connection_->has_index(lock, "notice", "notice_received"));
  EXPECT_FALSE(connection_->has_index(lock, "notice", "notice_title"));
}

TEST_F(StatementTest, TextWithoutSqlDoesNothing) {
  Lock lock(*connection_);
  // SQLite prepares such text without error but returns no statement handle. The wrapper has to
  // stand in for that: no text, no parameters, a reader already at its end.
  for (const char* sql : {"", "   ", "-- only a comment"}) {
    SCOPED_TRACE(sql);
    auto statement = connection_->statement(lock, sql);
    EXPECT_EQ(statement->text(), "");
    EXPECT_EQ(statement->count(), 0);
    EXPECT_EQ(statement->execute(lock), 0);
    auto reader = statement->reader(lock);
    EXPECT_TRUE(reader->eof());
    EXPECT_EQ(reader->count(), 0);
    try {
      // With no handle to bind to, this ends in SQLite's misuse code instead of being ignored.
      statement->bind(lock, 0, 1);
      ADD_FAILURE() << "bound a value to nothing";
    } catch (const std::exception& e) {
      EXPECT_EQ(sqlite_code(e), SQLITE_MISUSE);
    }
  }
}

TEST_F(StatementTest, CheckedCallsCarryTheirDetails) {
  Lock lock(*connection_);
  try {
    connection_->statement(lock, "SELEC 1");
    FAIL() << "prepared bad SQL";
  } catch (const std::exception& e) {
    EXPECT_EQ(sqlite_code(e), SQLITE_ERROR);
    EXPECT_EQ(*boost::get_error_info<errinfo_sql_statement_>(e), "SELEC 1");
    EXPECT_NE(boost::get_error_info<errinfo_sql_message_>(e)->find("syntax error"), std::string::npos);
  }

  auto insert = connection_->statement(lock, "INSERT INTO notice(key, title) VALUES(:key, :title)");
  insert->bind(lock, 0, "k");
  try {
    // Named parameters are still numbered from 0: :key is 0 and :title is 1, so 2 is the first
    // index out of range.
    insert->bind(lock, 2, "beyond");
    FAIL() << "bound past the last parameter";
  } catch (const std::exception& e) {
    EXPECT_EQ(sqlite_code(e), SQLITE_RANGE);
    // The error carries the expanded text, which shows the state at the failure: the key already
    // bound, the title still NULL.
    EXPECT_EQ(*boost::get_error_info<errinfo_sql_statement_>(e), "INSERT INTO notice(key, title) VALUES('k', NULL)");
  }

  // The checked calls underneath: names, columns and the step's own failures.
  auto& api = SQLiteAPI::instance();
  // These raw handles have no owner object, so the test finalizes each statement and closes the
  // database itself, in that order.
  sqlite3_stmt* raw = nullptr;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  api.execute(db, "CREATE TABLE u(v UNIQUE)");
  api.prepare(db, "INSERT INTO u VALUES(:v)", &raw);
  // At this level parameters count from 1, as in SQLite itself, unlike the statement class above,
  // which counts from 0.
  EXPECT_EQ(api.parameter_index(raw, ":v"), 1);
  EXPECT_STREQ(api.parameter_name(raw, 1), ":v");
  try {
    // SQLite answers 0 for a name it does not know. Parameter numbers begin at 1, so binding to it
    // ends in the range error.
    api.bind(raw, std::string(":unknown"), 1);
    ADD_FAILURE() << "bound an unknown name";
  } catch (const std::exception& e) {
    EXPECT_EQ(sqlite_code(e), SQLITE_RANGE);
  }
  api.bind(raw, ":v", 1);
  // Step tells whether a row is ready, so a finished insert gives false.
  EXPECT_FALSE(api.step(raw));
  // The reset keeps the bound 1, so the next step tries to insert the same value again.
  api.reset(raw);
  try {
    api.step(raw);  // the same value again breaks the constraint
    ADD_FAILURE() << "stepped into a duplicate";
  } catch (const std::exception& e) {
    EXPECT_EQ(sqlite_code(e), SQLITE_CONSTRAINT);
    EXPECT_EQ(*boost::get_error_info<errinfo_sql_statement_>(e), "INSERT INTO u VALUES(1)");
  }
  // SQLite's finalize returns the error of the last failed step once more. The call here must not
  // turn that into a second exception, and it has to come before the handle is reused by prepare.
  api.finalize(raw);
  api.prepare(db, "SELECT 1 AS Size, 2 AS SIZE, NULL AS gone", &raw);
  ASSERT_TRUE(api.step(raw));
  EXPECT_EQ(api.column_index(raw, "size"), 0);  // case ignored, the first of two
  EXPECT_EQ(api.column_index(raw, "missing"), -1);
  int value = 0;
  // Lookup by name ignores case and takes the first match, so asking for SIZE reads column 0 with
  // the value 1, although the second column is spelled exactly so.
  api.get(raw, std::string("SIZE"), &value);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(api.is_null(raw, "gone"));
  // Columns count from 0 even at this level, so index 1 is the second column, holding 2.
  EXPECT_FALSE(api.is_null(raw, 1));
  api.finalize(raw);
  api.close(db);
}

}  // namespace
}  // namespace velmora::sqlite::testing
