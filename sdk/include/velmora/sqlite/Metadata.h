// A name/value view of the table "meta" that every database using it carries:
// "CREATE TABLE meta (name TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID". The storages keep their
// schema versions there as integers, the application database its settings as text. The view
// holds no cache and does not keep the connection alive. Forms without a lock take the
// connection's lock themselves; the mutex is recursive, so that is safe while the caller
// already holds one. A write joins the caller's transaction when there is one.
#pragma once

#include <boost/none.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstddef>
#include <string>

#include "velmora/sqlite/Connection.h"

namespace velmora::sqlite {

class Metadata {
 public:
  using lock_type = Connection::lock_type;

  virtual ~Metadata();

  // "sqlite metadata: owner is dead" when the connection no longer exists.
  boost::shared_ptr<Connection> owner() const;

  // Whether the table exists.
  bool persistent(lock_type& lock) const;
  bool persistent() const;
  // Creates the table; fails with SQLite's error when it exists.
  void make(lock_type& lock);
  void make();

  bool has(lock_type& lock, const std::string& name) const;
  bool has(const std::string& name) const;
  // The number of rows deleted (0 or 1).
  int erase(lock_type& lock, const std::string& name);

  // T is int or std::string. A missing name or an SQL NULL value gives the default.
  template <typename T>
  T get(lock_type& lock, const std::string& name, const T& defaultValue) const;
  template <typename T>
  T get(const std::string& name, const T& defaultValue) const;

  // Updates the name's row or inserts one; T is int or std::string.
  template <typename T>
  void set(lock_type& lock, const std::string& name, const T& value);
  template <typename T>
  void set(const std::string& name, const T& value);
  // Setting nothing erases the name.
  void set(lock_type& lock, const std::string& name, std::nullptr_t);
  void set(lock_type& lock, const std::string& name, boost::none_t);
  void set(const std::string& name, std::nullptr_t);
  void set(const std::string& name, boost::none_t);

 protected:
  explicit Metadata(const boost::shared_ptr<Connection>& connection);

 private:
  boost::weak_ptr<Connection> owner_;
};

extern template int Metadata::get<int>(lock_type&, const std::string&, const int&) const;
extern template std::string Metadata::get<std::string>(lock_type&, const std::string&, const std::string&) const;
extern template int Metadata::get<int>(const std::string&, const int&) const;
extern template std::string Metadata::get<std::string>(const std::string&, const std::string&) const;
extern template void Metadata::set<int>(lock_type&, const std::string&, const int&);
extern template void Metadata::set<std::string>(lock_type&, const std::string&, const std::string&);
extern template void Metadata::set<int>(const std::string&, const int&);
extern template void Metadata::set<std::string>(const std::string&, const std::string&);

}  // namespace velmora::sqlite
