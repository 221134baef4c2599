// A Nesko menu entry: text, optional sub-menu context and value, shortcut text and indicator.
import QtQuick
import QtQuick.Templates as T
import velmora.base 1.0 as Base
import velmora.gui 1.1 as Gui

T.MenuItem {
    id: root
    property bool radioSelectable: false
    property bool hidden: false
    property int backgroundImplicitWidth: 200
    readonly property real listViewWidth: ListView.view ? ListView.view.width : width
    readonly property int indicatorPadding: leftPadding
    readonly property int arrowPadding: 20 + spacing
    readonly property alias indicatorIcon: indicatorImage
    property int contentRightPadding: indicatorImage.visible ? indicatorPadding
                                    : (subMenu && !mirrored ? arrowPadding : 0)
    property url indicatorSource: !checkable ? ""
                                : radioSelectable ? (checked ? "qrc:/image/checkmark-small.png" : "")
                                : checked ? "qrc:/image/checkbox-checked.png" : "qrc:/image/checkbox.png"
    readonly property string __context: subMenu && subMenu.subMenuContext ? subMenu.subMenuContext : ""
    readonly property string __selected: subMenu && subMenu.subMenuSelectedValue ? subMenu.subMenuSelectedValue : ""
    // A standard key is a number: its text is that of its first key binding on this platform.
    readonly property string __shortcutText: action && action.shortcut && Qt.platform.os !== "osx"
                                             ? Base.Transform.keySequenceToString(action.shortcut) : ""

    visible: !hidden
    height: hidden ? 0 : 36
    implicitHeight: hidden ? 0 : 36
    leftPadding: 8
    rightPadding: 8
    spacing: 8
    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
    opacity: enabled ? 1 : Gui.Theme.palette.disabledOpacity
    focusPolicy: hidden ? Qt.NoFocus : Qt.TabFocus
    hoverEnabled: true
    icon.width: 20
    icon.height: 20
    icon.color: Gui.Theme.palette.textColor
    implicitWidth: Math.ceil(Math.max(backgroundImplicitWidth,
                                      textLabel.implicitWidth + (checkable || icon.source.toString() !== "" ? 20 + spacing : 0)
                                      + leftPadding + rightPadding + shortcutLabel.implicitWidth))
    Accessible.name: text + (__context !== "" ? ", " + __context : "") + (__selected !== "" ? ", " + __selected : "")

    arrow: Gui.ColoredImage {
        x: root.mirrored ? root.leftPadding : root.width - width - root.rightPadding
        y: (root.height - height) / 2
        width: 20
        height: 20
        visible: !!root.subMenu
        rotation: root.mirrored ? 180 : 0
        source: "qrc:/image/arrow-right.png"
        color: Gui.Theme.palette.textColor
    }

    contentItem: Row {
        spacing: 0
        Text {
            id: textLabel
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: root.font
            color: Gui.Theme.palette.textColor
            elide: Text.ElideRight
            rightPadding: root.__context !== "" ? 4 : root.contentRightPadding
            width: Math.min(implicitWidth, parent.width - contextLabel.width - chip.width - shortcutLabel.width - indicatorImage.width)
        }
        Text {
            id: contextLabel
            anchors.verticalCenter: parent.verticalCenter
            visible: root.__context !== ""
            text: root.__context
            font: root.font
            color: Gui.Theme.palette.mediumGrayBaseColor
        }
        Item {
            height: 1
            width: Math.max(0, parent.width - textLabel.width - contextLabel.width - chip.width
                                - shortcutLabel.width - indicatorImage.width - (root.subMenu ? root.arrowPadding : 0))
        }
        Rectangle {
            id: chip
            anchors.verticalCenter: parent.verticalCenter
            visible: root.__selected !== ""
            width: visible ? chipText.implicitWidth + 8 : 0
            height: 18
            radius: 2
            color: root.hovered ? Gui.Theme.palette.lightBaseColor : Gui.Theme.palette.grayBaseColorWithAlpha
            Text {
                id: chipText
                anchors.centerIn: parent
                text: root.__selected
                font.pixelSize: Gui.Theme.textMetrics.h3PixelSize
                color: Gui.Theme.palette.mediumGrayBaseColor
            }
        }
        Text {
            id: shortcutLabel
            anchors.verticalCenter: parent.verticalCenter
            visible: root.__shortcutText !== ""
            // Apart from the text even in a menu no wider than its widest entry.
            leftPadding: visible ? root.spacing : 0
            text: root.__shortcutText
            font: root.font
            color: Gui.Theme.palette.mediumGrayBaseColor
        }
        Gui.ColoredImage {
            id: indicatorImage
            anchors.verticalCenter: parent.verticalCenter
            source: root.indicatorSource.toString() !== "" ? root.indicatorSource : root.icon.source
            visible: source.toString() !== ""
            width: visible ? 20 : 0
            height: 20
            color: Gui.Theme.palette.textColor
        }
    }

    background: Rectangle {
        implicitWidth: root.backgroundImplicitWidth
        width: root.listViewWidth
        radius: 2
        color: root.pressed && !root.subMenu ? Gui.Theme.palette.listPressedColor
             : root.hovered || root.visualFocus || root.highlighted ? Gui.Theme.palette.listHoveredColor
             : "transparent"
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
