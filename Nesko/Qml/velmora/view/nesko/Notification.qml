// One in-app notification, as a toast over the main window or as a card of the full list in the
// control panel. It shows the notification and forwards the user's clicks; the notification centre
// decides when it comes and goes.
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as GE
import velmora.base 1.0 as Base
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    objectName: "notification"
    property var viewModel: null
    property bool allNotificationsMode: false
    property alias backgroundColor: border.color
    property alias backgroundOpacity: border.opacity
    // A toast is at most this high (the toast list gives it the room it has); its text's excerpt
    // gives way first. A card of the full list is as high as all it shows.
    property real maximumHeight: Infinity
    readonly property bool shortMode: !descriptionLabel.visible && !thumbnailList.visible
    readonly property int radius: 5
    property string __age: ""

    // The notification library's stored type and highlight numbers.
    readonly property int __type: viewModel ? viewModel.type : -1
    readonly property int __highlight: viewModel ? viewModel.highlight : 0
    readonly property bool __primaryHighlight: __highlight === 1
    readonly property bool __aiToast: __highlight === 2 && !allNotificationsMode
    readonly property bool __lightToast: !allNotificationsMode && !Gui.Theme.palette.darkTheme
    readonly property var __icons: ({
        0: "qrc:/image/notification-web.png",
        1: "qrc:/image/notification-info.png",
        4: "qrc:/image/settings.png",
        5: "qrc:/image/notification-done.png",
        6: "qrc:/image/notification-error.png",
        7: "qrc:/image/notification-download.png",
        8: "qrc:/image/notification-feature.png",
        9: "qrc:/image/ai.png"
    })
    readonly property bool __focusInside: closeButton.activeFocus || titleLabel.activeFocus
    // A toast lays out only the beginning of its text, what it can show; the full list all of it.
    readonly property string __description: !viewModel ? ""
        : (allNotificationsMode ? viewModel.description : viewModel.descriptionHead) || ""
    readonly property bool __descriptionCut: !allNotificationsMode && !!viewModel && !!viewModel.descriptionCut
    readonly property string __title: viewModel && viewModel.title ? viewModel.title : ""
    // What the card is named by: its texts as they read, without their markup.
    readonly property string __titleText: viewModel && viewModel.titleText ? viewModel.titleText : ""
    readonly property string __descriptionText: viewModel && viewModel.descriptionText ? viewModel.descriptionText : ""
    // Rich text draws its links in the application palette's colour, not in the theme's.
    readonly property string __linkStyle: "<style>a { color: " + Gui.Theme.palette.linkColor + " }</style>"

    function updateTimestamp() {
        __age = viewModel ? Base.Transform.timeToString(Date.now() - viewModel.timestamp * 1000, "remain-short") : ""
    }
    function __trigger(action) {
        if (action)
            Qt.callLater(function() { action.trigger() })
    }

    // A toast shows the start of its text, at most this many lines of it, elided; the full list
    // shows the whole text and scrolls.
    readonly property int __excerptLines: 6
    // What a toast holds besides its text, top and bottom margins counted.
    readonly property real __heightBesideText: 24 + header.implicitHeight + descriptionLabel.Layout.topMargin
        + (thumbnailList.visible ? thumbnailList.Layout.topMargin + thumbnailList.Layout.preferredHeight : 0)
        + (actionRow.visible ? actionRow.Layout.topMargin + actionRow.implicitHeight : 0)

    implicitWidth: 345
    implicitHeight: allNotificationsMode ? content.implicitHeight + 24 : Math.min(content.implicitHeight + 24, maximumHeight)
    Component.onCompleted: updateTimestamp()
    onViewModelChanged: updateTimestamp()

    Rectangle {
        id: background
        anchors.fill: parent
        radius: root.radius
        color: root.allNotificationsMode ? Gui.Theme.palette.notificationColorWithAlpha : Gui.Theme.palette.notificationColor
        border.color: Gui.Theme.palette.notificationBorderColor
        Gui.Shadow {
            z: -1; anchors.fill: parent; visible: root.__lightToast; cornerRadius: parent.radius
            color: Qt.rgba(0, 0, 0, 0.1); verticalOffset: 0.3; radius: 2
        }
    }

    Rectangle {
        id: border
        objectName: "notificationBorder"
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        visible: !root.__aiToast
        border.width: 1
        border.color: root.__primaryHighlight ? Gui.Theme.palette.primaryColor : Gui.Theme.palette.notificationBorderColor
        Gui.Shadow {
            z: -1; anchors.fill: parent; visible: root.__lightToast; cornerRadius: parent.radius; borderWidth: parent.border.width
            color: Qt.rgba(0, 0, 0, 0.15); verticalOffset: 1.6; radius: 8
        }
    }

    Item {
        objectName: "aiBorder"
        anchors.fill: parent
        visible: root.__aiToast
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillGradient: NeskoGui.AIGradient { gradientSize: Qt.size(root.height, root.height) }
                startX: root.radius; startY: 0
                PathLine { x: root.width - root.radius; y: 0 }
                PathArc { x: root.width; y: root.radius; radiusX: root.radius; radiusY: root.radius }
                PathLine { x: root.width; y: root.height - root.radius }
                PathArc { x: root.width - root.radius; y: root.height; radiusX: root.radius; radiusY: root.radius }
                PathLine { x: root.radius; y: root.height }
                PathArc { x: 0; y: root.height - root.radius; radiusX: root.radius; radiusY: root.radius }
                PathLine { x: 0; y: root.radius }
                PathArc { x: root.radius; y: 0; radiusX: root.radius; radiusY: root.radius }
            }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            radius: root.radius - 1
            color: background.color
        }
    }

    MouseArea {
        id: cardArea
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: !root.allNotificationsMode
        onWheel: function(wheel) { wheel.accepted = !root.allNotificationsMode }
    }

    component ActionLink: NeskoGui.LinkButton {
        id: link
        property var notificationAction: null
        property bool aiText: false
        visible: !!notificationAction
        text: notificationAction ? notificationAction.title : ""
        textFormat: Text.RichText
        font.pixelSize: Gui.Theme.textMetrics.h4PixelSize
        Layout.fillWidth: true
        Layout.maximumWidth: Math.ceil(implicitWidth)
        // A shader effect: the software renderer, which runs none, shows the text in its own colour.
        labelLayerEffect: aiText && GraphicsInfo.api !== GraphicsInfo.Software ? aiTextEffect : null
        Component {
            id: aiTextEffect
            GE.LinearGradient {
                start: Qt.point(0, 0)
                end: Qt.point(link.width, 0)
                gradient: Gradient {
                    GradientStop { position: 0; color: "#E85CBA" }
                    GradientStop { position: 1; color: "#3F66FF" }
                }
            }
        }
    }

    // What the card's content draws stays inside the card: text laid out wider than it (a long
    // preformatted line, a row of many cells, lists nested deep), or a toast's content past the
    // height it is given. (The card itself does not clip: its shadows lie outside it.)
    Item {
        id: contentArea
        anchors.fill: parent
        clip: true
    }

    ColumnLayout {
        id: content
        parent: contentArea
        y: 12
        width: parent.width
        spacing: 0

        RowLayout {
            id: header
            Layout.leftMargin: 12
            Layout.rightMargin: 40
            spacing: 8
            Gui.ColoredImage {
                objectName: "notificationIcon"
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                Layout.alignment: Qt.AlignVCenter
                source: root.__icons[root.__type] !== undefined ? root.__icons[root.__type] : ""
                visible: source.toString() !== ""
                color: root.__type === 8 ? Gui.Theme.palette.primaryColor
                     : root.__type === 9 ? "transparent" : Gui.Theme.palette.textColor
            }
            NeskoGui.Label {
                id: titleLabel
                objectName: "notificationTitle"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: root.__title !== "" ? root.__linkStyle + root.__title : ""
                textFormat: Text.RichText
                font.pixelSize: Gui.Theme.textMetrics.h4PixelSize
                font.weight: Font.Normal
                // A fixed line height is set block by block, each block laying the whole text out
                // again: the label's own line height costs one layout whatever the text holds.
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1
                color: Gui.Theme.palette.textColor
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                // Rich text lays every line out whatever the line count says: two lines of it show.
                Layout.maximumHeight: 2 * Math.ceil(titleMetrics.height)
                clip: true
                FontMetrics { id: titleMetrics; font: titleLabel.font }
                activeFocusOnTab: true
                Accessible.name: [root.__titleText, root.__age, root.__descriptionText]
                                 .filter(function(part) { return part !== "" }).join(", ")
            }
            ActionLink {
                objectName: "shortModeAction"
                Layout.rightMargin: 8
                visible: root.shortMode && !!notificationAction
                notificationAction: root.viewModel ? root.viewModel.firstAction : null
                aiText: root.__aiToast
                onClicked: root.__trigger(notificationAction ? notificationAction.action : null)
            }
        }

        // Rich text laid out twice whatever it holds, both times at the column's width: when it is
        // set, and for the height it takes. (A label asked for its implicit width lays its text out
        // again at no width, and a fixed line height lays it out once for each block.)
        TextEdit {
            id: descriptionLabel
            objectName: "notificationDescription"
            Layout.topMargin: 4
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.preferredHeight: root.allNotificationsMode ? Math.ceil(contentHeight) : excerptHeight
            // The column's width before the column lays it out (it lays out only what is visible),
            // so that its text is not laid out at a width of its own first.
            width: content.width - Layout.leftMargin - Layout.rightMargin
            // A toast's excerpt: at most a few lines, and no more than the toast's height leaves.
            readonly property real excerptLimit: Math.max(0, Math.min(root.__excerptLines * Math.ceil(textMetrics.height),
                                                                      root.maximumHeight - root.__heightBesideText))
            // The last line of a toast's excerpt (a cursor's rectangle at its end): the last one
            // that fits whole, the space below it left out; empty when the whole text fits.
            readonly property rect excerptEnd: {
                const limit = excerptLimit
                if (root.allNotificationsMode || (contentHeight <= limit && !root.__descriptionCut))
                    return Qt.rect(0, 0, 0, 0)
                // The beginning the toast holds fits whole: the ellipsis follows its end.
                if (contentHeight <= limit)
                    return positionToRectangle(length)
                // A point between lines lies on the next one.
                const position = positionAt(0, limit)
                const line = positionToRectangle(position)
                return line.y + line.height > limit && position > 0 ? positionToRectangle(position - 1) : line
            }
            readonly property real excerptHeight: {
                if (excerptEnd.height === 0)
                    return Math.ceil(contentHeight)
                const end = excerptEnd.y + excerptEnd.height
                return Math.floor(end > 0 && end < excerptLimit ? end : excerptLimit)
            }
            readonly property bool cut: !root.allNotificationsMode && (height < contentHeight || root.__descriptionCut)
            clip: true
            // Shown once it holds text: reading `text` back would write its whole document out.
            visible: length > 0
            text: root.__description !== "" ? root.__linkStyle + root.__description : ""
            textFormat: TextEdit.RichText
            readOnly: true
            selectByMouse: false
            activeFocusOnPress: false
            color: Gui.Theme.palette.textSecondaryColor
            font.pixelSize: Gui.Theme.textMetrics.h4PixelSize
            wrapMode: TextEdit.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: root.__descriptionText
            FontMetrics { id: textMetrics; font: descriptionLabel.font }

            // The excerpt's ellipsis, after its last line, or over that line's end where the line
            // fills the width.
            Rectangle {
                objectName: "notificationEllipsis"
                x: Math.min(descriptionLabel.excerptEnd.x, parent.width - width)
                y: Math.min(descriptionLabel.excerptEnd.y + descriptionLabel.excerptEnd.height, parent.height) - height
                visible: descriptionLabel.cut
                width: ellipsis.implicitWidth + 6
                height: Math.ceil(textMetrics.height)
                color: background.color
                Text {
                    id: ellipsis
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    text: "\u2026"
                    textFormat: Text.PlainText
                    color: descriptionLabel.color
                    font: descriptionLabel.font
                }
            }
        }

        ListView {
            id: thumbnailList
            objectName: "notificationThumbnails"
            readonly property var thumbnails: root.viewModel && root.viewModel.thumbnails ? root.viewModel.thumbnails : []
            readonly property bool single: thumbnails.length === 1
            Layout.topMargin: 12
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.fillWidth: true
            Layout.preferredHeight: contentItem.childrenRect.height
            visible: thumbnails.length > 0
            orientation: ListView.Horizontal
            spacing: 10
            interactive: contentWidth > width
            model: thumbnails
            delegate: Column {
                required property var modelData
                objectName: "notificationThumbnail"
                width: thumbnailList.single ? 268 : 130
                Item {
                    width: parent.width
                    height: thumbnailList.single ? 153 : 74
                    Gui.RoundedClip {
                        anchors.fill: parent
                        radius: 4
                        Image {
                            id: picture
                            anchors.fill: parent
                            source: modelData.image
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 4
                        visible: thumbArea.containsMouse
                        color: Gui.Theme.palette.blackBaseColor
                        opacity: Gui.Theme.palette.disabledOpacity
                    }
                    Image {
                        anchors.centerIn: parent
                        visible: thumbArea.containsMouse
                        source: "qrc:/image/download-minimal.png"
                    }
                    MouseArea {
                        id: thumbArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.__trigger(modelData.action)
                    }
                }
                NeskoGui.Label {
                    width: parent.width
                    topPadding: 12
                    visible: text !== ""
                    text: modelData.description ? modelData.description : ""
                    textFormat: Text.PlainText
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font.pixelSize: Gui.Theme.textMetrics.h4PixelSize
                }
            }
        }

        RowLayout {
            id: actionRow
            objectName: "notificationActions"
            Layout.topMargin: 12
            Layout.leftMargin: 23
            Layout.rightMargin: 23
            spacing: 30
            visible: !root.shortMode && !!root.viewModel && (!!root.viewModel.firstAction || !!root.viewModel.secondAction)
            Item { Layout.fillWidth: true }
            ActionLink {
                notificationAction: root.viewModel ? root.viewModel.firstAction : null
                aiText: root.__aiToast
                onClicked: root.__trigger(notificationAction ? notificationAction.action : null)
            }
            ActionLink {
                notificationAction: root.viewModel ? root.viewModel.secondAction : null
                aiText: root.__aiToast
                onClicked: root.__trigger(notificationAction ? notificationAction.action : null)
            }
        }
    }

    NeskoGui.Label {
        objectName: "notificationAge"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        visible: root.allNotificationsMode && !cardArea.containsMouse && !root.__focusInside
        text: root.__age
        color: Gui.Theme.palette.textSecondaryColor
        font.pixelSize: Gui.Theme.textMetrics.h4PixelSize
    }

    NeskoGui.IconButton {
        id: closeButton
        objectName: "notificationClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        visible: !root.allNotificationsMode || cardArea.containsMouse || containsMouse || root.__focusInside
        iconSource: "qrc:/image/cross.png"
        normalColor: Gui.Theme.palette.textSecondaryColor
        tooltipText: qsTr("Close")
        tooltipAlign: Qt.AlignRight
        Accessible.name: tooltipText
        onClicked: {
            if (!root.viewModel)
                return
            if (root.allNotificationsMode)
                root.viewModel.remove()
            else
                root.viewModel.close()
        }
    }
}
