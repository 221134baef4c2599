/*
 * Holds one SQLite connection for its whole life and gates it at construction: a file that fails
 * the check never yields an object. Each use of the connection takes its lock in a short scope.
 * Metadata calls fetch a view under that lock and work through the view afterwards.
 */
#include "base/ApplicationDatabase.h"

#include "base/Log.h"

#include "velmora/sqlite/Connection.h"
#include "velmora/sqlite/Metadata.h"
#include "velmora/sqlite/SQLiteAPI.h"

#include <boost/exception/diagnostic_information.hpp>

namespace Base {

using velmora::sqlite::Connection;

ApplicationDatabase::ApplicationDatabase(const std::string& path) {
    connection_ = Connection::open(path, velmora::sqlite::open_readwrite | velmora::sqlite::open_create);
    std::string report;
    bool sound = false;
    {
        Connection::lock_type lock(*connection_);
        sound = connection_->quick_integrity_check(lock, report, -1);
    }
    if (!sound) {
        // A throwing constructor never reaches the destructor, so the connection is closed here
        // explicitly, after the block above has released its lock.
        connection_->close();
        throw AppDbCreationError(report);
    }
    // Order matters: with exclusive locking set before the first WAL access, SQLite keeps the WAL
    // index in heap memory instead of a shared-memory file.
    for (const char* statement : {"PRAGMA locking_mode = EXCLUSIVE", "PRAGMA synchronous = NORMAL",
                                  "PRAGMA journal_mode = WAL", "PRAGMA temp_store = MEMORY"}) {
        Connection::lock_type lock(*connection_);
        connection_->execute(lock, statement);
    }
}

ApplicationDatabase::~ApplicationDatabase() {
    if (!connection_) return;
    try {
        Connection::lock_type lock(*connection_);
        connection_->close(lock);
    } catch (...) {
        // Statements of a storage are still alive: the connection stays open and is closed by its
        // own destructor once the last holder lets go. Never end the process for this.
        Log::error(QStringLiteral("ApplicationDatabase"),
                   QStringLiteral("Failed to close the application database; closing deferred: %1")
                       .arg(QString::fromStdString(boost::current_exception_diagnostic_information())));
    }
}

void ApplicationDatabase::setMetadata(const std::string& name, const std::string& value) {
    boost::shared_ptr<velmora::sqlite::Metadata> view;
    {
        Connection::lock_type lock(*connection_);
        view = connection_->metadata(lock);
    }
    // The lock is already released here, so a metadata() call followed by setMetadata() is not one
    // atomic step.
    view->set<std::string>(name, value);
}

std::string ApplicationDatabase::metadata(const std::string& name) const {
    boost::shared_ptr<velmora::sqlite::Metadata> view;
    {
        Connection::lock_type lock(*connection_);
        view = connection_->metadata(lock);
    }
    // The empty default makes a missing name indistinguishable from a stored empty value.
    return view->get<std::string>(name, std::string());
}

}  // namespace Base
