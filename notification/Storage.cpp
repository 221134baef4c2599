#include "notification/Storage.h"

#include "velmora/sqlite/Connection.h"
#include "velmora/sqlite/DataReader.h"
#include "velmora/sqlite/Metadata.h"
#include "velmora/sqlite/Statement.h"
#include "velmora/sqlite/Transaction.h"
#include "velmora/util/uuid.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/make_shared.hpp>

#include <sqlite3.h>

namespace Notification {

using velmora::sqlite::Connection;

namespace {

// The description is declared TEXT so that a text such as "007" reads back unchanged. A table made
// earlier with the column declared INT keeps that declaration: there a description that looks
// like an integer is kept as a number and reads back as its decimal text.
constexpr const char* createSql =
    "CREATE TABLE IF NOT EXISTS Notifications (id BLOB PRIMARY KEY, title TEXT, description TEXT, type INT, "
    "timestamp INT, attributes TEXT) WITHOUT ROWID";
constexpr const char* insertSql =
    "INSERT INTO Notifications (id,  title,  description,  type,  timestamp,  attributes)VALUES"
    "                    (?,   ?,      ?,            ?,     ?,          ?)";
constexpr const char* updateSql =
    "UPDATE Notifications SET title = ?, description = ?, type = ?, timestamp = ?, attributes = ? WHERE id = ?";
constexpr const char* selectSql =
    "SELECT id, title, description, type, timestamp, attributes FROM Notifications ORDER BY title DESC";
constexpr const char* deleteOneSql = "DELETE FROM Notifications WHERE id = ?";
constexpr const char* deleteAllSql = "DELETE FROM Notifications";
// The rows whose id the reader refuses: anything but a 16-byte blob (or NULL, which reads as the
// nil id). A text of 16 characters is refused too: a key bound as a blob never finds it.
constexpr const char* deleteUnreadableSql =
    "DELETE FROM Notifications WHERE id IS NOT NULL AND (typeof(id) != 'blob' OR length(id) != 16)";

constexpr int columnCount = 6;

// The forms chosen for each row, in a table of their own; a row's forms go with it.
constexpr const char* createFormsSql =
    "CREATE TABLE IF NOT EXISTS NotificationForms (id BLOB PRIMARY KEY, digest TEXT, version TEXT, titleForm INT, "
    "textForm INT) WITHOUT ROWID";
constexpr const char* upsertFormsSql =
    "INSERT OR REPLACE INTO NotificationForms (id, digest, version, titleForm, textForm) VALUES (?, ?, ?, ?, ?)";
constexpr const char* selectFormsSql = "SELECT digest, version, titleForm, textForm FROM NotificationForms WHERE id = ?";
constexpr const char* deleteOneFormsSql = "DELETE FROM NotificationForms WHERE id = ?";
constexpr const char* deleteAllFormsSql = "DELETE FROM NotificationForms";
constexpr const char* deleteOrphanFormsSql =
    "DELETE FROM NotificationForms WHERE id NOT IN (SELECT id FROM Notifications WHERE id IS NOT NULL)";

}  // namespace

boost::shared_ptr<Storage> Storage::create(const boost::shared_ptr<Connection>& connection) {
    return boost::make_shared<StorageSQLite>(connection);
}

StorageSQLite::StorageSQLite(const boost::shared_ptr<Connection>& connection) : connection_(connection) {
    try {
        Connection::lock_type lock(*connection_);
        auto transaction = connection_->transaction(lock);
        try {
            if (!connection_->has_table(lock, "Notifications")) connection_->execute(lock, createSql);
            connection_->execute(lock, createFormsSql);
            transaction->commit(lock);
        } catch (...) {
            transaction->rollback(lock);
            throw;
        }
    } catch (...) {
        logCurrentError();
    }
    try {
        boost::shared_ptr<velmora::sqlite::Metadata> meta;
        {
            Connection::lock_type lock(*connection_);
            meta = connection_->metadata(lock);
        }
        meta->set<int>(versionKey, Version);
    } catch (...) {
        logCurrentError();
    }
}

void StorageSQLite::logCurrentError() {
    write(velmora::log::error, "Error: " + boost::current_exception_diagnostic_information());
}

boost::optional<boost::uuids::uuid> StorageSQLite::addNotification(const Notification& notification) {
    return updateNotificationImpl({boost::none, notification.title, notification.description, notification.type,
                                   notification.timestamp, std::string()});
}

boost::optional<boost::uuids::uuid> StorageSQLite::updateNotification(const Notification& notification) {
    return updateNotificationImpl({notification.id, notification.title, notification.description, notification.type,
                                   notification.timestamp, std::string()});
}

boost::optional<boost::uuids::uuid> StorageSQLite::updateNotificationImpl(NotificationDatabaseEntry entry) {
    try {
        Connection::lock_type lock(*connection_);
        if (entry.id) {
            auto statement = connection_->statement(lock, updateSql);
            statement->bind(lock, 0, entry.title);
            statement->bind(lock, 1, entry.description);
            statement->bind(lock, 2, entry.type);
            statement->bind(lock, 3, entry.timestamp);
            statement->bind(lock, 4, entry.attributes);
            statement->bind(lock, 5, *entry.id);
            // An id without a row writes nothing, and is not reported as written.
            if (statement->execute(lock) == 0) return boost::none;
        } else {
            entry.id = velmora::generateUuid();
            auto statement = connection_->statement(lock, insertSql);
            statement->bind(lock, 0, *entry.id);
            statement->bind(lock, 1, entry.title);
            statement->bind(lock, 2, entry.description);
            statement->bind(lock, 3, entry.type);
            statement->bind(lock, 4, entry.timestamp);
            statement->bind(lock, 5, entry.attributes);
            statement->execute(lock);
        }
        return entry.id;
    } catch (...) {
        logCurrentError();
        return boost::none;
    }
}

namespace {

// Whether the read statement failed because the table is not what it reads (a missing table or
// column): SQLite's plain error code at preparation. Busy, locked, I/O and memory errors are not.
bool isSchemaError() {
    try {
        throw;
    } catch (const boost::exception& error) {
        const int* code = boost::get_error_info<velmora::sqlite::errinfo_sqlite_code_>(error);
        return code && (*code & 0xff) == SQLITE_ERROR;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::vector<Storage::Notification> StorageSQLite::notifications() {
    std::vector<Notification> result;
    bool schemaUnreadable = false;
    bool skipped = false;
    try {
        Connection::lock_type lock(*connection_);
        boost::shared_ptr<velmora::sqlite::Statement> statement;
        try {
            statement = connection_->statement(lock, selectSql);
        } catch (...) {
            schemaUnreadable = isSchemaError();
            throw;
        }
        auto reader = statement->reader(lock);
        if (!reader->eof() && reader->count() < columnCount) {
            schemaUnreadable = true;
            VELMORA_THROW(std::runtime_error("sqlite: too many fields expected"));
        }
        // A failing step (busy, locked, I/O) leaves the loop through the outer handler.
        for (; !reader->eof(); reader->next(lock)) {
            try {
                NotificationDatabaseEntry entry;
                reader->get(lock, 0, entry.id);
                reader->get(lock, 1, entry.title);
                reader->get(lock, 2, entry.description);
                reader->get(lock, 3, entry.type);
                reader->get(lock, 4, entry.timestamp);
                result.push_back({entry.id ? entry.id : velmora::generateNullUuid(), std::move(entry.title),
                                  std::move(entry.description), entry.type, entry.timestamp});
            } catch (...) {
                // One row that cannot be decoded costs only itself: left out here, deleted below.
                logCurrentError();
                skipped = true;
            }
        }
    } catch (...) {
        logCurrentError();
        // Only a table whose schema cannot be read is emptied, so that the next start begins clean;
        // a transient failure keeps every row for the next read and reads nothing this time.
        if (schemaUnreadable) clearNotifications();
        return {};
    }
    try {
        Connection::lock_type lock(*connection_);
        if (skipped) connection_->execute(lock, deleteUnreadableSql);
        connection_->execute(lock, deleteOrphanFormsSql);
    } catch (...) {
        logCurrentError();
    }
    return result;
}

void StorageSQLite::removeNotification(const boost::uuids::uuid& id) {
    try {
        Connection::lock_type lock(*connection_);
        auto statement = connection_->statement(lock, deleteOneSql);
        statement->bind(lock, 0, id);
        statement->execute(lock);
        auto forms = connection_->statement(lock, deleteOneFormsSql);
        forms->bind(lock, 0, id);
        forms->execute(lock);
    } catch (...) {
        logCurrentError();
    }
}

void StorageSQLite::clearNotifications() {
    try {
        Connection::lock_type lock(*connection_);
        connection_->execute(lock, deleteAllSql);
        connection_->execute(lock, deleteAllFormsSql);
    } catch (...) {
        logCurrentError();
    }
}

void StorageSQLite::migrate(int, int) {}

boost::optional<Storage::Forms> StorageSQLite::forms(const boost::uuids::uuid& id) {
    try {
        Connection::lock_type lock(*connection_);
        auto statement = connection_->statement(lock, selectFormsSql);
        statement->bind(lock, 0, id);
        auto reader = statement->reader(lock);
        if (reader->eof()) return boost::none;
        Forms forms;
        reader->get(lock, 0, forms.digest);
        reader->get(lock, 1, forms.views);
        reader->get(lock, 2, forms.title);
        reader->get(lock, 3, forms.text);
        return forms;
    } catch (...) {
        logCurrentError();
        return boost::none;
    }
}

void StorageSQLite::setForms(const boost::uuids::uuid& id, const Forms& forms) {
    try {
        Connection::lock_type lock(*connection_);
        auto statement = connection_->statement(lock, upsertFormsSql);
        statement->bind(lock, 0, id);
        statement->bind(lock, 1, forms.digest);
        statement->bind(lock, 2, forms.views);
        statement->bind(lock, 3, forms.title);
        statement->bind(lock, 4, forms.text);
        statement->execute(lock);
    } catch (...) {
        logCurrentError();
    }
}

}  // namespace Notification
