// Nesko menu: items are Nesko menu items, the list scrolls only when taller than the menu.
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

T.Menu {
    id: root
    property int minimumImplicitWidth: 200
    property bool hidden: false
    property string subMenuSelectedValue: ""
    property string subMenuContext: ""

    margins: 4
    overlap: -4
    implicitWidth: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry && entry.visible)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return Math.ceil(Math.min(400, Math.max(minimumImplicitWidth, widest))) + leftPadding + rightPadding
    }
    implicitHeight: contentHeight + topPadding + bottomPadding

    Component.onCompleted: {
        // As the sub-menu of an item that can hide, the item hides with the menu.
        if (parent && parent.subMenu === root && parent.hidden !== undefined)
            parent.hidden = Qt.binding(function() { return root.hidden })
    }

    delegate: NeskoGui.MenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: root.contentModel
        interactive: contentHeight > height
        clip: true
        currentIndex: root.currentIndex
        ScrollIndicator.vertical: ScrollIndicator {}
    }

    background: Rectangle {
        implicitWidth: root.minimumImplicitWidth
        color: Gui.Theme.palette.popupBackgroundColor
        radius: 2
        Gui.Shadow { z: -1; anchors.fill: parent; cornerRadius: parent.radius; color: Qt.rgba(0, 0, 0, 0.1); verticalOffset: 5; radius: 8 }
    }
}
