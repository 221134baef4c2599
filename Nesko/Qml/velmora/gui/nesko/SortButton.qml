// The sort button of a list header: a menu of sort modes and, where an order applies, sort orders.
import QtQuick
import QtQuick.Controls as C
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.IconButton {
    id: root
    objectName: "sortButton"
    required property var sortModeModel
    required property int currentSortMode
    required property int currentSortOrder
    property int unorderedSortMode: -1
    property var sortOrderModel: [
        { name: qsTr("Ascending"), sortOrder: Qt.AscendingOrder },
        { name: qsTr("Descending"), sortOrder: Qt.DescendingOrder }
    ]
    property var __menu: null
    signal sortModeChanged(int sortMode)
    signal sortOrderChanged(int sortOrder)

    function hide() {
        if (__menu) {
            __menu.destroy()
            __menu = null
        }
    }

    tooltipText: qsTr("Sort")
    tooltipAlign: Qt.AlignRight
    iconSource: "qrc:/image/sort.png"
    normalColor: Gui.Theme.palette.mediumGrayBaseColor
    Accessible.name: tooltipText

    onClicked: {
        if (__menu) {
            hide()
            return
        }
        __menu = menuComponent.createObject(root)
        __menu.x = root.width - __menu.width
        __menu.y = root.height + 16
        __menu.open()
    }

    Component {
        id: menuComponent
        NeskoGui.Menu {
            id: menu
            readonly property bool ordered: root.sortOrderModel.length > 0 && root.currentSortMode !== root.unorderedSortMode
            onAboutToHide: {
                root.forceActiveFocus()
                Qt.callLater(function() {
                    if (!root.containsMouse)
                        root.hide()
                })
            }
            Repeater {
                model: root.sortModeModel
                NeskoGui.MenuItem {
                    required property var modelData
                    objectName: "sortModeItem"
                    width: menu.width
                    height: 40
                    implicitHeight: 40
                    checkable: true
                    radioSelectable: true
                    text: modelData.name
                    checked: modelData.sortMode === root.currentSortMode
                    onTriggered: root.sortModeChanged(modelData.sortMode)
                }
            }
            NeskoGui.MenuSeparator { objectName: "sortSeparator"; visible: menu.ordered; height: visible ? implicitHeight : 0 }
            Repeater {
                model: root.sortOrderModel
                NeskoGui.MenuItem {
                    required property var modelData
                    objectName: "sortOrderItem"
                    width: menu.width
                    hidden: !menu.ordered
                    checkable: true
                    radioSelectable: true
                    text: modelData.name
                    checked: modelData.sortOrder === root.currentSortOrder
                    onTriggered: root.sortOrderChanged(modelData.sortOrder)
                }
            }
        }
    }
}
