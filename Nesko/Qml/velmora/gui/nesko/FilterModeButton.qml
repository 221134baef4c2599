// The filter button of a list header: a menu of filters, each a bit of the set of active filters.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.IconButton {
    id: root
    required property var filterModeModel
    required property int formatFilters
    property var __menu: null
    signal toggleFilter(int filter, bool checked)

    function hide() {
        if (__menu) {
            __menu.destroy()
            __menu = null
        }
    }

    tooltipText: qsTr("Filter")
    tooltipAlign: Qt.AlignRight
    iconSource: "qrc:/image/funnel.png"
    normalColor: Gui.Theme.palette.mediumGrayBaseColor
    Accessible.name: tooltipText

    onClicked: {
        if (__menu) {
            hide()
            return
        }
        __menu = menuComponent.createObject(root)
        __menu.x = root.width
        __menu.y = root.height + 16
        __menu.open()
    }

    Component {
        id: menuComponent
        NeskoGui.Menu {
            id: menu
            onAboutToHide: Qt.callLater(root.hide)
            Repeater {
                model: root.filterModeModel
                NeskoGui.MenuItem {
                    required property var modelData
                    objectName: "filterModeItem"
                    width: menu.width
                    checkable: true
                    radioSelectable: true
                    text: modelData.name
                    checked: (root.formatFilters & modelData.filter) !== 0
                    onTriggered: root.toggleFilter(modelData.filter, (root.formatFilters & modelData.filter) === 0)
                }
            }
        }
    }
}
