// The checked SQLite calls: each failing result becomes an exception carrying the code, the
// call, the SQL text and SQLite's message, thrown with its source location.
#include "velmora/sqlite/SQLiteAPI.h"

#include <sqlite3.h>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/errinfo_file_name.hpp>

#include <cstring>
#include <stdexcept>

#include "velmora/core/errors.h"

namespace velmora::sqlite {

namespace {

// Private to this unit: callers catch it as std::exception or boost::exception and read the
// error information items.
class sqlite_error : public virtual std::exception, public virtual boost::exception {
 public:
  // The text is the same for every failure; what tells one from another is the Boost error
  // information attached at the throw.
  const char* what() const noexcept override { return "sqlite error"; }
};

// SQLITE_TRANSIENT makes SQLite copy the bytes before the bind call returns, so the caller may
// free them at once. SQLITE_STATIC keeps only the pointer, so the bytes must stay alive and
// unchanged until the parameter is bound again or the statement is finalized.
sqlite3_destructor_type destructor(bool transient) { return transient ? SQLITE_TRANSIENT : SQLITE_STATIC; }

std::string expanded(sqlite3_stmt* stmt) {
  std::string text;
  SQLiteAPI::instance().expanded_sql(stmt, text);
  return text;
}

// Copies the text, because SQLite owns the buffer and may overwrite it on the next call on the
// same connection.
std::string message_of(sqlite3* db) {
  const char* text = sqlite3_errmsg(db);
  return text ? text : std::string();
}

// The macro returns from the enclosing function, so nothing written after it would run. It also
// reads a variable named stmt from the place of use, for the SQL text. Any result but SQLITE_OK
// throws before the return, so a caller that gets a value back gets SQLITE_OK.
#define VELMORA_SQLITE_CHECK_BIND(call, api_text)                                                      \
  do {                                                                                                 \
    const int rc_ = (call);                                                                            \
    if (rc_ != SQLITE_OK)                                                                              \
      VELMORA_THROW(sqlite_error() << errinfo_sqlite_code_(rc_) << boost::errinfo_api_function(api_text) \
                                   << errinfo_sql_statement_(expanded(stmt)));                         \
    return rc_;                                                                                        \
  } while (false)

// Translates the SDK's flags to SQLite's bits. For example, open_readwrite with open_create
// becomes SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, while open_readonly with open_readwrite
// throws.
int map_opening_flags(int flags) {
  if (((flags & open_shared_cache) && (flags & open_private_cache)) ||
      ((flags & open_readonly) && (flags & open_readwrite)))
    VELMORA_THROW(std::runtime_error("sqlite: contradictory open mode specified"));
  // A new flag needs both an entry here and a mapping line below; with the entry alone it would
  // pass the check and then be dropped silently.
  constexpr int known =
      open_nomutex | open_shared_cache | open_private_cache | open_readonly | open_readwrite | open_create;
  if (flags & ~known) VELMORA_THROW(std::runtime_error("sqlite: unhandled opening flag"));
  // No access mode is filled in by default: flags with neither open_readonly nor open_readwrite
  // reach SQLite without one.
  int result = 0;
  if (flags & open_nomutex) result |= SQLITE_OPEN_NOMUTEX;
  if (flags & open_shared_cache) result |= SQLITE_OPEN_SHAREDCACHE;
  if (flags & open_private_cache) result |= SQLITE_OPEN_PRIVATECACHE;
  if (flags & open_readonly) result |= SQLITE_OPEN_READONLY;
  if (flags & open_readwrite) result |= SQLITE_OPEN_READWRITE;
  if (flags & open_create) result |= SQLITE_OPEN_CREATE;
  return result;
}

}  // namespace

SQLiteAPI& SQLiteAPI::instance() {
  // C++ builds a function-local static once, even when threads race here. If the constructor
  // throws, the object does not count as built and the next call tries again.
  static SQLiteAPI api;
  return api;
}

SQLiteAPI::SQLiteAPI() {
  const int rc = sqlite3_initialize();
  if (rc != SQLITE_OK)
    VELMORA_THROW(sqlite_error() << errinfo_sqlite_code_(rc) << boost::errinfo_api_function("::sqlite3_initialize()"));
}

// Runs when static objects are destroyed at program end. SQLite wants its connections closed
// before the shutdown, so no connection may outlive this object.
SQLiteAPI::~SQLiteAPI() { sqlite3_shutdown(); }

int SQLiteAPI::open(const std::string& path, int flags, sqlite3** db) { return open(path.c_str(), flags, db); }

int SQLiteAPI::open(const char* path, int flags, sqlite3** db) {
  try {
    // Mapped inside the try block so that a Boost exception about bad flags also gets the path
    // added below.
    const int mapped = map_opening_flags(flags);
    // SQLite usually stores a handle in *db even when opening fails, so after an exception the
    // caller still has to close what was stored there.
    const int rc = sqlite3_open_v2(path, db, mapped, nullptr);
    if (rc != SQLITE_OK)
      VELMORA_THROW(sqlite_error() << errinfo_sqlite_code_(rc)
                                   << boost::errinfo_api_function(
                                          "::sqlite3_open_v2(filename, db, mapOpeningFlags(flags), nullptr)"));
    return rc;
  } catch (boost::exception& e) {
    // The exception is caught by reference and the bare throw passes on the same object, so its
    // type and earlier items are kept. A null path is recorded as empty text.
    e << boost::errinfo_file_name(path ? path : "");
    throw;
  }
}

// SQLite refuses with SQLITE_BUSY while statements are not finalized or backups not finished. The
// handle is then still open and still the caller's: end those first and close again.
int SQLiteAPI::close(sqlite3* db) {
  const int rc = sqlite3_close(db);
  if (rc != SQLITE_OK)
    VELMORA_THROW(sqlite_error() << errinfo_sqlite_code_(rc) << boost::errinfo_api_function("::sqlite3_close(db)"));
  return rc;
}

// Runs the statements in the text one after another and calls the callback once for each result
// row. An error text stored through errmsg must be released by the caller with sqlite3_free.
int SQLiteAPI::execute(sqlite3* db, const char* sql, exec_callback callback, void* arg, char** errmsg) {
  const int rc = sqlite3_exec(db, sql, callback, arg, errmsg);
  // A callback that returns non-zero stops the run, and SQLite reports SQLITE_ABORT. That is the
  // caller's own choice, so it comes back as a result instead of throwing, and callers with a
  // callback must check for it.
  if (rc != SQLITE_OK && rc != SQLITE_ABORT)
    VELMORA_THROW(sqlite_error() << errinfo_sqlite_code_(rc) << errinfo_sql_statement_(sql ? sql : "")
                                 << boost::errinfo_api_function("sqlite3_exec") << errinfo_sql_message_(message_of(db)));
  return rc;
}

int SQLiteAPI::execute(sqlite3* db, const char* sql) { return execute(db, sql, nullptr, nullptr, nullptr); }
int SQLiteAPI::execute(sqlite3* db, const std::string& sql) { return execute(db, sql.c_str()); }
int SQLiteAPI::execute(sqlite3* db, const char* sql, exec_callback callback, void* arg) {
  return execute(db, sql, callback, arg, nullptr);
}
int SQLiteAPI::execute(sqlite3* db, const std::string& sql, exec_callback callback, void* arg) {
  return execute(db, sql.c_str(), callback, arg, nullptr);
}

// Compiles only the first statement of the text; the null tail argument means that the rest is not
// reported. Text without a statement, such as an empty string or a lone comment, succeeds and
// stores null in *stmt, so callers must be ready for that.
int SQLiteAPI::prepare(sqlite3* db, const char* sql, unsigned long length, sqlite3_stmt** stmt) {
  const int rc = sqlite3_prepare_v2(db, sql, static_cast<int>(length), stmt, nullptr);
  if (rc != SQLITE_OK)
    VELMORA_THROW(sqlite_error() << errinfo_sqlite_code_(rc) << errinfo_sql_statement_(std::string(sql, strnlen(sql, length)))
                                 << boost::errinfo_api_function("sqlite3_prepare_v2")
                                 << errinfo_sql_message_(message_of(db)));
  return rc;
}

int SQLiteAPI::prepare(sqlite3* db, const std::string& sql, sqlite3_stmt** stmt) {
  return prepare(db, sql.c_str(), sql.size(), stmt);
}

int SQLiteAPI::prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt) { return prepare(db, sql, std::strlen(sql), stmt); }

// Indexes here count from 0 while SQLite numbers parameters from 1, so index 0 sets ?1. Null data
// binds SQL NULL. SQLite refuses to bind on a statement that has been stepped and not reset.
int SQLiteAPI::bind(sqlite3_stmt* stmt, int index, const void* data, int size, bool transient) {
  VELMORA_SQLITE_CHECK_BIND(sqlite3_bind_blob(stmt, index + 1, data, size, destructor(transient)),
                            "::sqlite3_bind_blob(stmt, index + 1, data, size, transient ? "
                            "((sqlite3_destructor_type)-1): ((sqlite3_destructor_type)0))");
}

int SQLiteAPI::bind(sqlite3_stmt* stmt, int index, const void* data, unsigned long long size, bool transient) {
  VELMORA_SQLITE_CHECK_BIND(sqlite3_bind_blob64(stmt, index + 1, data, size, destructor(transient)),
                            "::sqlite3_bind_blob64(stmt, index + 1, data, size, transient ? "
                            "((sqlite3_destructor_type)-1): ((sqlite3_destructor_type)0))");
}

int SQLiteAPI::bind(sqlite3_stmt* stmt, int index, double value) {
  VELMORA_SQLITE_CHECK_BIND(sqlite3_bind_double(stmt, index + 1, value), "::sqlite3_bind_double(stmt, index + 1, value)");
}

int SQLiteAPI::bind(sqlite3_stmt* stmt, int index, int value) {
  VELMORA_SQLITE_CHECK_BIND(sqlite3_bind_int(stmt, index + 1, value), "::sqlite3_bind_int(stmt, index + 1, value)");
}

int SQLiteAPI::bind(sqlite3_stmt* stmt, int index, long long value) {
  VELMORA_SQLITE_CHECK_BIND(sqlite3_bind_int64(stmt, index + 1, value), "::sqlite3_bind_int64(stmt, index + 1, value)");
}

// Binds SQL NULL. A parameter that was never bound reads as NULL too, but a reused statement keeps
// its old values through a reset, so there NULL has to be set explicitly.
int SQLiteAPI::bind(sqlite3_stmt* stmt, int index) {
  VELMORA_SQLITE_CHECK_BIND(sqlite3_bind_null(stmt, index + 1), "::sqlite3_bind_null(stmt, index + 1)");
}

// The size counts bytes, not characters, and a negative size makes SQLite read up to the
// terminating zero: for "abc", 3 and -1 bind the same text.
int SQLiteAPI::bind(sqlite3_stmt* stmt, int index, const char* text, int size, bool transient) {
  VELMORA_SQLITE_CHECK_BIND(sqlite3_bind_text(stmt, index + 1, text, size, destructor(transient)),
                            "::sqlite3_bind_text(stmt, index + 1, data, size, transient ? "
                            "((sqlite3_destructor_type)-1): ((sqlite3_destructor_type)0))");
}

int SQLiteAPI::bind(sqlite3_stmt* stmt, int index, const char* text, unsigned long long size, unsigned char encoding,
                    bool transient) {
  VELMORA_SQLITE_CHECK_BIND(sqlite3_bind_text64(stmt, index + 1, text, size, destructor(transient), encoding),
                            "::sqlite3_bind_text64(stmt, index + 1, data, size, transient ? "
                            "((sqlite3_destructor_type)-1): ((sqlite3_destructor_type)0), encoding)");
}

// The named forms bind the parameter whose SQLite number less one the name gives; an unknown
// name (number 0) thus reaches SQLite as parameter 0, which it refuses with its range error.
int SQLiteAPI::bind(sqlite3_stmt* stmt, const char* name, const void* data, int size, bool transient) {
  // A name with SQLite number 2 becomes index 1, and the index form adds the one back, so SQLite
  // is given 2 again.
  return bind(stmt, parameter_index(stmt, name) - 1, data, size, transient);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const char* name, const void* data, unsigned long long size, bool transient) {
  return bind(stmt, parameter_index(stmt, name) - 1, data, size, transient);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const char* name, double value) {
  return bind(stmt, parameter_index(stmt, name) - 1, value);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const char* name, int value) {
  return bind(stmt, parameter_index(stmt, name) - 1, value);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const char* name, long long value) {
  return bind(stmt, parameter_index(stmt, name) - 1, value);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const char* name) { return bind(stmt, parameter_index(stmt, name) - 1); }
int SQLiteAPI::bind(sqlite3_stmt* stmt, const char* name, const char* text, int size, bool transient) {
  return bind(stmt, parameter_index(stmt, name) - 1, text, size, transient);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const char* name, const char* text, unsigned long long size,
                    unsigned char encoding, bool transient) {
  return bind(stmt, parameter_index(stmt, name) - 1, text, size, encoding, transient);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const std::string& name, const void* data, int size, bool transient) {
  return bind(stmt, name.c_str(), data, size, transient);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const std::string& name, const void* data, unsigned long long size,
                    bool transient) {
  return bind(stmt, name.c_str(), data, size, transient);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const std::string& name, double value) { return bind(stmt, name.c_str(), value); }
int SQLiteAPI::bind(sqlite3_stmt* stmt, const std::string& name, int value) { return bind(stmt, name.c_str(), value); }
int SQLiteAPI::bind(sqlite3_stmt* stmt, const std::string& name, long long value) {
  return bind(stmt, name.c_str(), value);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const std::string& name) { return bind(stmt, name.c_str()); }
int SQLiteAPI::bind(sqlite3_stmt* stmt, const std::string& name, const char* text, int size, bool transient) {
  return bind(stmt, name.c_str(), text, size, transient);
}
int SQLiteAPI::bind(sqlite3_stmt* stmt, const std::string& name, const char* text, unsigned long long size,
                    unsigned char encoding, bool transient) {
  return bind(stmt, name.c_str(), text, size, encoding, transient);
}

// The name must include its prefix as written in the SQL: ":id" is found where "id" gives 0. The
// result counts from 1, unlike the index that bind takes.
int SQLiteAPI::parameter_index(sqlite3_stmt* stmt, const char* name) { return sqlite3_bind_parameter_index(stmt, name); }
int SQLiteAPI::parameter_index(sqlite3_stmt* stmt, const std::string& name) {
  return parameter_index(stmt, name.c_str());
}
// This is the largest parameter number, not a count of markers: SQL whose only parameter is ?5
// gives 5.
int SQLiteAPI::parameter_count(sqlite3_stmt* stmt) { return sqlite3_bind_parameter_count(stmt); }
// The index counts from 1 here, unlike in bind. A plain ? has no name and gives null.
const char* SQLiteAPI::parameter_name(sqlite3_stmt* stmt, int index) { return sqlite3_bind_parameter_name(stmt, index); }

int SQLiteAPI::clear_bindings(sqlite3_stmt* stmt) {
  VELMORA_SQLITE_CHECK_BIND(sqlite3_clear_bindings(stmt), "::sqlite3_clear_bindings(stmt)");
}

// Tries the text with bound values, then the text as prepared, then settles for an empty string.
// SQLite gives no expanded text when memory runs short or the result would exceed its length
// limit, and error reports still need something to show.
void SQLiteAPI::expanded_sql(sqlite3_stmt* stmt, std::string& out) {
  if (char* text = sqlite3_expanded_sql(stmt)) {
    out = text;
    // SQLite hands this buffer over to its caller, so it must be released, and with SQLite's own
    // allocator. The text from sqlite3_sql below belongs to the statement and must not be freed.
    sqlite3_free(text);
    return;
  }
  const char* prepared = sqlite3_sql(stmt);
  out = prepared ? prepared : "";
}

int SQLiteAPI::column_count(sqlite3_stmt* stmt) { return sqlite3_column_count(stmt); }
const char* SQLiteAPI::column_name(sqlite3_stmt* stmt, int column) { return sqlite3_column_name(stmt, column); }

// Compares names without regard to case and returns the first match. With columns Id and Name,
// "NAME" gives 1; an unknown or null name gives -1. Where two columns share a name, only the
// leftmost can be reached by name.
int SQLiteAPI::column_index(sqlite3_stmt* stmt, const char* name) {
  const int columns = sqlite3_column_count(stmt);
  for (int column = 0; column < columns; ++column) {
    const char* columnName = sqlite3_column_name(stmt, column);
    if (columnName && name && boost::algorithm::iequals(columnName, name)) return column;
  }
  return -1;
}
int SQLiteAPI::column_index(sqlite3_stmt* stmt, const std::string& name) { return column_index(stmt, name.c_str()); }

// Counts bytes. A number is measured by its text form, so 42 has size 2; NULL has size 0.
int SQLiteAPI::size(sqlite3_stmt* stmt, int column) { return sqlite3_column_bytes(stmt, column); }
int SQLiteAPI::size(sqlite3_stmt* stmt, const char* column) { return size(stmt, column_index(stmt, column)); }
int SQLiteAPI::size(sqlite3_stmt* stmt, const std::string& column) { return size(stmt, column_index(stmt, column)); }

// The pointer belongs to SQLite and lasts only until the statement is stepped, reset or finalized,
// or the column is converted to another type; copy the bytes to keep them. An empty blob gives a
// null pointer, just as NULL does.
void SQLiteAPI::get(sqlite3_stmt* stmt, int column, const void** data, int* size) {
  *data = sqlite3_column_blob(stmt, column);
  if (size) *size = sqlite3_column_bytes(stmt, column);
}
void SQLiteAPI::get(sqlite3_stmt* stmt, int column, const char** text, int* size) {
  *text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  // Must follow the text call, which may convert the value and so change its length: an INTEGER 42
  // first becomes "42", and this then gives 2, without the terminator.
  if (size) *size = sqlite3_column_bytes(stmt, column);
}
// SQLite converts when the stored type differs, and NULL reads as zero, so only is_null tells it
// from a stored 0.
void SQLiteAPI::get(sqlite3_stmt* stmt, int column, double* value) { *value = sqlite3_column_double(stmt, column); }
// A stored integer wider than 32 bits loses its upper bits here; the long long form keeps them.
void SQLiteAPI::get(sqlite3_stmt* stmt, int column, int* value) { *value = sqlite3_column_int(stmt, column); }
void SQLiteAPI::get(sqlite3_stmt* stmt, int column, long long* value) { *value = sqlite3_column_int64(stmt, column); }
void SQLiteAPI::get(sqlite3_stmt* stmt, const char* column, const void** data, int* size) {
  get(stmt, column_index(stmt, column), data, size);
}
void SQLiteAPI::get(sqlite3_stmt* stmt, const char* column, const char** text, int* size) {
  get(stmt, column_index(stmt, column), text, size);
}
void SQLiteAPI::get(sqlite3_stmt* stmt, const char* column, double* value) { get(stmt, column_index(stmt, column), value); }
void SQLiteAPI::get(sqlite3_stmt* stmt, const char* column, int* value) { get(stmt, column_index(stmt, column), value); }
void SQLiteAPI::get(sqlite3_stmt* stmt, const char* column, long long* value) {
  get(stmt, column_index(stmt, column), value);
}
void SQLiteAPI::get(sqlite3_stmt* stmt, const std::string& column, const void** data, int* size) {
  get(stmt, column_index(stmt, column), data, size);
}
void SQLiteAPI::get(sqlite3_stmt* stmt, const std::string& column, const char** text, int* size) {
  get(stmt, column_index(stmt, column), text, size);
}
void SQLiteAPI::get(sqlite3_stmt* stmt, const std::string& column, double* value) {
  get(stmt, column_index(stmt, column), value);
}
void SQLiteAPI::get(sqlite3_stmt* stmt, const std::string& column, int* value) {
  get(stmt, column_index(stmt, column), value);
}
void SQLiteAPI::get(sqlite3_stmt* stmt, const std::string& column, long long* value) {
  get(stmt, column_index(stmt, column), value);
}

// Ask before calling get: once a read has converted the value, SQLite no longer defines the type
// it reports.
bool SQLiteAPI::is_null(sqlite3_stmt* stmt, int column) { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }
bool SQLiteAPI::is_blob(sqlite3_stmt* stmt, int column) { return sqlite3_column_type(stmt, column) == SQLITE_BLOB; }
bool SQLiteAPI::is_null(sqlite3_stmt* stmt, const char* column) { return is_null(stmt, column_index(stmt, column)); }
bool SQLiteAPI::is_null(sqlite3_stmt* stmt, const std::string& column) {
  return is_null(stmt, column_index(stmt, column));
}

// Each call moves on by one row: true means a row is ready for get, false that the statement has
// finished. Any other result throws, including SQLITE_BUSY when another connection holds a lock.
bool SQLiteAPI::step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  VELMORA_THROW(sqlite_error() << errinfo_sqlite_code_(rc) << errinfo_sql_statement_(expanded(stmt))
                               << boost::errinfo_api_function("sqlite3_step")
                               << errinfo_sql_message_(message_of(sqlite3_db_handle(stmt))));
}

// SQLite repeats the error of the last step here, so this throws after a failed step although the
// statement has been rewound. Bound values are kept.
int SQLiteAPI::reset(sqlite3_stmt* stmt) { VELMORA_SQLITE_CHECK_BIND(sqlite3_reset(stmt), "::sqlite3_reset(stmt)"); }

// Returns the code instead of throwing, so a destructor can call it. The code may only repeat the
// last step's error; the handle is gone either way.
int SQLiteAPI::finalize(sqlite3_stmt* stmt) { return sqlite3_finalize(stmt); }

const char* SQLiteAPI::sql(sqlite3_stmt* stmt) { return sqlite3_sql(stmt); }

sqlite3_backup* SQLiteAPI::backup_init(sqlite3* destination, sqlite3* source) {
  // Copies "main" to "main", so attached databases are left out. SQLite records a failure on the
  // destination connection, hence the code and message are read from there. The caller ends the
  // returned handle with backup_finish.
  sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
  if (!backup)
    VELMORA_THROW(sqlite_error() << errinfo_sqlite_code_(sqlite3_errcode(destination))
                                 << boost::errinfo_api_function("sqlite3_backup_init")
                                 << errinfo_sql_message_(message_of(destination)));
  return backup;
}

int SQLiteAPI::backup_step(sqlite3_backup* backup, int pages) {
  const int rc = sqlite3_backup_step(backup, pages);
  // Only SQLITE_DONE passes, so one call has to finish the copy; a negative page count asks SQLite
  // for all remaining pages at once.
  if (rc != SQLITE_DONE)
    VELMORA_THROW(sqlite_error() << errinfo_sqlite_code_(rc) << boost::errinfo_api_function("::sqlite3_backup_step(obj, page)"));
  return rc;
}

int SQLiteAPI::backup_finish(sqlite3_backup* backup) {
  // The handle is released whatever the result, so it must not be used again after an exception.
  const int rc = sqlite3_backup_finish(backup);
  if (rc != SQLITE_OK)
    VELMORA_THROW(sqlite_error() << errinfo_sqlite_code_(rc) << boost::errinfo_api_function("::sqlite3_backup_finish(obj)"));
  return rc;
}

// Statements other than INSERT, UPDATE and DELETE leave the earlier count standing.
int SQLiteAPI::changes(sqlite3* db) { return sqlite3_changes(db); }
long long SQLiteAPI::last_insert_rowid(sqlite3* db) { return sqlite3_last_insert_rowid(db); }
const char* SQLiteAPI::filename(sqlite3* db, const char* database) { return sqlite3_db_filename(db, database); }
bool SQLiteAPI::readonly(sqlite3* db, const char* database) { return sqlite3_db_readonly(db, database) != 0; }
// Meaningful right after a failed call on the same connection, before another call replaces the
// code.
int SQLiteAPI::errcode(sqlite3* db) { return sqlite3_errcode(db); }
int SQLiteAPI::extended_errcode(sqlite3* db) { return sqlite3_extended_errcode(db); }
const char* SQLiteAPI::errmsg(sqlite3* db) { return sqlite3_errmsg(db); }
const char* SQLiteAPI::errstr(int code) { return sqlite3_errstr(code); }

}  // namespace velmora::sqlite
