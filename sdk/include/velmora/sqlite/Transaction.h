// Scoped transactions on a Connection. The first transaction asked of a connection runs
// "BEGIN TRANSACTION"; one asked while that one is alive and active becomes a savepoint
// ("sp" and 16 upper-case hexadecimal digits) inside it, so code that asks for a transaction can
// be called from code that already holds one. Once the top-level transaction has been committed
// or rolled back, the next one asked starts a new top-level transaction, so no savepoint is ever
// opened outside a BEGIN. A transaction destroyed while active is rolled back; a rolled-back
// savepoint is also released, so it never keeps the connection inside an open transaction.
// Rollbacks never report a failure.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

#include "velmora/sqlite/Connection.h"

namespace velmora::sqlite {

class Transaction {
 public:
  using lock_type = Connection::lock_type;

  virtual ~Transaction();

  // "transaction: owner is dead" when the connection no longer exists.
  boost::shared_ptr<Connection> owner() const;
  bool active() const;

  // Nothing when inactive; a failing COMMIT or RELEASE leaves the transaction active.
  void commit(lock_type& lock);
  void commit();
  // Nothing when inactive; afterwards the transaction is inactive whether or not the rollback
  // ran. Without a lock and with the connection gone, only that happens: closing the database
  // already dropped what the transaction had written.
  void rollback(lock_type& lock);
  void rollback() noexcept;

 protected:
  explicit Transaction(const boost::shared_ptr<Connection>& connection);
  // "transaction: already active" when already active.
  void activate();
  // For the destructors of the concrete classes: rolls back when still active and the
  // connection exists.
  void rollback_on_destruction() noexcept;

  virtual void do_commit(lock_type& lock) = 0;
  virtual void do_rollback(lock_type& lock) = 0;

 private:
  boost::weak_ptr<Connection> owner_;
  bool active_ = false;
};

class TopmostTransaction : public Transaction {
 public:
  ~TopmostTransaction() override;

  std::string start_sql() const;
  std::string commit_sql() const;
  std::string rollback_sql() const;

 protected:
  TopmostTransaction(lock_type& lock, const boost::shared_ptr<Connection>& connection);

  void do_commit(lock_type& lock) override;
  void do_rollback(lock_type& lock) override;

 private:
  void do_rollback_impl(lock_type& lock) noexcept;
};

class InnerTransaction : public Transaction {
 public:
  ~InnerTransaction() override;

  std::string start_sql() const;
  std::string commit_sql() const;
  std::string rollback_sql() const;

 protected:
  InnerTransaction(lock_type& lock, const boost::shared_ptr<Connection>& connection,
                   const boost::shared_ptr<Transaction>& parent);

  void do_commit(lock_type& lock) override;
  void do_rollback(lock_type& lock) override;

 private:
  void do_rollback_impl(lock_type& lock) noexcept;

  // Keeps the top-level transaction alive while the savepoint lives.
  boost::shared_ptr<Transaction> parent_;
  // This object's address as 16 upper-case hexadecimal digits, so two savepoints alive at the
  // same time never share a name.
  std::string id_;
};

}  // namespace velmora::sqlite
