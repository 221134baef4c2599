// Top-level transactions and the savepoints nested in them.
#include "velmora/sqlite/Transaction.h"

#include <boost/format.hpp>

#include <cstdint>
#include <stdexcept>

#include "velmora/core/errors.h"

namespace velmora::sqlite {

namespace {

std::string hex_id(const void* address) {
  static const char digits[] = "0123456789ABCDEF";
  auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
  std::string id(16, '0');
  for (int position = 15; position >= 0; --position, value >>= 4) id[position] = digits[value & 0xF];
  return id;
}

}  // namespace

Transaction::Transaction(const boost::shared_ptr<Connection>& connection) : owner_(connection) {}

Transaction::~Transaction() = default;

boost::shared_ptr<Connection> Transaction::owner() const {
  auto connection = owner_.lock();
  if (!connection) VELMORA_THROW(std::runtime_error("transaction: owner is dead"));
  return connection;
}

bool Transaction::active() const { return active_; }

void Transaction::activate() {
  if (active_) VELMORA_THROW(std::runtime_error("transaction: already active"));
  active_ = true;
}

void Transaction::commit(lock_type& lock) {
  if (!active_) return;
  do_commit(lock);
  active_ = false;
}

void Transaction::commit() {
  auto connection = owner();
  lock_type lock(*connection);
  commit(lock);
}

void Transaction::rollback(lock_type& lock) {
  if (!active_) return;
  do_rollback(lock);
  active_ = false;
}

void Transaction::rollback() noexcept {
  if (!active_) return;
  if (auto connection = owner_.lock()) {
    lock_type lock(*connection);
    rollback(lock);
  }
  active_ = false;
}

void Transaction::rollback_on_destruction() noexcept {
  if (!active_) return;
  // With the connection gone the database is closed, and SQLite dropped the open transaction.
  if (auto connection = owner_.lock()) {
    lock_type lock(*connection);
    do_rollback(lock);
  }
  active_ = false;
}

TopmostTransaction::TopmostTransaction(lock_type& lock, const boost::shared_ptr<Connection>& connection)
    : Transaction(connection) {
  connection->execute(lock, start_sql());
  activate();
}

TopmostTransaction::~TopmostTransaction() { rollback_on_destruction(); }

std::string TopmostTransaction::start_sql() const { return "BEGIN TRANSACTION"; }
std::string TopmostTransaction::commit_sql() const { return "COMMIT TRANSACTION"; }
std::string TopmostTransaction::rollback_sql() const { return "ROLLBACK TRANSACTION"; }

void TopmostTransaction::do_commit(lock_type& lock) { owner()->execute(lock, commit_sql()); }

void TopmostTransaction::do_rollback(lock_type& lock) { do_rollback_impl(lock); }

void TopmostTransaction::do_rollback_impl(lock_type& lock) noexcept {
  try {
    owner()->execute(lock, rollback_sql());
  } catch (...) {
    // A rollback never reports a failure: SQLite has already ended a transaction it could not keep.
  }
}

InnerTransaction::InnerTransaction(lock_type& lock, const boost::shared_ptr<Connection>& connection,
                                   const boost::shared_ptr<Transaction>& parent)
    : Transaction(connection), parent_(parent), id_(hex_id(this)) {
  connection->execute(lock, start_sql());
  activate();
}

// The body runs before parent_ is released, so the savepoint is rolled back before its parent
// (when this held the parent's last reference) rolls back the whole transaction.
InnerTransaction::~InnerTransaction() { rollback_on_destruction(); }

std::string InnerTransaction::start_sql() const { return (boost::format("SAVEPOINT sp%1%") % id_).str(); }
std::string InnerTransaction::commit_sql() const { return (boost::format("RELEASE SAVEPOINT sp%1%") % id_).str(); }
std::string InnerTransaction::rollback_sql() const {
  return (boost::format("ROLLBACK TRANSACTION TO SAVEPOINT sp%1%") % id_).str();
}

void InnerTransaction::do_commit(lock_type& lock) { owner()->execute(lock, commit_sql()); }

void InnerTransaction::do_rollback(lock_type& lock) { do_rollback_impl(lock); }

void InnerTransaction::do_rollback_impl(lock_type& lock) noexcept {
  try {
    auto connection = owner();
    connection->execute(lock, rollback_sql());
    // ROLLBACK TO keeps the savepoint open; releasing it ends it as a rolled-back transaction
    // should, and never leaves the connection inside a transaction nobody will end.
    connection->execute(lock, commit_sql());
  } catch (...) {
    // A rollback never reports a failure.
  }
}

}  // namespace velmora::sqlite
