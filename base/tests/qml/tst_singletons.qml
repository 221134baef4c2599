import QtQuick 2.15
import QtTest 1.2
import velmora.base 1.0 as Base

TestCase {
    name: "Singletons"

    function test_services() {
        verify(Base.FileSystem !== null)
        verify(Base.Transform !== null)
        verify(Base.Url !== null)
        verify(Base.Version !== null)
        verify(Base.Sandbox !== null)
        verify(Base.CrashDump !== null)
        verify(Base.AutoStart !== null)
        verify(Base.SystemSleep !== null)
        compare(Base.SystemSleep.available, true)
        compare(Base.Platform.isLinux(), true)
        compare(Base.CrashDump.numberOfCrashes, 0)
        // The desktop's dark preference for the theme: none announced without a settings portal.
        verify(Base.MacDock !== null)
        compare(Base.MacDock.hasPreference, false)
        compare(Base.MacDock.prefersDark, false)
    }

    // The factories answer null; the engine then hands out an empty object without operations.
    function test_services_not_started_have_nothing() {
        compare(Base.Log.info, undefined)
        compare(Base.NetworkReachability.reachable, undefined)
    }

    function test_uncreatable_types_say_why_data() {
        return [
            { tag: "Action", type: "Action", text: "Cant'create Base::Action!" },
            { tag: "NotifyListModel", type: "NotifyListModel", text: "Cant'create Base::NotifyListModel!" },
            { tag: "NotifySelectionModel", type: "NotifySelectionModel", text: "Cant'create Base::NotifySelectionModel!" }
        ]
    }

    function test_uncreatable_types_say_why(data) {
        var message = ""
        try {
            Qt.createQmlObject("import velmora.base 1.0 as B; B." + data.type + " {}", this)
        } catch (error) {
            message = error.qmlErrors.map(function (e) { return e.message }).join("\n")
        }
        verify(message.indexOf(data.text) >= 0, message)
    }
}
