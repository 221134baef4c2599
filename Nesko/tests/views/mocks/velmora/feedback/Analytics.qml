// Stands in for the statistics sender: it records the events it is given.
pragma Singleton
import QtQuick

QtObject {
    property var events: []
    function addEvent(category, action) { events = events.concat([category + "/" + action]) }
}
