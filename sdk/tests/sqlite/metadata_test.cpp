// The "meta" table view: creation, typed reads and writes, erasing, joining the caller's
// transaction, and a dead connection.
#include <gtest/gtest.h>

#include "sqlite_test_support.h"
#include "velmora/sqlite/DataReader.h"
#include "velmora/sqlite/Metadata.h"
#include "velmora/sqlite/Statement.h"
#include "velmora/sqlite/Transaction.h"

namespace velmora::sqlite::testing {
namespace {

// Gives each test a fresh database whose only owner is the fixture. The helpers take their own
// lock and release it on return, so a test can mix them with its own locked blocks, and resetting
// the connection pointer is enough to make the views outlive their connection.
class MetadataTest : public ScratchFolder {
 protected:
  void SetUp() override {
    // The base class creates the folder that path() builds on, so it has to run first.
    ScratchFolder::SetUp();
    file_ = path("meta.db");
    connection_ = Connection::open(file_, open_readwrite | open_create);
  }

  // The lock is needed only while the view is made. The view outlives it and locks for itself in
  // the calls that are given no lock.
  boost::shared_ptr<Metadata> view() {
    Lock lock(*connection_);
    return connection_->metadata(lock);
  }

  // Counts the stored rows with SQL, independently of the view under test. The reader already
  // stands on the single result row, so no next is needed, and the starting value of -1 cannot be
  // mistaken for an empty table.
  int rows() {
    Lock lock(*connection_);
    auto query = connection_->statement(lock, "SELECT count(*) FROM meta");
    int count = -1;
    query->reader(lock)->get(lock, 0, count);
    return count;
  }

  std::string file_;
  boost::shared_ptr<Connection> connection_;
};

TEST_F(MetadataTest, CreatesTheTableOnceWithItsExactSchema) {
  VELMORA_REQUIRE_CLI();
  auto meta = view();
  EXPECT_TRUE(meta->persistent());
  auto again = view();  // finds the table and leaves it alone
  EXPECT_EQ(rows(), 0);
  try {
    // Asking the connection for a view looks for the table first, while make creates it without
    // looking, so a second creation ends in SQLite's general error.
    again->make();
    FAIL() << "created the table twice";
  } catch (const std::exception& e) {
    EXPECT_EQ(sqlite_code(e), 1);
  }
  // Both views are still alive here but do not hold the connection, so this closes the database
  // before the tool reads it.
  connection_.reset();
  EXPECT_EQ(run_cli(file_, "SELECT sql FROM sqlite_master WHERE name = 'meta'"),
            "CREATE TABLE meta (name TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID\n");
}

TEST_F(MetadataTest, TypedValuesReadAndWrite) {
  auto meta = view();
  // A missing name gives the caller's default in the requested type, and reading it does not
  // create a row, as the has check shows.
  EXPECT_EQ(meta->get<int>("schema", -1), -1);
  EXPECT_EQ(meta->get<std::string>("schema", "none"), "none");
  EXPECT_FALSE(meta->has("schema"));

  meta->set<int>("schema", 3);
  EXPECT_TRUE(meta->has("schema"));
  EXPECT_EQ(meta->get<int>("schema", -1), 3);
  EXPECT_EQ(meta->get<std::string>("schema", ""), "3");  // stored through the TEXT affinity
  meta->set<int>("schema", 4);
  meta->set("title", std::string("Zelto — ünïcode"));
  meta->set("title", std::string("second"));
  EXPECT_EQ(meta->get<int>("schema", -1), 4);
  EXPECT_EQ(meta->get<std::string>("title", ""), "second");
  EXPECT_EQ(rows(), 2);  // updated in place, never a second row

  EXPECT_EQ(meta->get<std::string>("Title", "default"), "default");  // names are exact
  {
    Lock lock(*connection_);
    EXPECT_EQ(meta->erase(lock, "missing"), 0);
    EXPECT_EQ(meta->erase(lock, "title"), 1);
    connection_->execute(lock, "INSERT INTO meta VALUES('written elsewhere', NULL)");
    EXPECT_EQ(meta->get<int>(lock, "written elsewhere", 7), 7);  // SQL NULL reads as the default
    EXPECT_EQ(meta->get<std::string>(lock, "written elsewhere", "d"), "d");
    EXPECT_TRUE(meta->has(lock, "written elsewhere"));
    // Setting a null pointer or boost::none removes the row. This differs from a stored SQL NULL,
    // whose row still exists and reads as the default.
    meta->set(lock, "written elsewhere", nullptr);
    meta->set("schema", boost::none);
  }
  EXPECT_FALSE(meta->has("title"));
  EXPECT_FALSE(meta->has("written elsewhere"));
  EXPECT_FALSE(meta->has("schema"));
  EXPECT_EQ(rows(), 0);
}

TEST_F(MetadataTest, SharesTheFileWithTheCommandLineTool) {
  VELMORA_REQUIRE_CLI();
  auto meta = view();
  meta->set<int>("version", 12);
  meta->set<std::string>("greeting", "hello 'there'");
  EXPECT_EQ(run_cli(file_, "SELECT name, value, typeof(value) FROM meta ORDER BY name"),
            "greeting|hello 'there'|text\nversion|12|text\n");
  ASSERT_TRUE(run_cli(file_, "UPDATE meta SET value = '13' WHERE name = 'version';"
                             "INSERT INTO meta VALUES('tool', 'was here')"));
  // The view keeps no copy of values: it was opened before the tool's update and still reads 13,
  // not the 12 it wrote itself.
  EXPECT_EQ(meta->get<int>("version", 0), 13);
  EXPECT_EQ(meta->get<std::string>("tool", ""), "was here");
}

// The value goes from 1 to 2 inside the transaction and back to 1 after the rollback. A write that
// committed on its own would leave 2 behind.
TEST_F(MetadataTest, WritesJoinTheCallersTransaction) {
  auto meta = view();
  meta->set<int>("schema", 1);
  {
    Lock lock(*connection_);
    auto transaction = connection_->transaction(lock);
    meta->set<int>("schema", 2);  // takes its own lock while this thread holds one
    EXPECT_EQ(meta->get<int>(lock, "schema", 0), 2);
    transaction->rollback(lock);
  }
  EXPECT_EQ(meta->get<int>("schema", 0), 1);
}

TEST_F(MetadataTest, RefusesWrongLocksAndADeadConnection) {
  auto meta = view();
  auto other = Connection::open(path("other.db"), open_readwrite | open_create);
  {
    Lock wrong(*other);
    try {
      meta->set<int>(wrong, "schema", 1);
      FAIL() << "wrote under another connection's lock";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "connection: invalid lock");
    }
  }
  EXPECT_FALSE(meta->has("schema"));

  connection_.reset();
  try {
    // Without a lock argument the view must first reach its connection in order to lock it, so the
    // dead owner is what gets reported.
    meta->get<int>("schema", 0);
    FAIL() << "read without a connection";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "sqlite metadata: owner is dead");
  }
  Lock lock(*other);
  try {
    // Here a lock is supplied, and it is judged before the dead owner: the answer is the invalid
    // lock text, even though the connection is gone.
    meta->persistent(lock);
    FAIL() << "asked a connection that is gone";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "connection: invalid lock");
  }
}

}  // namespace
}  // namespace velmora::sqlite::testing
