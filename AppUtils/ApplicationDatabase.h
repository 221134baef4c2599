// The application database "app.db" with the storages that live in it: the notification store
// and the news store, both on the database's one shared connection.
#pragma once

#include "base/ApplicationDatabase.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Notification {
class Storage;
}
namespace Feedback {
class NewsStorage;
}

namespace AppUtils::Qml {

class ApplicationDatabase : public Base::ApplicationDatabase {
public:
    // Opens (or creates) the database at the UTF-8 path with its storages; throws what opening
    // the database throws (Base::AppDbCreationError, the SQLite layer's errors).
    static boost::shared_ptr<ApplicationDatabase> create(const std::string& path);

    explicit ApplicationDatabase(const std::string& path);
    ~ApplicationDatabase() override;

    virtual boost::shared_ptr<Notification::Storage> notificationsStorage() const = 0;
    virtual boost::shared_ptr<Feedback::NewsStorage> newsStorage() const;
};

class ApplicationDatabaseSQLite : public virtual ApplicationDatabase {
public:
    explicit ApplicationDatabaseSQLite(const std::string& path);
    ~ApplicationDatabaseSQLite() override;

    boost::shared_ptr<Notification::Storage> notificationsStorage() const override;
    boost::shared_ptr<Feedback::NewsStorage> newsStorage() const override;

private:
    boost::shared_ptr<Notification::Storage> notificationsStorage_;
    boost::shared_ptr<Feedback::NewsStorage> newsStorage_;
};

}  // namespace AppUtils::Qml
