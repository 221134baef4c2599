// A clickable icon painted in a colour that follows hover and press. Without an assigned pressed
// colour the button dims to half while pressed.
import QtQuick
import QtQuick.Window
import velmora.gui 1.0 as Gui

Item {
    id: root
    property alias iconSource: icon.source
    property color normalColor: "#000000"
    property color hoveredColor: "#116cd6"
    property color pressedColor
    property alias cursorShape: mouseArea.cursorShape
    property alias propagateComposedEvents: mouseArea.propagateComposedEvents
    readonly property alias containsMouse: mouseArea.containsMouse
    readonly property alias containsPress: mouseArea.containsPress
    property int padding: 0
    property bool __pressedColorAssigned: false
    signal clicked(var mouse)

    onPressedColorChanged: __pressedColorAssigned = true
    clip: true
    implicitWidth: icon.implicitWidth + 2 * padding
    implicitHeight: icon.implicitHeight + 2 * padding
    opacity: enabled && (__pressedColorAssigned || !containsPress) ? 1 : 0.5

    Image {
        id: icon
        anchors.centerIn: parent
        visible: false
    }

    // The icon in the current colour, made from the ready icon at its size on this screen.
    Image {
        readonly property color paint: root.containsPress && root.__pressedColorAssigned ? root.pressedColor
                                     : root.containsMouse ? root.hoveredColor : root.normalColor
        anchors.fill: icon
        asynchronous: false
        source: icon.status === Image.Ready ? Gui.RecoloredImages.url(paint, icon.source, Screen.devicePixelRatio) : ""
        sourceSize: Qt.size(icon.implicitWidth, icon.implicitHeight)
        opacity: paint.a
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: function(mouse) {
            root.clicked(mouse)
            mouse.accepted = !propagateComposedEvents
        }
    }
}
