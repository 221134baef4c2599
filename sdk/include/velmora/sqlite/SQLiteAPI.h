// The checked wrappers around the SQLite C calls the SDK uses, the error information their
// failures carry, and the open-mode bits of Connection::open.
// Every failing call throws an exception whose what() is "sqlite error" (catch it as
// std::exception or boost::exception) carrying the SQLite code, the call, the SQL text (for
// statements: with the current bindings filled in) and SQLite's message.
// Parameter indices of the bind calls are 0-based (SQLite counts from 1); column indices are
// 0-based as in SQLite; parameter_name alone takes SQLite's own numbering.
#pragma once

#include <boost/exception/info.hpp>

#include <string>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_backup;

namespace velmora::sqlite {

using errinfo_sqlite_code_ = boost::error_info<struct tag_sqlite_code, int>;
using errinfo_sql_statement_ = boost::error_info<struct tag_sql_statement, std::string>;
using errinfo_sql_message_ = boost::error_info<struct tag_sql_message, std::string>;

// Bits of the mode argument of Connection::open (a plain int).
enum open_flags : int {
  open_nomutex = 0x01,
  open_shared_cache = 0x04,
  open_private_cache = 0x08,
  open_readonly = 0x10,
  open_readwrite = 0x20,
  open_create = 0x40,
};

class SQLiteAPI {
 public:
  using exec_callback = int (*)(void*, int, char**, char**);

  // Created on first use; initialises SQLite, and shuts it down at process exit.
  static SQLiteAPI& instance();

  SQLiteAPI(const SQLiteAPI&) = delete;
  SQLiteAPI& operator=(const SQLiteAPI&) = delete;

  // The handle is written to *db also when SQLite fails, so the caller can close it.
  int open(const std::string& path, int flags, sqlite3** db);
  int open(const char* path, int flags, sqlite3** db);
  int close(sqlite3* db);

  // 0 or 4 (the callback stopped the run) count as success.
  int execute(sqlite3* db, const char* sql, exec_callback callback, void* arg, char** errmsg);
  int execute(sqlite3* db, const char* sql);
  int execute(sqlite3* db, const std::string& sql);
  int execute(sqlite3* db, const char* sql, exec_callback callback, void* arg);
  int execute(sqlite3* db, const std::string& sql, exec_callback callback, void* arg);

  int prepare(sqlite3* db, const char* sql, unsigned long length, sqlite3_stmt** stmt);
  int prepare(sqlite3* db, const std::string& sql, sqlite3_stmt** stmt);
  int prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt);

  // transient: SQLite copies the bytes; otherwise they must stay valid until the statement is
  // finalized or that parameter is bound again.
  int bind(sqlite3_stmt* stmt, int index, const void* data, int size, bool transient);
  int bind(sqlite3_stmt* stmt, int index, const void* data, unsigned long long size, bool transient);
  int bind(sqlite3_stmt* stmt, int index, double value);
  int bind(sqlite3_stmt* stmt, int index, int value);
  int bind(sqlite3_stmt* stmt, int index, long long value);
  int bind(sqlite3_stmt* stmt, int index);
  int bind(sqlite3_stmt* stmt, int index, const char* text, int size, bool transient);
  int bind(sqlite3_stmt* stmt, int index, const char* text, unsigned long long size, unsigned char encoding,
           bool transient);

  // By parameter name (":name", "@name", "$name", "?NNN"); an unknown name fails with SQLite's range error.
  int bind(sqlite3_stmt* stmt, const char* name, const void* data, int size, bool transient);
  int bind(sqlite3_stmt* stmt, const char* name, const void* data, unsigned long long size, bool transient);
  int bind(sqlite3_stmt* stmt, const char* name, double value);
  int bind(sqlite3_stmt* stmt, const char* name, int value);
  int bind(sqlite3_stmt* stmt, const char* name, long long value);
  int bind(sqlite3_stmt* stmt, const char* name);
  int bind(sqlite3_stmt* stmt, const char* name, const char* text, int size, bool transient);
  int bind(sqlite3_stmt* stmt, const char* name, const char* text, unsigned long long size, unsigned char encoding,
           bool transient);
  int bind(sqlite3_stmt* stmt, const std::string& name, const void* data, int size, bool transient);
  int bind(sqlite3_stmt* stmt, const std::string& name, const void* data, unsigned long long size, bool transient);
  int bind(sqlite3_stmt* stmt, const std::string& name, double value);
  int bind(sqlite3_stmt* stmt, const std::string& name, int value);
  int bind(sqlite3_stmt* stmt, const std::string& name, long long value);
  int bind(sqlite3_stmt* stmt, const std::string& name);
  int bind(sqlite3_stmt* stmt, const std::string& name, const char* text, int size, bool transient);
  int bind(sqlite3_stmt* stmt, const std::string& name, const char* text, unsigned long long size,
           unsigned char encoding, bool transient);

  // SQLite's numbering: 0 for an unknown name, parameters from 1.
  int parameter_index(sqlite3_stmt* stmt, const char* name);
  int parameter_index(sqlite3_stmt* stmt, const std::string& name);
  int parameter_count(sqlite3_stmt* stmt);
  const char* parameter_name(sqlite3_stmt* stmt, int index);
  int clear_bindings(sqlite3_stmt* stmt);
  // The SQL text with the current bindings filled in; the prepared text when SQLite cannot
  // expand it (out of memory, or longer than its length limit).
  void expanded_sql(sqlite3_stmt* stmt, std::string& out);

  int column_count(sqlite3_stmt* stmt);
  const char* column_name(sqlite3_stmt* stmt, int column);
  // The first column whose name equals `name` ignoring case; -1 when none does.
  int column_index(sqlite3_stmt* stmt, const char* name);
  int column_index(sqlite3_stmt* stmt, const std::string& name);

  // The named column forms read column -1 (SQL NULL to SQLite) for an unknown name.
  int size(sqlite3_stmt* stmt, int column);
  int size(sqlite3_stmt* stmt, const char* column);
  int size(sqlite3_stmt* stmt, const std::string& column);
  void get(sqlite3_stmt* stmt, int column, const void** data, int* size);
  void get(sqlite3_stmt* stmt, int column, const char** text, int* size);
  void get(sqlite3_stmt* stmt, int column, double* value);
  void get(sqlite3_stmt* stmt, int column, int* value);
  void get(sqlite3_stmt* stmt, int column, long long* value);
  void get(sqlite3_stmt* stmt, const char* column, const void** data, int* size);
  void get(sqlite3_stmt* stmt, const char* column, const char** text, int* size);
  void get(sqlite3_stmt* stmt, const char* column, double* value);
  void get(sqlite3_stmt* stmt, const char* column, int* value);
  void get(sqlite3_stmt* stmt, const char* column, long long* value);
  void get(sqlite3_stmt* stmt, const std::string& column, const void** data, int* size);
  void get(sqlite3_stmt* stmt, const std::string& column, const char** text, int* size);
  void get(sqlite3_stmt* stmt, const std::string& column, double* value);
  void get(sqlite3_stmt* stmt, const std::string& column, int* value);
  void get(sqlite3_stmt* stmt, const std::string& column, long long* value);
  bool is_null(sqlite3_stmt* stmt, int column);
  bool is_null(sqlite3_stmt* stmt, const char* column);
  bool is_null(sqlite3_stmt* stmt, const std::string& column);
  // The column holds a blob as stored, not a value of another type that could be read as bytes.
  bool is_blob(sqlite3_stmt* stmt, int column);

  // true for a row, false when done.
  bool step(sqlite3_stmt* stmt);
  int reset(sqlite3_stmt* stmt);
  // Not checked: SQLite repeats the statement's last error here, which its caller already saw.
  int finalize(sqlite3_stmt* stmt);
  const char* sql(sqlite3_stmt* stmt);

  // Both sides are database "main"; only "done" counts as a successful step, so pass -1.
  sqlite3_backup* backup_init(sqlite3* destination, sqlite3* source);
  int backup_step(sqlite3_backup* backup, int pages);
  int backup_finish(sqlite3_backup* backup);

  int changes(sqlite3* db);
  long long last_insert_rowid(sqlite3* db);
  const char* filename(sqlite3* db, const char* database);
  bool readonly(sqlite3* db, const char* database);
  int errcode(sqlite3* db);
  int extended_errcode(sqlite3* db);
  const char* errmsg(sqlite3* db);
  const char* errstr(int code);

 private:
  SQLiteAPI();
  ~SQLiteAPI();
};

}  // namespace velmora::sqlite
