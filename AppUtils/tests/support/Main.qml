// The test product's main window: the shell's window base with a tooltip item of its own.
import QtQuick
import velmora.view.apputils 1.0 as AppUtils

AppUtils.Main {
    windowTooltip: Item {}
    dialogMinWidth: 300
    dialogMinHeight: 200
    AppUtils.MainCommon { dialogTitle: "Shell Test Product" }
}
