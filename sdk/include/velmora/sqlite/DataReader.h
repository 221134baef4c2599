// The row reader of a Statement with typed getters for single columns, records (boost.fusion
// sequences, member k from column k) and whole result sets. Column indices are 0-based.
// The reader borrows the statement's handle: it must not outlive its Statement. Its lock
// argument proves the caller holds the connection; the reader does not check it again.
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
#include <type_traits>
#include <utility>

#include "velmora/core/errors.h"
#include "velmora/sqlite/Connection.h"

namespace velmora::sqlite {

class DataReader {
 public:
  using lock_type = Connection::lock_type;

  virtual ~DataReader();

  // true when there is no current row.
  bool eof() const;
  int count() const;
  void next(lock_type& lock);

  // Text with its byte length (embedded zero bytes stay); SQL NULL gives an empty string.
  void get(lock_type& lock, int column, std::string& out) const;
  void get(lock_type& lock, int column, int& out) const;
  void get(lock_type& lock, int column, long long& out) const;

  // Empty for SQL NULL. A UUID column must be a blob of exactly 16 bytes, else
  // "sqlite: invalid object size".
  template <typename T>
  void get(lock_type& lock, int column, boost::optional<T>& out) const {
    if (is_null(column)) {
      out = boost::none;
      return;
    }
    T value{};
    if constexpr (std::is_same_v<T, boost::uuids::uuid>)
      read_uuid(column, value);
    else
      get(lock, column, value);
    out = std::move(value);
  }

  // Member k from column k of the current row; "sqlite: too many fields expected" before
  // reading anything when the row has fewer columns than the record has members.
  template <typename Record>
    requires boost::fusion::traits::is_sequence<Record>::value
  void get(lock_type& lock, Record& record) const {
    constexpr int members = boost::fusion::result_of::size<Record>::type::value;
    if (count() < members) VELMORA_THROW(std::runtime_error("sqlite: too many fields expected"));
    [&]<std::size_t... K>(std::index_sequence<K...>) {
      (get(lock, static_cast<int>(K), boost::fusion::at_c<K>(record)), ...);
    }(std::make_index_sequence<members>{});
  }

  // Every remaining row as a default-constructed Record filled by the record form, assigned
  // through `out`; the reader ends at its end.
  template <typename Record, typename OutputIterator>
    requires(!boost::fusion::traits::is_sequence<OutputIterator>::value)
  void get(lock_type& lock, OutputIterator out) {
    while (!eof()) {
      Record record{};
      get(lock, record);
      *out = std::move(record);
      ++out;
      next(lock);
    }
  }

 protected:
  DataReader(SQLiteAPI* api, sqlite3_stmt* stmt, const boost::weak_ptr<Connection>& connection);

 private:
  friend class Statement;

  bool is_null(int column) const;
  void read_uuid(int column, boost::uuids::uuid& out) const;

  SQLiteAPI* api_;
  sqlite3_stmt* stmt_;
  boost::weak_ptr<Connection> connection_;
  bool eof_ = true;
};

}  // namespace velmora::sqlite
