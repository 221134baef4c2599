// The family's title setter: the window's title is the application name.
import QtQuick
import velmora.view.apputils 1.0 as AppUtils

AppUtils.MainCommon {
    dialogTitle: Qt.application.name
}
