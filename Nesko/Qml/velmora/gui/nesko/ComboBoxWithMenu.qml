// A title, a value and an arrow; a click, Down or Space opens a menu of choices. The property name
// forcedMenuIndexСhecked carries a Cyrillic "С" (U+0421) that views bind to; keep it as it is.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

FocusScope {
    id: root
    property var model: null
    property alias title: titleLabel.text
    property string currentValue: ""
    property alias elide: valueLabel.elide
    property Component menu: defaultMenu
    readonly property alias indicator: arrow
    property color indicatorColor: Gui.Theme.palette.mediumGrayBaseColor
    property color textColor: Gui.Theme.palette.textColor
    property int menuVAlign: Qt.AlignBottom
    property int popupX: -6
    property int popupY: {
        if (__menu && root.Window.window) {
            const bottom = mapToItem(null, 0, height + 16).y
            if (bottom > root.Window.height || menuVAlign === Qt.AlignTop)
                return -__menu.height - 8
        }
        return height + 8
    }
    property int valuePadding: 6
    property int indicatorPadding: 4
    property int forcedMenuIndexСhecked: -1
    property int menuWidth: 200
    property int labelMaximumWidth: -1
    property int tooltipAlign: Qt.AlignHCenter
    property int tooltipVAlign: Qt.AlignBottom
    property var disabledDelegates: []
    property bool tooltipVisible: implicitWidth > width
    property string tooltipText: currentValue
    readonly property int minimumWidth: arrow.width + indicatorPadding
    property var __menu: null
    property bool __openedByKeyboard: false
    signal indexChanged(int index)

    activeFocusOnTab: true
    implicitWidth: titleLabel.implicitWidth + valuePadding + valueLabel.implicitWidth + indicatorPadding + arrow.width
    implicitHeight: Math.max(titleLabel.implicitHeight, arrow.height)
    Accessible.role: Accessible.ComboBox
    Accessible.name: title + ": " + currentValue

    function __entries() {
        if (!model)
            return []
        return model.list !== undefined ? model.list : model
    }

    function toggleMenu(byKeyboard) {
        if (__menu) {
            __menu.destroy()
            __menu = null
            return
        }
        if (!root.activeFocus && !hoverArea.containsMouse)
            return
        __openedByKeyboard = byKeyboard
        __menu = menu.createObject(root)
        __menu.x = Qt.binding(function() { return root.popupX })
        __menu.y = Qt.binding(function() { return root.popupY })
        __menu.aboutToHide.connect(function() {
            root.forceActiveFocus()
            if (!hoverArea.containsMouse) {
                const closing = root.__menu
                root.__menu = null
                if (closing)
                    closing.destroy()
            }
        })
        __menu.open()
        if (byKeyboard)
            Qt.callLater(function() { if (root.__menu && root.__menu.itemAt(0)) root.__menu.itemAt(0).forceActiveFocus() })
    }

    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Down || event.key === Qt.Key_Space) {
            toggleMenu(true)
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -6
        radius: 2
        color: Gui.Theme.palette.grayBaseColorWithAlpha
        visible: hoverArea.containsMouse || root.activeFocus
    }

    Row {
        anchors.fill: parent
        NeskoGui.Label {
            id: titleLabel
            anchors.verticalCenter: parent.verticalCenter
            color: Gui.Theme.palette.mediumGrayBaseColor
            elide: Text.ElideRight
            width: root.labelMaximumWidth >= 0
                   ? Math.min(implicitWidth, root.labelMaximumWidth - root.indicatorPadding - arrow.width) : implicitWidth
        }
        Item {
            width: Math.max(0, root.width - titleLabel.width - root.valuePadding - valueLabel.width - root.indicatorPadding - arrow.width)
            height: 1
        }
        Item { width: root.valuePadding; height: 1 }
        NeskoGui.Label {
            id: valueLabel
            anchors.verticalCenter: parent.verticalCenter
            text: root.currentValue
            color: root.textColor
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            width: Math.max(1, Math.min(implicitWidth, root.width - titleLabel.width - root.valuePadding - root.indicatorPadding - arrow.width))
        }
        Item { width: root.indicatorPadding; height: 1 }
        Gui.ColoredImage {
            id: arrow
            anchors.verticalCenter: parent.verticalCenter
            source: root.__menu ? "qrc:/image/arrow-up.png" : "qrc:/image/arrow-down.png"
            color: titleLabel.color
        }
    }

    MouseArea {
        id: hoverArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (typeof windowTooltip !== "undefined" && windowTooltip)
                windowTooltip.hideTooltip()
            root.forceActiveFocus()
            root.toggleMenu(false)
        }
        onContainsMouseChanged: {
            if (typeof windowTooltip === "undefined" || !windowTooltip)
                return
            if (containsMouse && root.tooltipVisible && !root.__menu)
                windowTooltip.showTooltip(root.tooltipText, root, root.tooltipAlign, root.tooltipVAlign)
            else if (!containsMouse)
                windowTooltip.hideTooltip()
        }
    }

    Component {
        id: defaultMenu
        NeskoGui.Menu {
            id: choiceMenu
            minimumImplicitWidth: root.menuWidth
            Instantiator {
                model: root.__entries()
                delegate: NeskoGui.MenuItem {
                    required property var modelData
                    required property int index
                    text: modelData && modelData.text !== undefined ? modelData.text : modelData
                    radioSelectable: true
                    checkable: true
                    checked: (root.model && root.model.index === index) || root.forcedMenuIndexСhecked === index
                    enabled: root.disabledDelegates.indexOf(index) < 0
                    hidden: !!modelData && modelData.visible === false
                    onTriggered: {
                        if (root.model && root.model.index !== undefined)
                            root.model.index = index
                        root.indexChanged(index)
                    }
                }
                onObjectAdded: function(index, object) { if (!object.hidden) choiceMenu.addItem(object) }
                onObjectRemoved: function(index, object) { choiceMenu.removeItem(object) }
            }
        }
    }
}
