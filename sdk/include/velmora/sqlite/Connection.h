// One open SQLite database handle, shared between threads and guarded by a recursive mutex.
// A caller locks the connection for one unit of work with a boost::strict_lock on it and hands
// that lock to every call; a lock on another connection is refused with "connection: invalid
// lock" before anything is done. Statements, readers, transactions and metadata views keep only
// a weak reference, so the callers' shared pointers alone decide how long the database stays open.
//
// On a closed connection every operation that needs the database handle refuses with
// "connection: database is closed" rather than handing SQLite a null handle.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/lockable_adapter.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/strict_lock.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

#include "velmora/sqlite/SQLiteAPI.h"

namespace velmora::sqlite {

class Statement;
class Transaction;
class Metadata;

class Connection : public boost::enable_shared_from_this<Connection>,
                   public boost::lockable_adapter<boost::recursive_mutex> {
 public:
  using lock_type = boost::strict_lock<Connection>;

  // mode: open_flags bits; the application database passes open_readwrite | open_create.
  static boost::shared_ptr<Connection> open(const std::string& path, int mode);

  virtual ~Connection();

  bool is_open(lock_type& lock) const;
  // Fails with SQLite's busy code while statements of this connection are alive; the
  // connection then stays open. Closing a closed connection does nothing.
  void close(lock_type& lock);
  void close();

  bool is_readonly(lock_type& lock) const;
  std::string filename(lock_type& lock) const;
  int changes(lock_type& lock) const;
  long long last_insert_rowid(lock_type& lock) const;
  // Runs every statement of the text; returns changes() of the last one.
  int execute(lock_type& lock, const std::string& sql);
  // restore false: copies this database into the file `path` (created when missing);
  // restore true: replaces this database's content with the file's.
  void backup(lock_type& lock, const std::string& path, bool restore);

  boost::shared_ptr<Statement> statement(lock_type& lock, const std::string& sql);
  bool has_table(lock_type& lock, const std::string& table);
  bool has_index(lock_type& lock, const std::string& table, const std::string& index);
  bool has_column(lock_type& lock, const std::string& table, const std::string& column);
  // true when the check's only line is "ok" (report untouched); otherwise false with the lines
  // joined by "\n", or the diagnostic text of the error that stopped the check. maxErrors < 0:
  // no limit. Throws only for a lock on another connection.
  bool quick_integrity_check(lock_type& lock, std::string& report, int maxErrors);
  bool full_integrity_check(lock_type& lock, std::string& report, int maxErrors);

  // A top-level transaction, or a savepoint inside the connection's top-level transaction while
  // that one is alive and still active.
  boost::shared_ptr<Transaction> transaction(lock_type& lock);

  // The view of the table "meta", created when the database lacks it.
  boost::shared_ptr<Metadata> metadata(lock_type& lock);

  // "connection: invalid lock" unless the lock is on this connection.
  void verify(lock_type& lock) const;

 protected:
  Connection();

 private:
  sqlite3* handle(lock_type& lock) const;
  bool do_integrity_check(lock_type& lock, std::string& report, const std::string& sql);

  SQLiteAPI* api_;
  sqlite3* db_ = nullptr;
  boost::weak_ptr<Transaction> topmost_;
};

}  // namespace velmora::sqlite
