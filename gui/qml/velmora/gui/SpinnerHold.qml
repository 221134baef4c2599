// Holds the shared spinner clock while `turning` is true, and lets it go when it turns false or the
// hold is destroyed: a spinner binds `turning` to whether it shows and turns.
import QtQml
import velmora.gui 1.0 as Gui

QtObject {
    property bool turning: false
    property bool __holding: false

    function __follow() {
        if (turning === __holding) return
        __holding = turning
        if (__holding) Gui.SpinnerTimer.hold()
        else Gui.SpinnerTimer.release()
    }
    onTurningChanged: __follow()
    Component.onCompleted: __follow()
    Component.onDestruction: {
        if (!__holding) return
        __holding = false
        Gui.SpinnerTimer.release()
    }
}
