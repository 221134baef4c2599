import QtQml 2.15
import velmora.mvvm 1.0 as Mvvm

QtObject {
    // Without a manager the singleton is not available: it offers no methods.
    property bool present: typeof Mvvm.Dialog.showDialog === "function"
    property int floating: present ? Mvvm.Dialog.FloatingDialog : -1
}
