// The open database handle, its lock discipline, backup and the queries the connection runs
// itself: schema probes and integrity checks.
#include "velmora/sqlite/Connection.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/format.hpp>
#include <boost/fusion/include/vector.hpp>

#include <stdexcept>
#include <vector>

#include "make_shared_helper.h"
#include "velmora/core/errors.h"
#include "velmora/sqlite/DataReader.h"
#include "velmora/sqlite/Metadata.h"
#include "velmora/sqlite/Statement.h"
#include "velmora/sqlite/Transaction.h"

namespace velmora::sqlite {

namespace {

std::string format_integrity_check_query(const char* pragma, int maxErrors) {
  if (maxErrors < 0) return std::string("PRAGMA ") + pragma;
  return (boost::format("PRAGMA %1%(%2%)") % pragma % maxErrors).str();
}

// The count of a one-row "SELECT count(*) ..." query; -1 when it yields no row.
int count_of(Connection::lock_type& lock, Statement& statement) {
  int count = -1;
  boost::fusion::vector<int&> record(count);
  auto reader = statement.reader(lock);
  if (!reader->eof()) reader->get(lock, record);
  return count;
}

}  // namespace

Connection::Connection() : api_(&SQLiteAPI::instance()) {}

Connection::~Connection() {
  lock_type lock(*this);
  if (db_) {
    try {
      api_->close(db_);
    } catch (...) {
      // Nothing can be reported from here; a handle still in use stays with SQLite.
    }
    db_ = nullptr;
  }
}

boost::shared_ptr<Connection> Connection::open(const std::string& path, int mode) {
  auto connection = detail::make<Connection>();
  // The handle is stored also when SQLite fails, so the new object's destructor closes it.
  connection->api_->open(path, mode, &connection->db_);
  return connection;
}

void Connection::verify(lock_type& lock) const {
  if (!lock.owns_lock(this)) VELMORA_THROW(std::runtime_error("connection: invalid lock"));
}

sqlite3* Connection::handle(lock_type& lock) const {
  verify(lock);
  if (!db_) VELMORA_THROW(std::runtime_error("connection: database is closed"));
  return db_;
}

bool Connection::is_open(lock_type& lock) const {
  verify(lock);
  return db_ != nullptr;
}

void Connection::close(lock_type& lock) {
  verify(lock);
  if (!db_) return;
  api_->close(db_);
  db_ = nullptr;
}

void Connection::close() {
  lock_type lock(*this);
  close(lock);
}

bool Connection::is_readonly(lock_type& lock) const { return api_->readonly(handle(lock), "main"); }

std::string Connection::filename(lock_type& lock) const {
  const char* name = api_->filename(handle(lock), "main");
  return name ? name : "";
}

int Connection::changes(lock_type& lock) const { return api_->changes(handle(lock)); }

long long Connection::last_insert_rowid(lock_type& lock) const { return api_->last_insert_rowid(handle(lock)); }

int Connection::execute(lock_type& lock, const std::string& sql) {
  api_->execute(handle(lock), sql);
  return changes(lock);
}

void Connection::backup(lock_type& lock, const std::string& path, bool restore) {
  sqlite3* self = handle(lock);
  // Nobody else can see this connection yet, so it needs no lock of its own.
  auto file = open(path, open_readwrite | open_create);
  sqlite3_backup* backup = restore ? api_->backup_init(self, file->db_) : api_->backup_init(file->db_, self);
  try {
    api_->backup_step(backup, -1);
  } catch (...) {
    try {
      api_->backup_finish(backup);
    } catch (...) {
      // The step's error is the one worth reporting.
    }
    throw;
  }
  try {
    api_->backup_finish(backup);
  } catch (...) {
    // Every page was copied; a late complaint of the backup object changes nothing.
  }
}

boost::shared_ptr<Statement> Connection::statement(lock_type& lock, const std::string& sql) {
  sqlite3* db = handle(lock);
  auto statement = detail::make<Statement>(shared_from_this());
  statement->prepare(db, sql);
  return statement;
}

bool Connection::has_table(lock_type& lock, const std::string& table) {
  auto query = statement(lock, "SELECT count(*) FROM pragma_table_info(?)");
  query->bind(lock, 0, table);
  return count_of(lock, *query) > 0;
}

bool Connection::has_index(lock_type& lock, const std::string& table, const std::string& index) {
  auto query = statement(lock, "SELECT count(*) FROM pragma_index_list(?) WHERE name = ?");
  query->bind(lock, 0, table);
  query->bind(lock, 1, index);
  return count_of(lock, *query) == 1;
}

bool Connection::has_column(lock_type& lock, const std::string& table, const std::string& column) {
  auto query = statement(lock, "SELECT count(*) FROM pragma_table_info(?) WHERE name = ?");
  query->bind(lock, 0, table);
  query->bind(lock, 1, column);
  return count_of(lock, *query) == 1;
}

bool Connection::quick_integrity_check(lock_type& lock, std::string& report, int maxErrors) {
  verify(lock);
  return do_integrity_check(lock, report, format_integrity_check_query("quick_check", maxErrors));
}

bool Connection::full_integrity_check(lock_type& lock, std::string& report, int maxErrors) {
  verify(lock);
  return do_integrity_check(lock, report, format_integrity_check_query("integrity_check", maxErrors));
}

bool Connection::do_integrity_check(lock_type& lock, std::string& report, const std::string& sql) {
  try {
    std::vector<std::string> lines;
    {
      auto query = statement(lock, sql);
      auto reader = query->reader(lock);
      while (!reader->eof()) {
        std::string line;
        reader->get(lock, 0, line);
        lines.push_back(std::move(line));
        reader->next(lock);
      }
    }
    if (lines.size() == 1 && lines.front() == "ok") return true;
    report = boost::algorithm::join(lines, "\n");
    return false;
  } catch (...) {
    report = boost::current_exception_diagnostic_information(true);
    return false;
  }
}

boost::shared_ptr<Transaction> Connection::transaction(lock_type& lock) {
  handle(lock);
  auto self = shared_from_this();
  // Only a top-level transaction that is still open can take a savepoint: after its COMMIT or
  // ROLLBACK a savepoint would itself start a transaction, and rolling back to it would leave
  // that transaction open, silently holding every later write.
  if (auto topmost = topmost_.lock(); topmost && topmost->active())
    return detail::make<InnerTransaction>(lock, self, topmost);
  boost::shared_ptr<Transaction> topmost = detail::make<TopmostTransaction>(lock, self);
  topmost_ = topmost;
  return topmost;
}

boost::shared_ptr<Metadata> Connection::metadata(lock_type& lock) {
  handle(lock);
  auto view = detail::make<Metadata>(shared_from_this());
  if (!view->persistent(lock)) view->make(lock);
  return view;
}

}  // namespace velmora::sqlite
