// The context menu of text fields: undo, redo, cut, copy, paste and select all.
import QtQuick
import velmora.gui.nesko 1.0 as NeskoGui

NeskoGui.Menu {
    id: root
    property var textField: null

    function __refocus() { if (textField) textField.forceActiveFocus() }

    NeskoGui.MenuItem { text: qsTr("Undo"); enabled: !!root.textField && root.textField.canUndo
        onTriggered: { root.textField.undo(); root.__refocus() } }
    NeskoGui.MenuItem { text: qsTr("Redo"); enabled: !!root.textField && root.textField.canRedo
        onTriggered: { root.textField.redo(); root.__refocus() } }
    NeskoGui.MenuSeparator {}
    NeskoGui.MenuItem { text: qsTr("Cut"); enabled: !!root.textField && !root.textField.readOnly && root.textField.selectedText !== ""
        onTriggered: { root.textField.cut(); root.__refocus() } }
    NeskoGui.MenuItem { text: qsTr("Copy"); enabled: !!root.textField && root.textField.selectedText !== ""
        onTriggered: { root.textField.copy(); root.__refocus() } }
    NeskoGui.MenuItem { text: qsTr("Paste"); enabled: !!root.textField && root.textField.canPaste
        onTriggered: { root.textField.paste(); root.__refocus() } }
    NeskoGui.MenuSeparator {}
    NeskoGui.MenuItem { text: qsTr("Select All")
        onTriggered: { const field = root.textField; Qt.callLater(function() { if (field) field.selectAll() }); root.__refocus() } }
}
