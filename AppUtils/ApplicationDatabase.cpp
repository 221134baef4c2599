/*
 * Opens the application's database through a factory that hands out the SQLite class as its
 * abstract base, so callers reach the stores only through the virtual getters.
 */
#include "AppUtils/ApplicationDatabase.h"

#include "feedback/NewsStorage.h"
#include "notification/Storage.h"

#include <boost/make_shared.hpp>

namespace AppUtils::Qml {

boost::shared_ptr<ApplicationDatabase> ApplicationDatabase::create(const std::string& path) {
    return boost::make_shared<ApplicationDatabaseSQLite>(path);
}

ApplicationDatabase::ApplicationDatabase(const std::string& path) : Base::ApplicationDatabase(path) {}

ApplicationDatabase::~ApplicationDatabase() = default;

// A database class that does not override this has no news store, so callers can receive an empty
// pointer.
boost::shared_ptr<Feedback::NewsStorage> ApplicationDatabase::newsStorage() const { return {}; }

// The base comes first because both stores are created from its connection_. As that base is
// virtual, a class derived from this one must pass it the path itself.
ApplicationDatabaseSQLite::ApplicationDatabaseSQLite(const std::string& path)
    : ApplicationDatabase(path),
      notificationsStorage_(Notification::Storage::create(connection_)),
      newsStorage_(Feedback::NewsStorage::create(connection_)) {}

// The news store goes first, then the notification store; the base then closes the connection.
ApplicationDatabaseSQLite::~ApplicationDatabaseSQLite() = default;

boost::shared_ptr<Notification::Storage> ApplicationDatabaseSQLite::notificationsStorage() const {
    return notificationsStorage_;
}

boost::shared_ptr<Feedback::NewsStorage> ApplicationDatabaseSQLite::newsStorage() const { return newsStorage_; }

}  // namespace AppUtils::Qml
