// A single-line text field with a placeholder, a context menu and an optional pattern of characters
// that are stripped from every change of the text.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.0 as Gui

T.TextField {
    id: root
    property alias placeholderPixelSize: placeholder.font.pixelSize
    property alias placeholderTextOpacity: placeholder.opacity
    property int contentState: Gui.TextFieldStates.DefaultState
    readonly property bool contextMenuVisible: !!menu && !!menu.visible
    property var menu: null
    property var removePattern: null

    implicitWidth: 400
    implicitHeight: 40
    font.pixelSize: Gui.Theme.textMetrics.pixelSize
    selectByMouse: true
    passwordCharacter: "\u2022"
    color: Gui.Theme.palette.textColor
    opacity: enabled ? 1 : Gui.Theme.palette.disabledOpacity
    selectedTextColor: Gui.Theme.palette.highlightedTextColor
    selectionColor: Gui.Theme.palette.highlightColor
    verticalAlignment: TextInput.AlignVCenter

    onTextChanged: {
        if (removePattern instanceof RegExp) {
            const pattern = new RegExp(removePattern.source,
                                       removePattern.flags.indexOf("g") >= 0 ? removePattern.flags : removePattern.flags + "g")
            const cleaned = text.replace(pattern, "")
            if (cleaned !== text)
                text = cleaned
        }
    }

    Text {
        id: placeholder
        x: root.leftPadding
        y: root.topPadding
        width: root.width - root.leftPadding - root.rightPadding
        height: root.height - root.topPadding - root.bottomPadding
        text: root.placeholderText
        font.pixelSize: root.font.pixelSize
        color: Gui.Theme.palette.textSecondaryColor
        verticalAlignment: root.verticalAlignment
        horizontalAlignment: root.horizontalAlignment
        elide: Text.ElideRight
        visible: root.length === 0 && root.preeditText === ""
                 && (!root.activeFocus || root.horizontalAlignment !== Qt.AlignHCenter)
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        property int __selectionStart: 0
        property int __selectionEnd: 0
        onPressedChanged: {
            if (pressed) {
                __selectionStart = root.selectionStart
                __selectionEnd = root.selectionEnd
            }
        }
        onTapped: function(eventPoint) {
            if (!root.menu)
                return
            root.select(__selectionStart, __selectionEnd)
            root.menu.popup(eventPoint.position.x, eventPoint.position.y)
        }
    }
}
