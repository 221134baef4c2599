// Remembers across runs how far the user got with each news story: one row per story in the
// table "News" of the application database, with the table's schema version kept under
// "NewsStorageVersion" in the database's "meta" table. Older tables are upgraded on creation;
// a failed upgrade is rolled back as a whole and leaves the version key as it was.
#pragma once

#include "base/Logger.h"
#include "feedback/Analytics.h"

#include <boost/shared_ptr.hpp>

#include <QUuid>

#include <optional>
#include <string>

namespace velmora::sqlite {
class Connection;
}

namespace Feedback {

struct NewsFragmentDatabaseEntry {
    std::string id;
    int state = 0;
};

class NewsStorage {
public:
    enum State { New = 0, Seen = 1, Watched = 2 };

    // Makes the SQLite store on the connection and prepares its table.
    static boost::shared_ptr<NewsStorage> create(const boost::shared_ptr<velmora::sqlite::Connection>& connection);

    virtual ~NewsStorage() = default;
    // Empty when the story has no row. Store errors are thrown.
    virtual std::optional<State> state(const QUuid& id) const = 0;
    // Inserts or overwrites the story's row; store errors are logged and swallowed.
    virtual void setState(const QUuid& id, State state) = 0;
    // Upgrades the table from one schema version to another; false when the upgrade failed and
    // was rolled back.
    virtual bool migrate(int from, int to) = 0;
};

class StorageSQLite : public NewsStorage, Base::Logger<FeedbackChannel, StorageSQLite> {
public:
    static constexpr const char* versionKey = "NewsStorageVersion";
    static constexpr const char* legacyVersionKey = "StorageVersion";
    static constexpr int Version = 2;

    explicit StorageSQLite(const boost::shared_ptr<velmora::sqlite::Connection>& connection);

    std::optional<State> state(const QUuid& id) const override;
    void setState(const QUuid& id, State state) override;
    bool migrate(int from, int to) override;

    // The row key of a story: the braced, lower-case text form of its UUID.
    static std::string key(const QUuid& id);

private:
    std::optional<NewsFragmentDatabaseEntry> queryNewsFragmentImpl(const std::string& id) const;
    void updateNewsFragmentImpl(const NewsFragmentDatabaseEntry& entry);
    void migrate_1_2();

    boost::shared_ptr<velmora::sqlite::Connection> connection_;
};

}  // namespace Feedback
