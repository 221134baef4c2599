// A horizontally scrolling row of tab links with fading arrows at the ends that can still scroll.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    required property var tabsModel
    property int selectedIndex: 0
    property color backgroundColor: "transparent"
    property int scrollSpeed: 600
    property int pageScrollSpeed: 1.5 * scrollSpeed

    implicitHeight: 40

    Flickable {
        id: strip
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.HorizontalFlick
        interactive: contentWidth > width
        contentWidth: tabsRow.width
        contentHeight: height

        Row {
            id: tabsRow
            spacing: 8
            Repeater {
                model: root.tabsModel
                NeskoGui.TabLink {
                    required property var modelData
                    required property int index
                    text: modelData.title
                    iconSource: modelData.iconSource ? modelData.iconSource : ""
                    selected: index === root.selectedIndex
                    onActivated: root.selectedIndex = index
                }
            }
        }

        WheelHandler {
            enabled: strip.interactive
            onWheel: function(event) {
                const delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y
                strip.flick(delta > 0 ? root.scrollSpeed : -root.scrollSpeed, 0)
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Gui.Theme.palette.borderColor
    }

    component EndOverlay: Item {
        id: overlay
        property bool leftEnd: true
        width: 60
        height: 40
        Rectangle {
            anchors.fill: parent
            rotation: overlay.leftEnd ? 0 : 180
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: root.backgroundColor }
                GradientStop { position: 0.4; color: root.backgroundColor }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        MouseArea {
            x: overlay.leftEnd ? 0 : parent.width * 0.2
            width: parent.width * 0.8
            height: parent.height
        }
        NeskoGui.IconButton {
            anchors.verticalCenter: parent.verticalCenter
            x: overlay.leftEnd ? 0 : parent.width - width
            iconSource: "qrc:/image/arrow-right.png"
            iconRotation: overlay.leftEnd ? 180 : 0
            backgroundVisible: false
            onClicked: strip.flick(overlay.leftEnd ? root.pageScrollSpeed : -root.pageScrollSpeed, 0)
        }
    }

    EndOverlay { leftEnd: true; visible: strip.interactive && !strip.atXBeginning }
    EndOverlay { leftEnd: false; anchors.right: parent.right; visible: strip.interactive && !strip.atXEnd }
}
