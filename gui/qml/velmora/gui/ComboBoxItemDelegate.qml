// One entry of a combo box's list; separators are thin lines.
// The combo box fills in the entry's position and text (from its textAt()): the delegate asks the
// model for nothing itself, so it works over lists of strings, arrays of objects and item models
// alike, which offer different model properties.
import QtQuick
import QtQuick.Templates as T
import velmora.gui 1.0 as Gui

T.ItemDelegate {
    id: root
    property int entryIndex: -1
    property string entryText: ""
    property var variantList: null
    property int contentHorizontalPadding: 0
    property var hintIndexFunction: null
    property string hintText: ""
    property color hintTextColor: Gui.Theme.palette.textSecondaryColor
    property color delegateTextColor: Gui.Theme.palette.textColor
    property color delegateHoverColor: Gui.Theme.palette.listHoveredColor
    property color delegatePressedColor: Gui.Theme.palette.listPressedColor
    property color highlightedTextColor: Gui.Theme.palette.textColor
    default property alias contentItems: row.data
    readonly property bool isSeparator: !!variantList && entryIndex >= 0 && !!variantList[entryIndex]
                                        && variantList[entryIndex].isSeparator === true

    text: entryText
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
                const base = root.entryText
                if (typeof root.hintIndexFunction === "function" && root.hintIndexFunction(root.entryIndex) && root.hintText !== "")
                    return base + "<font color=\"%1\">%2</font>".arg(root.hintTextColor).arg(root.hintText)
                return base
            }
        }
    }
}
