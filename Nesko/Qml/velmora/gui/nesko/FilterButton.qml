// A show-filter icon button that turns into a filter box while in use.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    readonly property bool active: box.visible
    readonly property alias text: searchBox.text
    property bool __boxActive: false

    function show() {
        scope.forceActiveFocus()
        searchBox.forceActiveFocus()
        searchBox.selectAll()
        __evaluate()
    }
    function hide() {
        searchBox.clear()
        __boxActive = false
        showButton.forceActiveFocus()
    }
    function __evaluate() {
        __boxActive = scope.activeFocus || searchBox.text !== ""
    }

    implicitWidth: active ? 100 : showButton.implicitWidth
    implicitHeight: active ? 40 : showButton.implicitHeight

    Shortcut {
        sequences: [StandardKey.Find]
        enabled: root.visible && root.enabled
        onActivated: root.show()
    }
    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: root.visible && root.enabled && root.active
        onActivated: root.hide()
    }

    FocusScope {
        id: scope
        anchors.fill: parent
        onActiveFocusChanged: root.__evaluate()

        Item {
            id: box
            anchors.fill: parent
            visible: root.__boxActive
            NeskoGui.SearchBox {
                id: searchBox
                objectName: "filterBox"
                anchors.fill: parent
                backgroundColor: Gui.Theme.palette.lightBaseColor
                iconVisible: false
                placeholderText: qsTr("Search among the downloaded items")
                leftPadding: 10 + showButton.width + 4
                activeFocusOnTab: box.visible
                onCleared: forceActiveFocus()
                onTextChanged: root.__evaluate()
            }
            Gui.IconButton {
                objectName: "hideFilterButton"
                anchors.verticalCenter: parent.verticalCenter
                x: 10
                iconSource: "qrc:/image/list-search.png"
                normalColor: Gui.Theme.palette.textSecondaryColor
                tooltipText: qsTr("Hide Filter Box")
                tooltipAlign: Qt.AlignLeft
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: tooltipText
                Keys.onSpacePressed: root.hide()
                onClicked: root.hide()
            }
        }
    }

    NeskoGui.IconButton {
        id: showButton
        objectName: "showFilterButton"
        visible: !box.visible
        iconSource: "qrc:/image/list-search.png"
        normalColor: Gui.Theme.palette.textSecondaryColor
        tooltipText: qsTr("Show Filter Box")
        tooltipAlign: Qt.AlignRight
        onClicked: root.show()
    }
}
