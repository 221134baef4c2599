// Stands in for the notification centre: the two published lists and the unseen counter.
pragma Singleton
import QtQuick

QtObject {
    property int unseenNotificationsCount: 0
    property ListModel newNotifications: ListModel {}
    property ListModel userNotificationList: ListModel {}
    property int clearCount: 0
    function clearNotifications() {
        ++clearCount
        userNotificationList.clear()
    }
}
