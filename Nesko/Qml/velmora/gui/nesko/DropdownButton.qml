// A split button: a click on the left part emits buttonClicked, the arrow part opens the list.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.1 as Gui

Gui.ComboBox {
    id: root
    property color backgroundColor: Gui.Theme.palette.lightGrayBaseColor
    property color hoveredColor: Gui.Theme.palette.listHoveredColor
    property color pressedColor: Gui.Theme.palette.listPressedColor
    signal buttonClicked()

    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    indicatorSource: popup.visible ? "qrc:/image/arrow-up.png" : "qrc:/image/arrow-down.png"
    contentHorizontalPadding: 10

    background: Rectangle {
        id: backgroundRect
        radius: 2
        color: root.backgroundColor
        Rectangle {
            x: parent.width - 41
            width: 1
            height: parent.height
            color: Gui.Theme.palette.lightBaseColor
        }
    }

    // The left part is a button of its own. It lies above the control, which would otherwise take
    // the press and open the list.
    MouseArea {
        id: buttonArea
        objectName: "buttonArea"
        z: 1
        width: root.width - 41
        height: root.height
        hoverEnabled: true
        enabled: root.enabled
        onClicked: root.buttonClicked()
    }

    popup: T.Popup {
        y: root.height + 4
        width: root.width
        topPadding: 8
        bottomPadding: 8
        implicitHeight: list.contentHeight + 16
        height: Math.min(implicitHeight, root.Window.height > 0 ? root.Window.height : implicitHeight)
        contentItem: ListView { id: list; clip: true; model: root.delegateModel; currentIndex: root.highlightedIndex }
        background: Rectangle {
            color: root.backgroundColor
            radius: 2
            Gui.Shadow { z: -1; anchors.fill: parent; cornerRadius: parent.radius; color: Qt.rgba(0, 0, 0, 0.1); verticalOffset: 4; radius: 5 }
        }
    }

    states: [
        State { name: "DisabledState"; when: !root.enabled
            PropertyChanges { target: backgroundRect; opacity: Gui.Theme.palette.disabledOpacity } },
        State { name: "PressedState"; when: root.pressed || buttonArea.pressed
            PropertyChanges { target: backgroundRect; color: root.pressedColor } },
        State { name: "HoveredState"; when: root.hovered || buttonArea.containsMouse
            PropertyChanges { target: backgroundRect; color: root.hoveredColor } }
    ]
}
