// One row of the file list: thumbnail with a state overlay, title, the sizes and the state, and the
// row's buttons while the pointer is over it.
import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import velmora.application 1.0 as Application
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.gui.nesko.singletones 1.0 as NeskoSingletones

Item {
    id: root
    required property var viewModel
    required property bool isLastItem
    signal postViewRequested(var currentItem)
    signal addItemsRequested(string source)
    // A click on the row makes it the list's selected row.
    signal selectRequested()
    property C.Action clearItemsAction: null

    readonly property int __state: viewModel ? viewModel.state : -1
    readonly property bool __waiting: __state === Application.MediaItemViewModel.InitState
    readonly property bool __leftOut: __state === Application.MediaItemViewModel.WarningState
                                      && viewModel.error === Application.MediaItemViewModel.PictureLeftOutError
    readonly property string descriptionText: {
        if (!viewModel)
            return ""
        const head = viewModel.inputExtension.toUpperCase() + " " + viewModel.inputSize + " → "
                     + viewModel.outputExtension.toUpperCase()
        switch (__state) {
        case Application.MediaItemViewModel.InitState:
        case Application.MediaItemViewModel.CompressState:
            return head + " · " + qsTr("compressing")
        case Application.MediaItemViewModel.DoneState:
            return head + " " + viewModel.outputSize
                   + (viewModel.savings > 0 ? " · " + qsTr("%n% of space saved", "", viewModel.savings) : "")
        case Application.MediaItemViewModel.WarningState:
            return head + " " + viewModel.outputSize + " · "
                   + (__leftOut ? leftOutText() : qsTr("Suboptimal result. Try using different compression settings"))
        case Application.MediaItemViewModel.ErrorState:
            return head + " · " + errorText(viewModel.error)
        }
        return head
    }

    // How many pictures of a drawing were left out, and why, in fixed words: nothing of the drawing's
    // own text (its references) is shown.
    function leftOutText() {
        const why = viewModel.leftOutReasons
        const reasons = []
        if (why & Application.MediaItemViewModel.OutsideFolderReason)
            reasons.push(qsTr("outside the drawing's folder"))
        if (why & Application.MediaItemViewModel.NotAFileReason)
            reasons.push(qsTr("not a file"))
        if (why & Application.MediaItemViewModel.NotDrawnReason)
            reasons.push(qsTr("in a form the program does not draw"))
        // At least one: the warning is given for a picture left out.
        const count = qsTr("%n picture(s) of the drawing left out", "", Math.max(1, viewModel.picturesLeftOut))
        return reasons.length === 0 ? count : qsTr("%1: %2", "pictures left out: why").arg(count)
                                                  .arg(reasons.join(qsTr(", ", "between two reasons")))
    }

    function errorText(error) {
        switch (error) {
        case Application.MediaItemViewModel.InvalidInputError: return qsTr("Can't access the input file")
        case Application.MediaItemViewModel.InvalidOutputError: return qsTr("Can't access the output file")
        case Application.MediaItemViewModel.ImposibleConvertToPdf: return qsTr("Image to PDF conversion is not supported")
        case Application.MediaItemViewModel.ImposibleConvertFromPdf: return qsTr("PDF to image conversion is not supported")
        case Application.MediaItemViewModel.InvalidFormatError: return qsTr("Unsupported input format")
        case Application.MediaItemViewModel.InvalidOutputFolderError: return qsTr("Can't access the output folder. Please check the Preferences")
        case Application.MediaItemViewModel.CompressError: return qsTr("Impossible to compress to the selected size")
        case Application.MediaItemViewModel.LosslessIsNotSupportedError: return qsTr("Format does not support lossless compression")
        case Application.MediaItemViewModel.FileSizeIsNotSupportedError: return qsTr("Format does not support file size compression")
        case Application.MediaItemViewModel.TooLargeError: return qsTr("The picture is too large to read")
        case Application.MediaItemViewModel.ReaderUnavailableError: return qsTr("The picture reader cannot be started")
        }
        return qsTr("Unknown error")
    }
    // The reason pictures were left out, cut with the description at the row's width, shows whole
    // in the window's tooltip while the pointer is over the description, until a press on the row
    // (as a press on a control hides its tooltip). Only the tooltip this row showed is hidden: the
    // pointer may already be on a button that showed its own.
    property string __shownReason: ""
    property bool __reasonDismissed: false
    function __updateReasonTooltip() {
        if (!description.pointed)
            __reasonDismissed = false
        const reason = description.pointed && !__reasonDismissed && __leftOut && description.truncated
                       ? leftOutText() : ""
        if (reason === __shownReason || typeof windowTooltip === "undefined" || !windowTooltip)
            return
        if (reason !== "")
            windowTooltip.showTooltip(reason, description, Qt.AlignHCenter, Qt.AlignBottom)
        else if (windowTooltip.text === __shownReason)
            windowTooltip.hideTooltip()
        __shownReason = reason
    }
    Component.onDestruction: {
        if (__shownReason !== "" && typeof windowTooltip !== "undefined" && windowTooltip && windowTooltip.text === __shownReason)
            windowTooltip.hideTooltip()
    }

    function openContextMenu(x, y) {
        const menu = contextMenuComponent.createObject(root)
        menu.closed.connect(function() { menu.destroy() })
        menu.popup(x, y)
    }
    function askRemoveFile() {
        const dialog = NeskoSingletones.MessageDialog
        const item = root.viewModel
        dialog.title = qsTr("Are you sure that you want to permanently remove this file?")
        dialog.text = qsTr("You can't undo this action.")
        dialog.iconType = NeskoSingletones.MessageDialog.WarningIcon
        dialog.buttons = [
            { text: qsTr("Remove"), type: Gui.MessageDialog.AcceptButton, callback: function() { item.deleteItem(true) } },
            { text: qsTr("Cancel"), type: Gui.MessageDialog.RejectButton }
        ]
        dialog.openDialog()
    }

    implicitWidth: 640
    implicitHeight: 64

    C.Action {
        id: showInputAction
        enabled: !!root.viewModel && root.viewModel.showInputAvailable
        onTriggered: root.viewModel.showInput()
    }
    C.Action {
        id: showOutputAction
        enabled: !!root.viewModel && root.viewModel.outputAvailable
        onTriggered: root.viewModel.showOutput()
    }
    // A result kept after a missed size target has no output size to show against its input: only
    // accepted results are compared.
    C.Action {
        id: compareAction
        enabled: !!root.viewModel && root.viewModel.outputAvailable && root.viewModel.showInputAvailable
                 && (root.__state === Application.MediaItemViewModel.DoneState
                     || root.__state === Application.MediaItemViewModel.WarningState)
                 && ["pdf", "heic"].indexOf(root.viewModel.outputExtension.toLowerCase()) < 0
                 && ["heif", "heic"].indexOf(root.viewModel.inputExtension.toLowerCase()) < 0
        onTriggered: root.postViewRequested(root.viewModel)
    }
    C.Action {
        id: viewOutputAction
        enabled: !!root.viewModel && root.viewModel.outputAvailable
        onTriggered: root.viewModel.viewOutput()
    }
    // Delete and Shift+Delete reach these through the list, for its current row only.
    C.Action {
        id: removeFileAction
        enabled: !!root.viewModel
        onTriggered: root.askRemoveFile()
    }
    C.Action {
        id: removeItemAction
        enabled: !!root.viewModel
        onTriggered: root.viewModel.deleteItem()
    }
    readonly property alias compareAvailable: compareAction.enabled
    readonly property alias removeFileAction: removeFileAction
    readonly property alias removeItemAction: removeItemAction
    readonly property bool hovered: rowArea.containsMouse || buttons.hovered

    Rectangle {
        anchors.fill: parent
        color: Gui.Theme.palette.lightBaseColor
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 68
        anchors.rightMargin: 12
        height: 1
        visible: !root.isLastItem
        color: Gui.Theme.palette.borderColor
    }

    MouseArea {
        id: rowArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        onPressed: {
            root.__reasonDismissed = true
            root.__updateReasonTooltip()
            root.selectRequested()
        }
        onClicked: function(mouse) {
            if (mouse.button === Qt.RightButton)
                root.openContextMenu(mouse.x, mouse.y)
        }
        onDoubleClicked: function(mouse) {
            if (mouse.button === Qt.LeftButton)
                Qt.callLater(function() { viewOutputAction.trigger() })
        }
    }

    Item {
        id: thumbnailArea
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        clip: true
        Rectangle {
            anchors.fill: parent
            color: Gui.Theme.palette.lightBaseColor
            visible: thumbnail.status !== Image.Ready
        }
        Image {
            id: thumbnail
            objectName: "thumbnail"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            cache: true
            asynchronous: true
            smooth: true
            visible: status === Image.Ready
            source: !root.viewModel ? ""
                  : root.viewModel.outputExtension.toLowerCase() === "pdf" ? "qrc:/image/icon-pdf.png"
                  : root.viewModel.thumbnail !== "" ? "image://thumbnailProvider/" + root.viewModel.thumbnail
                  : root.__waiting ? ""
                  : "qrc:/image/exclamation.png"
        }
        Rectangle {
            objectName: "thumbnailOverlay"
            anchors.fill: parent
            visible: root.__state !== Application.MediaItemViewModel.DoneState && root.__state >= 0
            color: root.__state === Application.MediaItemViewModel.ErrorState ? Gui.Theme.palette.errorColor
                 : root.__state === Application.MediaItemViewModel.WarningState ? Gui.Theme.palette.warningColor
                 : Gui.Theme.palette.blackBaseColor
            opacity: root.__state === Application.MediaItemViewModel.ErrorState
                     || root.__state === Application.MediaItemViewModel.WarningState ? 0.4 : 0.6
        }
        // A row waiting for its input to be decoded has no picture yet: it shows that it waits.
        NeskoGui.StaticSpinner {
            objectName: "waitingMark"
            anchors.centerIn: parent
            visible: root.__waiting
            running: visible
            color: Gui.Theme.palette.whiteBaseColor
        }
        Gui.ColoredImage {
            objectName: "thumbnailMark"
            anchors.centerIn: parent
            visible: root.__state === Application.MediaItemViewModel.ErrorState
                     || root.__state === Application.MediaItemViewModel.WarningState
            source: "qrc:/image/exclamation.png"
            color: Gui.Theme.palette.whiteBaseColor
        }
    }

    ColumnLayout {
        anchors.left: thumbnailArea.right
        anchors.leftMargin: 12
        anchors.right: hoverHolder.visible ? hoverHolder.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        NeskoGui.Label {
            objectName: "itemTitle"
            Layout.fillWidth: true
            // The file's name (and below, its extensions): shown as they stand, never read as markup.
            text: root.viewModel ? root.viewModel.title : ""
            textFormat: Text.PlainText
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
            color: Gui.Theme.palette.textColor
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 5
            NeskoGui.Label {
                id: description
                objectName: "itemDescription"
                Layout.fillWidth: true
                text: root.descriptionText
                textFormat: Text.PlainText
                font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                color: Gui.Theme.palette.textSecondaryColor
                elide: Text.ElideRight
                // Read from the row's own hover: a hover handler here took the hover from the row,
                // whose buttons then went.
                readonly property bool pointed: {
                    // The description's place, which the layouts and the row's buttons change.
                    const place = [x, y, width, height, parent.x, parent.y, parent.parent.x, parent.parent.y]
                    return rowArea.containsMouse && contains(mapFromItem(rowArea, rowArea.mouseX, rowArea.mouseY))
                }
                onPointedChanged: root.__updateReasonTooltip()
                onTruncatedChanged: root.__updateReasonTooltip()
                onTextChanged: root.__updateReasonTooltip()
            }
            NeskoGui.TooltipIcon {
                objectName: "formatsTooltip"
                Layout.topMargin: 1
                visible: root.__state === Application.MediaItemViewModel.ErrorState
                         && !!root.viewModel && root.viewModel.error === Application.MediaItemViewModel.InvalidFormatError
                tooltipAlign: Qt.AlignRight
                tooltipText: qsTr("Supported input formats: %1").arg("JPEG, JPG, PNG, Webp, HEIC, PDF, HEIF, BMP, JFIF, RAW, gif, ico, svg, eps\n")
                             + qsTr("Supported output formats: %1").arg("JPEG, PNG, Webp, HEIC, PDF")
            }
        }
    }

    Rectangle {
        id: hoverHolder
        objectName: "hoverButtons"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 64
        visible: rowArea.containsMouse || buttons.hovered
        width: buttons.buttonsWidth + 30
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.2; color: Gui.Theme.palette.lightBaseColor }
            GradientStop { position: 1; color: Gui.Theme.palette.lightBaseColor }
        }
        Row {
            id: buttons
            readonly property bool hovered: removeButton.containsMouse || compareButton.containsMouse
                                            || folderButton.containsMouse || moreButton.containsMouse
            readonly property real buttonsWidth: {
                let sum = 0
                for (const button of [removeButton, compareButton, folderButton, moreButton])
                    if (button.visible)
                        sum += button.width + 24
                return sum
            }
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16
            component RowButton: NeskoGui.IconButton {
                hoveredColor: normalColor
                pressedColor: normalColor
                tooltipAlign: Qt.AlignRight
                Accessible.name: tooltipText
            }
            RowButton {
                id: removeButton
                objectName: "removeButton"
                visible: !showOutputAction.enabled
                iconSource: "qrc:/image/bin.png"
                normalColor: Gui.Theme.palette.redColor
                tooltipText: qsTr("Remove")
                onClicked: Qt.callLater(function() { removeItemAction.trigger() })
            }
            RowButton {
                id: compareButton
                objectName: "compareButton"
                visible: compareAction.enabled
                iconSource: "qrc:/image/split-screen.png"
                normalColor: Gui.Theme.palette.textColor
                tooltipText: qsTr("Show Comparison")
                onClicked: Qt.callLater(function() { compareAction.trigger() })
            }
            RowButton {
                id: folderButton
                objectName: "folderButton"
                visible: showOutputAction.enabled
                iconSource: "qrc:/image/folder.png"
                normalColor: Gui.Theme.palette.textColor
                tooltipText: Qt.platform.os === "osx" ? qsTr("Show in Finder") : qsTr("Show in Folder")
                onClicked: Qt.callLater(function() { showOutputAction.trigger() })
            }
            RowButton {
                id: moreButton
                objectName: "moreButton"
                visible: showOutputAction.enabled
                iconSource: "qrc:/image/more-vertical.png"
                normalColor: Gui.Theme.palette.textColor
                tooltipText: qsTr("More")
                onClicked: {
                    const point = moreButton.mapToItem(root, 0, moreButton.height)
                    root.openContextMenu(point.x, point.y)
                }
            }
        }
    }

    Component {
        id: contextMenuComponent
        NeskoGui.Menu {
            objectName: "rowContextMenu"
            NeskoGui.MenuItem {
                text: qsTr("Compare with Original")
                hidden: !compareAction.enabled
                onTriggered: Qt.callLater(function() { compareAction.trigger() })
            }
            NeskoGui.MenuItem {
                text: qsTr("Show Result")
                hidden: !showOutputAction.enabled
                onTriggered: Qt.callLater(function() { showOutputAction.trigger() })
            }
            NeskoGui.MenuItem {
                text: qsTr("Show Original")
                hidden: !showInputAction.enabled
                onTriggered: Qt.callLater(function() { showInputAction.trigger() })
            }
            NeskoGui.MenuSeparator {
                visible: showOutputAction.enabled || showInputAction.enabled
                height: visible ? implicitHeight : 0
            }
            NeskoGui.MenuItem {
                action: C.Action {
                    text: qsTr("Compress Image") + "..."
                    shortcut: "Ctrl+O"
                    onTriggered: Qt.callLater(function() { root.addItemsRequested("context-menu") })
                }
            }
            NeskoGui.MenuSeparator {}
            NeskoGui.MenuItem {
                action: C.Action {
                    text: qsTr("Remove")
                    shortcut: Qt.platform.os === "osx" ? "Backspace" : "Delete"
                    enabled: removeItemAction.enabled
                    onTriggered: Qt.callLater(function() { removeItemAction.trigger() })
                }
            }
            NeskoGui.MenuItem {
                action: C.Action {
                    text: qsTr("Remove File")
                    shortcut: "Shift+Delete"
                    enabled: removeFileAction.enabled
                    onTriggered: Qt.callLater(function() { removeFileAction.trigger() })
                }
            }
            NeskoGui.MenuItem {
                text: qsTr("Remove All")
                enabled: !!root.clearItemsAction && root.clearItemsAction.enabled
                onTriggered: Qt.callLater(function() { root.clearItemsAction.trigger() })
            }
        }
    }
}
