// One entry of a combo box's list; separators are thin lines.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.0 as Gui

T.ItemDelegate {
    id: root
    required property int index
    required property string modelData
    required property string textRole
    required property var model
    required property var variantList
    property int contentHorizontalPadding: 0
    property var hintIndexFunction: null
    property string hintText: ""
    property color hintTextColor: Gui.Theme.palette.textSecondaryColor
    property color delegateTextColor: Gui.Theme.palette.textColor
    property color delegateHoverColor: Gui.Theme.palette.listHoveredColor
    property color delegatePressedColor: Gui.Theme.palette.listPressedColor
    property color highlightedTextColor: Gui.Theme.palette.textColor
    default property alias contentItems: row.data
    readonly property bool isSeparator: !!variantList && !!variantList[index]
                                        && variantList[index].isSeparator !== undefined
                                        && variantList[index].isSeparator === true

    function __entryText() {
        if (textRole === "")
            return modelData
        if (Array.isArray(model))
            return model[index] ? model[index][textRole] : ""
        return model[textRole] !== undefined ? model[textRole] : modelData
    }

    hoverEnabled: true
    leftPadding: contentHorizontalPadding
    rightPadding: contentHorizontalPadding

    background: Rectangle {
        anchors.fill: parent
        anchors.margins: root.isSeparator ? 0 : 1
        color: root.isSeparator ? Gui.Theme.palette.delimiterColor
             : root.highlighted ? (root.pressed ? root.delegatePressedColor : root.delegateHoverColor)
             : "transparent"
    }

    contentItem: Row {
        id: row
        spacing: 8
        Text {
            width: row.width
            height: row.height
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font: root.font
            visible: !root.isSeparator
            color: root.highlighted ? root.highlightedTextColor : root.delegateTextColor
            textFormat: Text.StyledText
            text: {
                const base = root.__entryText()
                if (typeof root.hintIndexFunction === "function" && root.hintIndexFunction(root.index) && root.hintText !== "")
                    return base + "<font color=\"%1\">%2</font>".arg(root.hintTextColor).arg(root.hintText)
                return base
            }
        }
    }
}
