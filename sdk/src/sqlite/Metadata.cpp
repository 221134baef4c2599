// The name/value table "meta": typed reads and writes, one query per call.
#include "velmora/sqlite/Metadata.h"

#include <boost/fusion/include/vector.hpp>

#include <stdexcept>

#include "velmora/core/errors.h"
#include "velmora/sqlite/DataReader.h"
#include "velmora/sqlite/Statement.h"

namespace velmora::sqlite {

namespace {

// Since name is the primary key of the table, the count is 0 or 1; -1 stands for a query that gave
// no row, and callers comparing with 1 treat it as absent.
int count_rows(Connection::lock_type& lock, Connection& connection, const std::string& name) {
  auto query = connection.statement(lock, "SELECT count(*) FROM meta WHERE name = ?");
  query->bind(lock, 0, name);
  int count = -1;
  boost::fusion::vector<int&> record(count);
  auto reader = query->reader(lock);
  if (!reader->eof()) reader->get(lock, record);
  return count;
}

}  // namespace

Metadata::Metadata(const boost::shared_ptr<Connection>& connection) : owner_(connection) {}

Metadata::~Metadata() = default;

// The object holds its connection weakly, so it does not keep the database open. The shared
// pointer returned here keeps the connection alive while a caller works with it.
boost::shared_ptr<Connection> Metadata::owner() const {
  auto connection = owner_.lock();
  if (!connection) VELMORA_THROW(std::runtime_error("sqlite metadata: owner is dead"));
  return connection;
}

bool Metadata::persistent(lock_type& lock) const {
  auto connection = owner_.lock();
  if (!connection) {
    // No connection can be locked any more: the lock given is on another one.
    VELMORA_THROW(std::runtime_error("connection: invalid lock"));
  }
  // The query goes through Connection::handle, which throws when the lock belongs to another
  // connection or the database is closed.
  return connection->has_table(lock, "meta");
}

bool Metadata::persistent() const {
  auto connection = owner();
  // Declared after the shared pointer, so it is released first: that pointer may be the last
  // reference, and the connection's destructor takes the lock itself.
  lock_type lock(*connection);
  return persistent(lock);
}

// There is no IF NOT EXISTS, so SQLite refuses a second call; Connection::metadata asks
// persistent() first. The TEXT affinity of value stores a bound integer 42 as the text "42".
void Metadata::make(lock_type& lock) {
  owner()->execute(lock, "CREATE TABLE meta (name TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID");
}

void Metadata::make() {
  auto connection = owner();
  lock_type lock(*connection);
  make(lock);
}

bool Metadata::has(lock_type& lock, const std::string& name) const { return count_rows(lock, *owner(), name) == 1; }

bool Metadata::has(const std::string& name) const {
  auto connection = owner();
  lock_type lock(*connection);
  return has(lock, name);
}

// A name that is not there matches no row, which SQLite does not count as an error.
int Metadata::erase(lock_type& lock, const std::string& name) {
  auto query = owner()->statement(lock, "DELETE FROM meta WHERE name = ?");
  query->bind(lock, 0, name);
  return query->execute(lock);
}

template <typename T>
T Metadata::get(lock_type& lock, const std::string& name, const T& defaultValue) const {
  auto query = owner()->statement(lock, "SELECT value FROM meta WHERE name = ?");
  query->bind(lock, 0, name);
  auto reader = query->reader(lock);
  if (reader->eof()) return defaultValue;
  // The column allows NULL, so a row may exist without a usable value; an empty optional then
  // gives the default, just as a missing row does.
  boost::optional<T> value;
  reader->get(lock, 0, value);
  return value ? *value : defaultValue;
}

template <typename T>
T Metadata::get(const std::string& name, const T& defaultValue) const {
  auto connection = owner();
  lock_type lock(*connection);
  return get(lock, name, defaultValue);
}

template <typename T>
void Metadata::set(lock_type& lock, const std::string& name, const T& value) {
  auto connection = owner();
  boost::shared_ptr<Statement> query;
  // The count and the write are separate statements, so the caller's lock has to span both.
  // Parameters are numbered from 0 in textual order: value comes first in the UPDATE, name first
  // in the INSERT.
  if (count_rows(lock, *connection, name) == 1) {
    query = connection->statement(lock, "UPDATE meta SET value = ? WHERE name = ?");
    query->bind(lock, 0, value);
    query->bind(lock, 1, name);
  } else {
    query = connection->statement(lock, "INSERT INTO meta(name, value) VALUES(?, ?)");
    query->bind(lock, 0, name);
    query->bind(lock, 1, value);
  }
  query->execute(lock);
}

template <typename T>
void Metadata::set(const std::string& name, const T& value) {
  auto connection = owner();
  lock_type lock(*connection);
  set(lock, name, value);
}

// Setting to null deletes the row instead of storing NULL, so has() turns false and get() returns
// its default.
void Metadata::set(lock_type& lock, const std::string& name, std::nullptr_t) { erase(lock, name); }
void Metadata::set(lock_type& lock, const std::string& name, boost::none_t) { erase(lock, name); }

void Metadata::set(const std::string& name, std::nullptr_t) {
  auto connection = owner();
  lock_type lock(*connection);
  erase(lock, name);
}

void Metadata::set(const std::string& name, boost::none_t) {
  auto connection = owner();
  lock_type lock(*connection);
  erase(lock, name);
}

// The template bodies are in this source file, so other files can link only against the types
// instantiated here. A further type needs its own lines for get and set, with and without the
// lock.
template int Metadata::get<int>(lock_type&, const std::string&, const int&) const;
template std::string Metadata::get<std::string>(lock_type&, const std::string&, const std::string&) const;
template int Metadata::get<int>(const std::string&, const int&) const;
template std::string Metadata::get<std::string>(const std::string&, const std::string&) const;
template void Metadata::set<int>(lock_type&, const std::string&, const int&);
template void Metadata::set<std::string>(lock_type&, const std::string&, const std::string&);
template void Metadata::set<int>(const std::string&, const int&);
template void Metadata::set<std::string>(const std::string&, const std::string&);

}  // namespace velmora::sqlite
