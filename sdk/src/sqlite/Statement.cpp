// Prepared statements: preparing, binding single values, running and handing out readers.
#include "velmora/sqlite/Statement.h"

#include <sqlite3.h>

#include <climits>

#include "make_shared_helper.h"
#include "velmora/sqlite/DataReader.h"

namespace velmora::sqlite {

namespace {

// Picks the overload by size: 2147483647 bytes still fit the int form, one more takes the 64-bit
// form, which also needs the encoding named.
void bind_text(SQLiteAPI& api, sqlite3_stmt* stmt, int index, const char* data, std::size_t size, bool transient) {
  if (size <= static_cast<std::size_t>(INT_MAX))
    api.bind(stmt, index, data, static_cast<int>(size), transient);
  else
    api.bind(stmt, index, data, static_cast<unsigned long long>(size), static_cast<unsigned char>(SQLITE_UTF8),
             transient);
}

}  // namespace

Statement::Statement(const boost::shared_ptr<Connection>& connection)
    : api_(&SQLiteAPI::instance()), owner_(connection) {}

// The handle is finalized under the connection's lock, as other threads may be using that
// connection. The shared pointer is declared before the lock, so the mutex is released before the
// connection can go away.
Statement::~Statement() {
  if (!stmt_) return;
  if (auto connection = owner_.lock()) {
    lock_type lock(*connection);
    api_->finalize(stmt_);
  }
}

void Statement::prepare(sqlite3* db, const std::string& sql) { api_->prepare(db, sql, &stmt_); }

boost::shared_ptr<Connection> Statement::owner() const {
  auto connection = owner_.lock();
  if (!connection) VELMORA_THROW(std::runtime_error("sqlite statement: owner is dead"));
  return connection;
}

void Statement::checkLock(lock_type& lock) const { checkLock(lock, owner()); }

// Holding some lock is not enough: it must be the lock of this statement's own connection.
void Statement::checkLock(lock_type& lock, const boost::shared_ptr<Connection>& connection) {
  if (!lock.owns_lock(connection.get())) VELMORA_THROW(std::runtime_error("sqlite statement: wrong lock"));
}

std::string Statement::text() const {
  const char* sql = stmt_ ? api_->sql(stmt_) : nullptr;
  return sql ? sql : "";
}

std::string Statement::expanded_text(lock_type& lock) const {
  checkLock(lock);
  std::string text;
  if (stmt_) api_->expanded_sql(stmt_, text);
  return text;
}

int Statement::count() const { return stmt_ ? api_->parameter_count(stmt_) : 0; }

void Statement::reset(lock_type& lock) {
  checkLock(lock);
  if (stmt_) api_->reset(stmt_);
}

// Binds without a copy, so the caller's string must stay alive and unchanged until the parameter
// is bound again or the statement is finalized.
void Statement::bind(lock_type& lock, int index, const std::string& value) const {
  checkLock(lock);
  bind_text(*api_, stmt_, index, value.data(), value.size(), false);
}

// A temporary dies soon after the call, so here SQLite is told to copy the text.
void Statement::bind(lock_type& lock, int index, std::string&& value) const {
  checkLock(lock);
  bind_text(*api_, stmt_, index, value.data(), value.size(), true);
}

void Statement::bind(lock_type& lock, int index, const char* value) const {
  checkLock(lock);
  // The -1 makes SQLite measure the text up to its terminating zero; a null pointer binds NULL.
  api_->bind(stmt_, index, value, -1, false);
}

void Statement::bind(lock_type& lock, int index) const {
  checkLock(lock);
  api_->bind(stmt_, index);
}

void Statement::bind(lock_type& lock, int index, int value) const {
  checkLock(lock);
  api_->bind(stmt_, index, value);
}

void Statement::bind(lock_type& lock, int index, long long value) const {
  checkLock(lock);
  api_->bind(stmt_, index, value);
}

void Statement::bind(lock_type& lock, int index, const boost::uuids::uuid& value) const {
  checkLock(lock);
  // Stores the 16 raw bytes as a blob, not as text, and without a copy, so the uuid must outlive
  // its use by the statement.
  api_->bind(stmt_, index, static_cast<const void*>(value.data), static_cast<int>(value.size()), false);
}

void Statement::bind(lock_type& lock, int index, const boost::optional<boost::uuids::uuid>& value) const {
  if (value)
    bind(lock, index, *value);
  else
    bind(lock, index);
}

// Steps once and expects no row; a row means the SQL was a query, which belongs to reader(). The
// statement is not rewound here, so call reset before binding new values.
int Statement::execute(lock_type& lock) {
  checkLock(lock);
  auto connection = owner();
  if (!stmt_) return 0;
  if (api_->step(stmt_)) VELMORA_THROW(std::runtime_error("statement: use data reader interface"));
  return connection->changes(lock);
}

boost::shared_ptr<DataReader> Statement::reader(lock_type& lock) {
  checkLock(lock);
  auto connection = owner();
  auto reader = detail::make<DataReader>(api_, stmt_, boost::weak_ptr<Connection>(connection));
  // Advances the reader once before handing it out, so the caller must not skip ahead before
  // looking at the first row.
  reader->next(lock);
  return reader;
}

}  // namespace velmora::sqlite
