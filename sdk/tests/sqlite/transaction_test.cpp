// Top-level transactions and savepoints: sequences of begin, write, commit, rollback and
// release, judged by what a second connection sees; savepoint names; failures and dead owners.
#include <gtest/gtest.h>

#include <boost/pointer_cast.hpp>

#include <cstdio>
#include <regex>
#include <vector>

#include "sqlite_test_support.h"
#include "velmora/sqlite/DataReader.h"
#include "velmora/sqlite/Statement.h"
#include "velmora/sqlite/Transaction.h"

namespace velmora::sqlite::testing {
namespace {

// What another connection sees of table t: its values in order, joined by ",".
std::string seen(Connection& connection) {
  Lock lock(connection);
  // An aggregate without GROUP BY returns one row even for an empty table, holding NULL there, so
  // the reader has a row to get from and the callers compare with "". The inner ORDER BY fixes the
  // order, so the expected strings don't depend on the order of insertion.
  auto query = connection.statement(lock, "SELECT group_concat(v, ',') FROM (SELECT v FROM t ORDER BY v)");
  auto reader = query->reader(lock);
  std::string values;
  reader->get(lock, 0, values);
  return values;
}

// Goes through the connection and not through a Transaction object, so the row joins whatever
// transaction or savepoint is open, and is committed at once when none is. Bind positions count
// from 0 here.
void insert(Connection& connection, int value) {
  Lock lock(connection);
  auto statement = connection.statement(lock, "INSERT INTO t VALUES(?)");
  statement->bind(lock, 0, value);
  statement->execute(lock);
}

class TransactionTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    connection_ = Connection::open(path("tx.db"), open_readwrite | open_create);
    Lock lock(*connection_);
    connection_->execute(lock, "CREATE TABLE t(v INTEGER)");
    // Opened after the table is committed and without open_create, since the file exists by now.
    // Being a connection of its own, it sees committed rows only.
    observer_ = Connection::open(path("tx.db"), open_readwrite);
  }

  // What comes back depends on the connection's state: a top-level transaction when none is open,
  // a savepoint inside the open one otherwise. The lock ends with the call, while the transaction
  // stays open.
  boost::shared_ptr<Transaction> begin() {
    Lock lock(*connection_);
    return connection_->transaction(lock);
  }

  // The fixture holds the only lasting reference; LocksAndOwners resets it and requires the
  // connection to be gone.
  boost::shared_ptr<Connection> connection_;
  boost::shared_ptr<Connection> observer_;
};

enum class Op { Begin, Insert, Commit, Rollback, Drop, Seen, CommitBehindTheLayer };
struct Step {
  Op op;
  int argument = 0;  // the transaction's slot, or the value inserted
  const char* seen = "";
};
struct Sequence {
  const char* name;
  std::vector<Step> steps;
  const char* finally;  // seen once every transaction is gone and 99 was written outside any
};

Step begin(int slot) { return {Op::Begin, slot}; }
Step put(int value) { return {Op::Insert, value}; }
Step commit(int slot) { return {Op::Commit, slot}; }
Step rollback(int slot) { return {Op::Rollback, slot}; }
Step drop(int slot) { return {Op::Drop, slot}; }
Step seen_now(const char* values) { return {Op::Seen, 0, values}; }
Step commit_by_hand() { return {Op::CommitBehindTheLayer}; }

// Slots run from 0 to 2. In the nested savepoints row, rollback(1) undoes 2 and also 3, written in
// the deeper savepoint of slot 2; 4 then belongs to the top transaction, so commit(0) leaves 1 and
// 4. In the row on the parent's life, drop(0) gives up just the slot's reference: commit(1) still
// publishes nothing, and drop(1) lets the top transaction go and roll back.
const Sequence sequences[] = {
    {"commit keeps the writes", {begin(0), put(1), seen_now(""), commit(0), seen_now("1")}, "1,99"},
    {"dropping an active transaction rolls it back", {begin(0), put(1), drop(0)}, "99"},
    {"rollback in the middle of nested savepoints",
     {begin(0), put(1), begin(1), put(2), begin(2), put(3), rollback(1), put(4), commit(0)},
     "1,4,99"},
    {"a savepoint destroyed while active", {begin(0), put(1), begin(1), put(2), drop(1), put(3), commit(0)}, "1,3,99"},
    {"a released savepoint goes with its rolled-back parent",
     {begin(0), begin(1), put(2), commit(1), seen_now(""), rollback(0)},
     "99"},
    {"a savepoint of a savepoint still belongs to the top",
     {begin(0), begin(1), begin(2), put(1), commit(2), rollback(1), put(5), commit(0)},
     "5,99"},
    {"the savepoint keeps its parent alive",
     {begin(0), begin(1), put(1), drop(0), commit(1), seen_now(""), drop(1)},
     "99"},
    {"commit, then a new transaction rolled back",
     {begin(0), put(1), commit(0), begin(1), put(2), rollback(1), put(3), seen_now("1,3")},
     "1,3,99"},
    {"commit, then a new transaction committed",
     {begin(0), put(1), commit(0), begin(1), put(2), commit(1), seen_now("1,2")},
     "1,2,99"},
    {"rollback, then a new transaction dropped",
     {begin(0), put(1), rollback(0), begin(1), put(2), drop(1), put(3), seen_now("3")},
     "3,99"},
    {"a savepoint left outside any transaction by a hand-written COMMIT",
     {begin(0), put(1), commit_by_hand(), begin(1), put(2), rollback(1), put(3), seen_now("1,3")},
     "1,3,99"},
};

TEST_F(TransactionTest, SequencesAsASecondConnectionSeesThem) {
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    {
      // Needs the previous sequence to have left no transaction open; the delete then commits by
      // itself and each sequence starts from an empty table.
      Lock lock(*connection_);
      connection_->execute(lock, "DELETE FROM t");
    }
    {
      // The slots live in this inner block so that transactions still held, active or not, are
      // destroyed before 99 is written.
      std::vector<boost::shared_ptr<Transaction>> slots(3);
      for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& step = sequence.steps[i];
        switch (step.op) {
          // Inside the fixture this finds the member begin(), which hides the free begin(int) that
          // builds a step.
          case Op::Begin: slots[step.argument] = begin(); break;
          case Op::Insert: insert(*connection_, step.argument); break;
          case Op::Commit: slots[step.argument]->commit(); break;
          case Op::Rollback: slots[step.argument]->rollback(); break;
          case Op::Drop: slots[step.argument].reset(); break;
          case Op::Seen: EXPECT_EQ(seen(*observer_), step.seen); break;
          // Ends the SQL transaction while its Transaction object still counts as active. SQLite
          // lets a savepoint opened after that start a transaction of its own, which ROLLBACK TO
          // alone would leave open; the observer seeing 3 shows that it was ended.
          case Op::CommitBehindTheLayer: {
            Lock lock(*connection_);
            connection_->execute(lock, "COMMIT");
            break;
          }
        }
      }
    }
    // If a sequence left a transaction open, 99 would stay inside it and the observer would miss
    // it.
    insert(*connection_, 99);
    EXPECT_EQ(seen(*observer_), sequence.finally);
  }
}

std::string hex_address(const void* address) {
  // Sixteen digits and the terminating null. Zero padding keeps the width fixed: 0x7F00A0 becomes
  // 00000000007F00A0.
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

TEST_F(TransactionTest, KindsAndSavepointNames) {
  auto top = begin();
  auto first = begin();
  auto second = begin();
  auto topmost = boost::dynamic_pointer_cast<TopmostTransaction>(top);
  ASSERT_TRUE(topmost);
  EXPECT_EQ(topmost->start_sql(), "BEGIN TRANSACTION");
  EXPECT_EQ(topmost->commit_sql(), "COMMIT TRANSACTION");
  EXPECT_EQ(topmost->rollback_sql(), "ROLLBACK TRANSACTION");

  auto inner1 = boost::dynamic_pointer_cast<InnerTransaction>(first);
  auto inner2 = boost::dynamic_pointer_cast<InnerTransaction>(second);
  ASSERT_TRUE(inner1);
  ASSERT_TRUE(inner2);
  // Taken from the InnerTransaction pointer, as a base class pointer to the same object may hold
  // another address. Two live objects never share one, so nested savepoint names differ.
  const std::string id = hex_address(inner1.get());
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{16}")));
  EXPECT_EQ(inner1->start_sql(), "SAVEPOINT sp" + id);
  EXPECT_EQ(inner1->commit_sql(), "RELEASE SAVEPOINT sp" + id);
  EXPECT_EQ(inner1->rollback_sql(), "ROLLBACK TRANSACTION TO SAVEPOINT sp" + id);
  EXPECT_NE(inner1->start_sql(), inner2->start_sql());
  EXPECT_TRUE(top->active() && first->active() && second->active());

  // The savepoint of second lies within first, so SQLite's RELEASE of first removes it too.
  first->commit();
  first->commit();  // once only: a second RELEASE would fail on a savepoint that is gone
  EXPECT_FALSE(first->active());
  top->commit();
  top->commit();
  EXPECT_FALSE(top->active());
}

TEST_F(TransactionTest, FailedCommitStaysActiveAndRollsBackOnDestruction) {
  // Two committed rows, so that the reader below still has one to fetch while it stands on the
  // first and keeps its shared lock.
  insert(*connection_, 1);
  insert(*connection_, 2);
  auto transaction = begin();
  insert(*connection_, 3);
  {
    // A reader in the middle of its rows keeps the file shared, so the commit cannot finish.
    Lock lock(*observer_);
    auto query = observer_->statement(lock, "SELECT v FROM t");
    auto reader = query->reader(lock);
    ASSERT_FALSE(reader->eof());
    try {
      transaction->commit();
      FAIL() << "committed under a reader";
    } catch (const std::exception& e) {
      EXPECT_EQ(sqlite_code(e), 5);  // busy
    }
    // SQLite keeps a transaction open when its COMMIT is busy, so the object must stay active for
    // its destructor to roll back 3.
    EXPECT_TRUE(transaction->active());
  }
  transaction.reset();
  EXPECT_EQ(seen(*observer_), "1,2");
  insert(*connection_, 4);  // the connection is out of the failed transaction
  EXPECT_EQ(seen(*observer_), "1,2,4");
}

TEST_F(TransactionTest, LocksAndOwners) {
  auto transaction = begin();
  {
    // The forms without a lock take their own, also while this thread holds one.
    Lock held(*connection_);
    auto inner = connection_->transaction(held);
    inner->commit();
    EXPECT_FALSE(inner->active());
  }
  {
    Lock wrong(*observer_);
    try {
      transaction->commit(wrong);
      FAIL() << "committed under another connection's lock";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "connection: invalid lock");
    }
    EXPECT_TRUE(transaction->active());
  }
  // Declared outside the block so that they outlive both the lock and the connection.
  boost::shared_ptr<Transaction> abandoned, rolledBack, committed;
  {
    Lock lock(*connection_);
    transaction->rollback(lock);
    EXPECT_FALSE(transaction->active());
    abandoned = connection_->transaction(lock);  // the held one is over: a new BEGIN
    EXPECT_TRUE(boost::dynamic_pointer_cast<TopmostTransaction>(abandoned));
    rolledBack = connection_->transaction(lock);
    committed = connection_->transaction(lock);
    // Written in the innermost savepoint and never committed; closing the connection discards it,
    // hence the empty result at the end.
    connection_->execute(lock, "INSERT INTO t VALUES(1)");
  }
  const boost::weak_ptr<Connection> weak(connection_);
  connection_.reset();  // transactions do not keep their connection alive
  ASSERT_TRUE(weak.expired());

  try {
    committed->commit();
    FAIL() << "committed without a connection";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "transaction: owner is dead");
  }
  rolledBack->rollback();  // nothing to reach, nothing thrown
  EXPECT_FALSE(rolledBack->active());
  abandoned.reset();  // nothing to roll back, nothing raised
  EXPECT_EQ(seen(*observer_), "");
}

}  // namespace
}  // namespace velmora::sqlite::testing
