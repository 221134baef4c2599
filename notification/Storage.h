// Keeps the preserved notifications across runs in the table "Notifications" of the application
// database, and beside it, in the table "NotificationForms", the forms the gauge of outside text
// chose for each row's title and text (base/OutsideText.h), so that a row is not measured again at
// every start, nor after an update that left its views as they were. The centre sees only the abstract Storage; StorageSQLite is the one store, on the
// application database's shared connection. No operation lets an exception out: failures become
// one error line on the store's logger.
#pragma once

#include "base/Logger.h"

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/uuid/uuid.hpp>

#include <string>
#include <vector>

namespace velmora::sqlite {
class Connection;
}

namespace Notification {

struct NotificationChannel {
    static constexpr const char* name = Base::LogChannel::notification;
};

// One row of the table.
struct NotificationDatabaseEntry {
    boost::optional<boost::uuids::uuid> id;
    std::string title;
    std::string description;
    int type = 0;
    long long timestamp = 0;
    std::string attributes;  // always written empty, never read back into a record
};

class Storage {
public:
    // The record exchanged with the centre; texts in UTF-8, the time in seconds since the epoch.
    struct Notification {
        boost::optional<boost::uuids::uuid> id;
        std::string title;
        std::string description;
        int type = 0;
        long long timestamp = 0;
    };

    // The forms chosen for a row: valid for the row's title and text as they are shown in their
    // forms (their digest) and for the views that were measured (their key, kept in the column
    // "version": Base::OutsideText::viewsKey).
    struct Forms {
        std::string digest;
        std::string views;
        int title = 0;
        int text = 0;
    };

    static boost::shared_ptr<Storage> create(const boost::shared_ptr<velmora::sqlite::Connection>& connection);

    virtual ~Storage() = default;
    // The id of the new row; none when the row could not be written. An id in the record is ignored.
    virtual boost::optional<boost::uuids::uuid> addNotification(const Notification& notification) = 0;
    // Every readable row, title descending. Unreadable rows are left out and deleted.
    virtual std::vector<Notification> notifications() = 0;
    // Writes the record over its row (a new row when it has no id); none when nothing was written.
    virtual boost::optional<boost::uuids::uuid> updateNotification(const Notification& notification) = 0;
    virtual void removeNotification(const boost::uuids::uuid& id) = 0;
    virtual void clearNotifications() = 0;
    virtual void migrate(int from, int to) = 0;
    // The forms kept for the row `id`; none when none are. A store that keeps none measures its
    // rows at every start.
    virtual boost::optional<Forms> forms(const boost::uuids::uuid& id) {
        (void)id;
        return boost::none;
    }
    virtual void setForms(const boost::uuids::uuid& id, const Forms& forms) {
        (void)id;
        (void)forms;
    }
};

class StorageSQLite : public Storage, Base::Logger<NotificationChannel, StorageSQLite> {
public:
    static constexpr int Version = 1;
    static constexpr const char* versionKey = "NotificationsStorageVersion";

    // Creates the table when it is missing and writes the version; never fails (errors are logged).
    explicit StorageSQLite(const boost::shared_ptr<velmora::sqlite::Connection>& connection);

    boost::optional<boost::uuids::uuid> addNotification(const Notification& notification) override;
    std::vector<Notification> notifications() override;
    boost::optional<boost::uuids::uuid> updateNotification(const Notification& notification) override;
    void removeNotification(const boost::uuids::uuid& id) override;
    void clearNotifications() override;
    void migrate(int from, int to) override;
    boost::optional<Forms> forms(const boost::uuids::uuid& id) override;
    void setForms(const boost::uuids::uuid& id, const Forms& forms) override;

private:
    boost::optional<boost::uuids::uuid> updateNotificationImpl(NotificationDatabaseEntry entry);
    void logCurrentError();

    boost::shared_ptr<velmora::sqlite::Connection> connection_;
};

}  // namespace Notification
