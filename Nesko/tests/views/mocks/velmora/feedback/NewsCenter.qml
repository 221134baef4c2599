// Stands in for the news centre: the story list and the counters the widgets read.
pragma Singleton
import QtQuick

QtObject {
    property ListModel news: ListModel {}
    property int receivedCount: 0
    property int seeAllCount: 0
    property int filterUpdates: 0
    function seeAll() { ++seeAllCount }
    function updateNewsFilter() { ++filterUpdates }
}
