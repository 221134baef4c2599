// A prepared statement of a Connection with typed binding of single values and of the members
// of a record (any type adapted as a boost.fusion sequence). Parameter indices are 0-based.
//
// Values bound "not copied" (const std::string&, const char*, UUIDs) must stay valid and
// unchanged until the statement has been stepped for the last time with them; a temporary
// string goes through the std::string&& form, which copies.
//
// An SQL text without any statement (empty, blanks, only a comment) gives a statement that
// does nothing: text() is "", count() is 0, execute returns 0, reader() is at its end at once and
// a bind fails with SQLite's misuse code, as it has no parameter to take the value.
#pragma once

#include <boost/fusion/include/at_c.hpp>
#include <boost/fusion/include/is_sequence.hpp>
#include <boost/fusion/include/size.hpp>
#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/weak_ptr.hpp>

#include <stdexcept>
#include <string>

#include "velmora/core/errors.h"
#include "velmora/sqlite/Connection.h"

namespace velmora::sqlite {

class DataReader;

class Statement {
 public:
  using lock_type = Connection::lock_type;

  virtual ~Statement();

  // "sqlite statement: owner is dead" when the connection no longer exists.
  boost::shared_ptr<Connection> owner() const;
  // "sqlite statement: wrong lock" unless the lock is on the owning connection.
  void checkLock(lock_type& lock) const;
  static void checkLock(lock_type& lock, const boost::shared_ptr<Connection>& connection);

  std::string text() const;
  std::string expanded_text(lock_type& lock) const;
  int count() const;

  // Makes the statement ready to run again; bindings stay.
  void reset(lock_type& lock);

  void bind(lock_type& lock, int index, const std::string& value) const;
  void bind(lock_type& lock, int index, std::string&& value) const;
  void bind(lock_type& lock, int index, const char* value) const;
  void bind(lock_type& lock, int index) const;
  void bind(lock_type& lock, int index, int value) const;
  void bind(lock_type& lock, int index, long long value) const;
  void bind(lock_type& lock, int index, const boost::uuids::uuid& value) const;
  void bind(lock_type& lock, int index, const boost::optional<boost::uuids::uuid>& value) const;

  // Binds the record's members numbered Members..., in the order listed, to the parameters
  // start, start + 1, ...; checks the range before binding anything.
  template <int... Members, typename Record>
    requires(sizeof...(Members) > 0 && boost::fusion::traits::is_sequence<Record>::value)
  void bind(lock_type& lock, const Record& record, int start) const {
    checkLock(lock);
    if (start < 0) VELMORA_THROW(std::runtime_error("sqlite: invalid bind index"));
    if (count() < start + static_cast<int>(sizeof...(Members)))
      VELMORA_THROW(std::runtime_error("sqlite: too many fields expected"));
    bind_impl<Members...>(lock, record, start);
  }

  // Steps once and returns the connection's changes(); a statement that yields a row is
  // refused with "statement: use data reader interface". Not reset afterwards.
  int execute(lock_type& lock);
  // Steps once: the reader stands on the first row or is at its end.
  boost::shared_ptr<DataReader> reader(lock_type& lock);

 protected:
  explicit Statement(const boost::shared_ptr<Connection>& connection);

 private:
  friend class Connection;

  template <int Member, int... Rest, typename Record>
  void bind_impl(lock_type& lock, const Record& record, int index) const {
    bind(lock, index, boost::fusion::at_c<Member>(record));
    if constexpr (sizeof...(Rest) > 0) bind_impl<Rest...>(lock, record, index + 1);
  }

  // Called by Connection::statement under the caller's lock.
  void prepare(sqlite3* db, const std::string& sql);

  SQLiteAPI* api_;
  boost::weak_ptr<Connection> owner_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace velmora::sqlite
