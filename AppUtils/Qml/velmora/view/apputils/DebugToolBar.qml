// The debug tool bar of the main window (debug builds): prints the focus chain of the window.
import QtQuick
import QtQuick.Controls as C

Rectangle {
    id: root
    property Item mainView: null
    height: 45
    width: row.width + 10
    color: "grey"

    // Writes the items that hold the focus, with the items on the way to them, to the console.
    function debugFocus(object) {
        var lines = []
        function walk(item, depth) {
            var kept = false
            var below = []
            for (var i = 0; i < item.children.length; ++i) {
                var child = walk(item.children[i], depth + 1)
                if (child.kept) {
                    kept = true
                    below = below.concat(child.lines)
                }
            }
            if (item.focus || item.activeFocus)
                kept = true
            var line = "[DEBUG_FOCUS]  " + "--".repeat(depth) + " " + item + " -> "
                    + "focus: " + item.focus + " | activeFocus: " + item.activeFocus
            return { kept: kept, lines: kept ? [line].concat(below) : [] }
        }
        if (object)
            lines = walk(object.contentItem || object, 0).lines
        console.log("\n" + lines.join("\n") + "\n")
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        C.ToolButton { text: "Debug\nFocus"; onClicked: root.debugFocus(root.mainView) }
        C.ToolButton { text: "None" }
        C.ToolButton { text: "None" }
    }
}
