/*
 * Keeps story states in SQLite. The constructor must bring the table to the current schema before
 * rows are read or written: it creates a missing table or upgrades an old one, then records the
 * version. Afterwards each read or write takes the connection lock for itself and runs one
 * prepared statement. Reads let exceptions out, while writes and schema work catch and log them.
 */
#include "feedback/NewsStorage.h"

#include "velmora/sqlite/Connection.h"
#include "velmora/sqlite/DataReader.h"
#include "velmora/sqlite/Metadata.h"
#include "velmora/sqlite/Statement.h"
#include "velmora/sqlite/Transaction.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/make_shared.hpp>

namespace Feedback {

using velmora::sqlite::Connection;

namespace {

constexpr const char* createSql = "CREATE TABLE IF NOT EXISTS News (id BLOB PRIMARY KEY, state INT) WITHOUT ROWID";
constexpr const char* selectSql = "SELECT id, state FROM News WHERE id = ?";
// Relies on id being the primary key: a second write for a story hits the conflict and changes its
// state instead of adding a row.
constexpr const char* upsertSql =
    "INSERT INTO News (id,  state)VALUES           (?,   ?)ON CONFLICT(id) DO UPDATE SET state=excluded.state";

// Call it only inside a catch block, since it describes the exception being handled at that
// moment.
std::string diagnostic() {
    return boost::current_exception_diagnostic_information();
}

}  // namespace

boost::shared_ptr<NewsStorage> NewsStorage::create(const boost::shared_ptr<Connection>& connection) {
    return boost::make_shared<StorageSQLite>(connection);
}

StorageSQLite::StorageSQLite(const boost::shared_ptr<Connection>& connection) : connection_(connection) {
    boost::shared_ptr<velmora::sqlite::Metadata> meta;
    int version = -1;
    bool prepared = false;
    try {
        {
            Connection::lock_type lock(*connection_);
            meta = connection_->metadata(lock);
        }
        version = meta->get<int>(versionKey, -1);
        // The older key is consulted only when the current one has no value; -1 stands for no
        // version found.
        if (version == -1) version = meta->get<int>(legacyVersionKey, -1);

        Connection::lock_type lock(*connection_);
        auto transaction = connection_->transaction(lock);
        try {
            if (!connection_->has_table(lock, "News")) {
                connection_->execute(lock, createSql);
                // A table just created already has the current columns, so setting the version
                // here keeps the upgrade below from running on it.
                version = Version;
            }
            transaction->commit(lock);
            prepared = true;
        } catch (...) {
            transaction->rollback(lock);
            // Passes the error to the outer handler, which logs it; prepared stays false and the
            // constructor stops before the upgrade.
            throw;
        }
    } catch (...) {
        write(velmora::log::error, "Error: " + diagnostic());
    }
    // The version is written only once the table is in the current shape, so a failed creation
    // or upgrade is tried again on the next start.
    if (!prepared) return;
    if (version != Version && !migrate(version, Version)) return;
    try {
        meta->set<int>(versionKey, Version);
    } catch (...) {
        write(velmora::log::error, "Error: " + diagnostic());
    }
}

bool StorageSQLite::migrate(int from, int to) {
    // Only version 1 has an upgrade step. Other starting versions return true with the table
    // untouched, so true does not mean that something was changed.
    if (!(from == 1 && to >= 2)) return true;
    try {
        Connection::lock_type lock(*connection_);
        auto transaction = connection_->transaction(lock);
        try {
            migrate_1_2();
            transaction->commit(lock);
        } catch (...) {
            transaction->rollback(lock);
            throw;
        }
        return true;
    } catch (...) {
        write(velmora::log::error, "Migration error: " + diagnostic());
        return false;
    }
}

// Runs inside the transaction opened by migrate and locks the connection a second time on the same
// thread, so the lock type has to allow nesting.
void StorageSQLite::migrate_1_2() {
    // A failing statement ends the step with its exception, so the whole upgrade is rolled back
    // rather than committed half done.
    Connection::lock_type lock(*connection_);
    connection_->execute(lock, "ALTER TABLE News RENAME COLUMN watched to state");
    // The old column marked a watched story with 1, which now means Seen, so those rows become 2
    // (Watched); rows with 0 already read as New. The rename must come first because this
    // statement uses the new column name.
    auto update = connection_->statement(lock, "UPDATE News SET state = ? WHERE state = 1");
    update->bind(lock, 0, static_cast<int>(Watched));
    update->execute(lock);
}

// Reads and writes both go through this form. Changing it would leave existing rows unfound.
std::string StorageSQLite::key(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toLower().toStdString();
}

std::optional<NewsStorage::State> StorageSQLite::state(const QUuid& id) const {
    const auto entry = queryNewsFragmentImpl(key(id));
    if (!entry) return std::nullopt;
    return static_cast<State>(entry->state);
}

void StorageSQLite::setState(const QUuid& id, State state) {
    try {
        updateNewsFragmentImpl({key(id), static_cast<int>(state)});
    } catch (...) {
        write(velmora::log::error, "Error: " + diagnostic());
    }
}

std::optional<NewsFragmentDatabaseEntry> StorageSQLite::queryNewsFragmentImpl(const std::string& id) const {
    Connection::lock_type lock(*connection_);
    auto statement = connection_->statement(lock, selectSql);
    statement->bind(lock, 0, id);
    auto reader = statement->reader(lock);
    // The id is the primary key, so there is at most one row and no loop is needed.
    if (reader->eof()) return std::nullopt;
    if (reader->count() < 2) VELMORA_THROW(std::runtime_error("sqlite: too many fields expected"));
    NewsFragmentDatabaseEntry entry;
    reader->get(lock, 0, entry.id);
    reader->get(lock, 1, entry.state);
    return entry;
}

// Overwrites without comparing: a row holding 2 drops to 1 when Seen is written, so keeping
// progress from going back is up to the caller.
void StorageSQLite::updateNewsFragmentImpl(const NewsFragmentDatabaseEntry& entry) {
    Connection::lock_type lock(*connection_);
    auto statement = connection_->statement(lock, upsertSql);
    statement->bind(lock, 0, entry.id);
    statement->bind(lock, 1, entry.state);
    statement->execute(lock);
}

}  // namespace Feedback
