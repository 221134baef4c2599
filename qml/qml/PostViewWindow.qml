// The comparison window: a compressed picture against its input, as a slider, side by side or one
// at a time, with preset zooms, panning and a full-screen mode.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import "postview.js" as PostView

FocusScope {
    id: root
    enum ScreenState { OneScreen, TwoScreen, SplitScreen }

    property var currentItem: null
    property int screenState: PostViewWindow.ScreenState.SplitScreen
    readonly property int preferredHeight: (Window.window ? Window.window.height : 0) - 90
    // The dialog layer sizes its popup by maxHeight: in full screen it is the full-screen height.
    readonly property int maxHeight: fullScreen ? fullScreenHeight : 537
    property bool fullScreen: false
    readonly property int fullScreenWidth: Window.window ? Window.window.width : 0
    readonly property int fullScreenHeight: (Window.window ? Window.window.height : 0) - 22
    readonly property int screenWidth: 800
    readonly property int screenHeight: Math.min(preferredHeight, 537)
    property real zoom: 1.0
    property real previousZoom: 1.0
    property real paintedWidth: 0
    property real paintedHeight: 0
    property real previousWidth: 0
    property real previousHeight: 0
    property real inputImageSourceWidth: 0
    readonly property real scalePercentBase: inputImageSourceWidth > 0 ? paintedWidth / inputImageSourceWidth * 100 : 0
    readonly property real scalePercent: scalePercentBase * zoom
    property real dragX: 0
    property real dragY: 0
    property real mouseXOffset: 0
    property real mouseYOffset: 0
    property int checkedScaleEntry: 0
    readonly property alias windowTooltip: tooltip
    readonly property alias imageArea: area
    readonly property alias sliderX: splitLine.x
    signal closeRequested()

    // The picture the scale menu and the pan limits follow, fitted into its box (in the
    // side-by-side view half the area).
    function referencePicture() {
        switch (screenState) {
        case PostViewWindow.ScreenState.TwoScreen:
            return twoScreensInput
        case PostViewWindow.ScreenState.OneScreen:
            return oneScreenPicture
        default:
            return splitScreenOutput
        }
    }
    function pictureSized(picture) {
        if (picture === referencePicture())
            updatePaintedSize(picture.paintedWidth, picture.paintedHeight)
    }
    function pictureLoaded(picture) {
        if (picture === referencePicture() && picture.status === Image.Ready)
            inputImageSourceWidth = picture.sourceSize.width
    }
    function setScreen(state) {
        // Everything is reset before the screen changes: the new screen's pictures, when Qt has
        // them already, report their sizes while it changes.
        zoom = 1
        previousZoom = 1
        dragX = 0
        dragY = 0
        mouseXOffset = 0
        mouseYOffset = 0
        paintedWidth = 0
        paintedHeight = 0
        previousWidth = 0
        previousHeight = 0
        checkedScaleEntry = 0
        screenState = state
        // A picture that was ready before (the button of the screen shown) reports nothing.
        const picture = referencePicture()
        pictureSized(picture)
        pictureLoaded(picture)
    }
    function chooseScale(index) {
        previousZoom = zoom
        zoom = PostView.zoomForEntry(index, scalePercentBase)
        checkedScaleEntry = index
    }
    function zoomIn() {
        previousZoom = zoom
        zoom = PostView.zoomIn(zoom)
        checkedScaleEntry = -1
    }
    function zoomOut() {
        previousZoom = zoom
        zoom = PostView.zoomOut(zoom)
        checkedScaleEntry = -1
    }
    // Called with the reference picture's painted size whenever it changes.
    function updatePaintedSize(width, height) {
        const widthChanged = width !== paintedWidth
        const heightChanged = height !== paintedHeight
        paintedWidth = width
        paintedHeight = height
        if (!PostView.isFit(zoom) && widthChanged) {
            const corrected = PostView.correctedZoom(zoom, previousWidth, width)
            if (corrected !== zoom) {
                previousZoom = zoom
                zoom = corrected
            }
        }
        const reference = referencePicture()
        if (widthChanged)
            dragX = PostView.limitedOffset(dragX, dragX, zoom, width, reference.boxWidth)
        if (heightChanged)
            dragY = PostView.limitedOffset(dragY, dragY, zoom, height, reference.boxHeight)
        previousWidth = width
        previousHeight = height
    }

    implicitWidth: fullScreen ? fullScreenWidth : screenWidth
    implicitHeight: fullScreen ? fullScreenHeight : screenHeight
    Behavior on implicitHeight { NumberAnimation { duration: 100 } }

    onZoomChanged: {
        if (PostView.isFit(zoom)) {
            dragX = 0
            dragY = 0
        } else {
            const reference = referencePicture()
            dragX = PostView.rescaledOffset(dragX, zoom, previousZoom, paintedWidth, reference.boxWidth)
            dragY = PostView.rescaledOffset(dragY, zoom, previousZoom, paintedHeight, reference.boxHeight)
        }
    }

    Shortcut { sequences: [StandardKey.ZoomIn]; onActivated: root.zoomIn() }
    Shortcut { sequences: [StandardKey.ZoomOut]; onActivated: root.zoomOut() }

    // One picture of a screen: fitted into its box, zoomed around its own centre and moved by the
    // pan. The pictures are shown by the item's `inputPicture` and `outputPicture` (a drawing as a
    // picture reader draws it, any other picture read as the format its row knows it by), each
    // asked for once while the window is open: every screen holds both, so that a screen shown
    // again finds them read. It places itself in the box, centred to the fraction of a pixel: Qt's
    // own fitting puts it on whole pixels, half a pixel off, which a zoom magnifies into a band that
    // panning cannot reach on one side and overshoots on the other.
    component Picture: Image {
        id: picture
        property real boxWidth: area.width
        property real boxHeight: area.height
        readonly property real fittedScale: implicitWidth > 0 && implicitHeight > 0
                                            ? Math.min(boxWidth / implicitWidth, boxHeight / implicitHeight) : 0
        x: (boxWidth - width) / 2
        y: (boxHeight - height) / 2
        width: implicitWidth * fittedScale
        height: implicitHeight * fittedScale
        fillMode: Image.Stretch
        autoTransform: true
        asynchronous: true
        smooth: true
        transform: [
            Scale { origin.x: picture.width / 2; origin.y: picture.height / 2; xScale: root.zoom; yScale: root.zoom },
            Translate { x: root.dragX; y: root.dragY }
        ]
        onPaintedWidthChanged: root.pictureSized(picture)
        onPaintedHeightChanged: root.pictureSized(picture)
        onStatusChanged: root.pictureLoaded(picture)
    }

    // Over the part of a box where a side's picture shows: that the picture is coming while it is
    // read, or why it cannot be shown.
    component PictureState: Item {
        id: pictureState
        required property Image picture
        readonly property int problem: picture.status === Image.Error && root.currentItem && root.currentItem.pictureProblem
                                       ? root.currentItem.pictureProblem(String(picture.source)) : 0
        anchors.fill: parent
        NeskoGui.StaticSpinner {
            objectName: "pictureComing"
            anchors.centerIn: parent
            width: 40
            height: 40
            visible: pictureState.picture.status === Image.Loading
            running: visible
            color: Gui.Theme.palette.whiteBaseColor
        }
        NeskoGui.Label {
            objectName: "pictureProblem"
            anchors.centerIn: parent
            width: Math.max(0, parent.width - 24)
            visible: pictureState.picture.status === Image.Error
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Gui.Theme.palette.textSecondaryColor
            text: pictureState.problem === 1 ? qsTr("Nothing to show: this is not a file")
                : pictureState.problem === 3 ? qsTr("This picture is too large to show")
                : qsTr("This picture cannot be read")
        }
    }

    NeskoGui.ModalWindow {
        anchors.fill: parent
        clip: true
        radius: root.fullScreen ? 0 : 4
        // The header is 60 high with its title centred: 6 above it puts the title 24 from the top.
        headerTopMargin: 6
        // A file's name: shown as it stands, never read as markup.
        title: root.currentItem ? root.currentItem.title : ""
        titleTextFormat: Text.PlainText
        leftButtonVisible: false
        shadowEnabled: false
        onCloseRequested: root.closeRequested()

        ColumnLayout {
            anchors.fill: parent
            spacing: 16

            Rectangle {
                id: area
                objectName: "imageArea"
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.preferredWidth: root.fullScreen ? root.fullScreenWidth - 48 : 752
                Layout.preferredHeight: root.fullScreen ? root.fullScreenHeight - 125 : 413
                color: Gui.Theme.palette.grayBackgroundColor !== undefined ? Gui.Theme.palette.grayBackgroundColor : "#C4C4C4"
                clip: true

                // Each side of the line shows its own picture alone: the input left of it, the output
                // right of it, and a side whose picture is not there yet shows that it is coming.
                Item {
                    id: splitScreen
                    anchors.fill: parent
                    visible: root.screenState === PostViewWindow.ScreenState.SplitScreen
                    Item {
                        id: splitOutputSide
                        objectName: "splitOutputSide"
                        x: Math.min(Math.max(splitLine.x, 0), parent.width)
                        width: parent.width - x
                        height: parent.height
                        clip: true
                        Item {
                            x: -splitOutputSide.x
                            width: area.width
                            height: area.height
                            Picture {
                                id: splitScreenOutput
                                objectName: "splitOutput"
                                source: root.currentItem ? root.currentItem.outputPicture : ""
                            }
                        }
                        PictureState { picture: splitScreenOutput }
                    }
                    Item {
                        objectName: "splitInputSide"
                        width: Math.min(Math.max(splitLine.x, 0), parent.width)
                        height: parent.height
                        clip: true
                        Picture {
                            id: splitScreenInput
                            objectName: "splitInput"
                            source: root.currentItem ? root.currentItem.inputPicture : ""
                        }
                        PictureState { picture: splitScreenInput }
                    }
                    Rectangle {
                        id: splitLine
                        objectName: "splitLine"
                        x: handle.x + handle.width / 2 - 1
                        width: 2
                        height: parent.height
                        color: Gui.Theme.palette.whiteBaseColor
                    }
                    Rectangle {
                        id: handle
                        objectName: "splitHandle"
                        width: 48
                        height: 48
                        radius: 24
                        // The line starts in the middle; the handle drags it across the area.
                        x: area.width / 2 + 1 - width / 2
                        anchors.verticalCenter: parent.verticalCenter
                        color: Gui.Theme.palette.whiteBaseColor
                        Image {
                            anchors.centerIn: parent
                            source: "qrc:/image/arrow-right-left-24.png"
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                            drag.target: handle
                            drag.axis: Drag.XAxis
                            drag.minimumX: 1 - handle.width / 2
                            drag.maximumX: area.width + 1 - handle.width / 2
                            drag.threshold: 0
                            onPressed: Gui.GlobalMouse.setGlobalCursorShape(Qt.ClosedHandCursor)
                            onReleased: Gui.GlobalMouse.restoreCursorShape()
                            onCanceled: Gui.GlobalMouse.restoreCursorShape()
                        }
                    }
                }

                Row {
                    id: twoScreens
                    anchors.fill: parent
                    visible: root.screenState === PostViewWindow.ScreenState.TwoScreen
                    Item {
                        width: (area.width - 2) / 2
                        height: area.height
                        clip: true
                        Picture {
                            id: twoScreensInput
                            objectName: "twoScreensInput"
                            boxWidth: parent.width
                            source: root.currentItem ? root.currentItem.inputPicture : ""
                        }
                        PictureState { picture: twoScreensInput }
                    }
                    Rectangle { width: 2; height: area.height; color: Gui.Theme.palette.whiteBaseColor }
                    Item {
                        width: (area.width - 2) / 2
                        height: area.height
                        clip: true
                        Picture {
                            id: twoScreensOutput
                            objectName: "twoScreensOutput"
                            boxWidth: parent.width
                            source: root.currentItem ? root.currentItem.outputPicture : ""
                        }
                        PictureState { picture: twoScreensOutput }
                    }
                }

                Item {
                    id: oneScreen
                    anchors.fill: parent
                    visible: root.screenState === PostViewWindow.ScreenState.OneScreen
                    Picture {
                        id: oneScreenPicture
                        objectName: "oneScreenPicture"
                        source: !root.currentItem ? ""
                              : originalSwitch.checked ? root.currentItem.inputPicture : root.currentItem.outputPicture
                    }
                    PictureState { picture: oneScreenPicture }
                }

                MouseArea {
                    id: panArea
                    objectName: "panArea"
                    anchors.fill: parent
                    z: -1
                    cursorShape: PostView.isFit(root.zoom) ? Qt.ArrowCursor : pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                    onPressed: function(mouse) {
                        if (PostView.isFit(root.zoom))
                            return
                        root.mouseXOffset = mouse.x
                        root.mouseYOffset = mouse.y
                    }
                    onPositionChanged: function(mouse) {
                        if (!pressed || PostView.isFit(root.zoom))
                            return
                        const reference = root.referencePicture()
                        root.dragX = PostView.pannedOffset(root.dragX, mouse.x - root.mouseXOffset, root.zoom, root.paintedWidth, reference.boxWidth)
                        root.dragY = PostView.pannedOffset(root.dragY, mouse.y - root.mouseYOffset, root.zoom, root.paintedHeight, reference.boxHeight)
                        root.mouseXOffset = mouse.x
                        root.mouseYOffset = mouse.y
                    }
                }
            }

            RowLayout {
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 24
                spacing: 10
                NeskoGui.Label {
                    objectName: "postViewDescription"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                    color: Gui.Theme.palette.textSecondaryColor
                    elide: Text.ElideRight
                    text: {
                        const item = root.currentItem
                        if (!item)
                            return ""
                        const text = [item.inputExtension.toUpperCase(), item.inputSize, "→",
                                      item.outputExtension.toUpperCase(), item.outputSize].join(" ")
                        return item.savings > 0 ? text + " · " + qsTr("%n% of space saved", "", item.savings) : text
                    }
                }
                NeskoGui.Switch {
                    id: originalSwitch
                    objectName: "originalSwitch"
                    visible: root.screenState === PostViewWindow.ScreenState.OneScreen
                    text: qsTr("Original")
                }
                component ScreenButton: NeskoGui.IconButton {
                    required property int screen
                    normalColor: root.screenState === screen ? Gui.Theme.palette.textColor : Gui.Theme.palette.textSecondaryColor
                    Accessible.name: tooltipText
                    onClicked: root.setScreen(screen)
                }
                ScreenButton {
                    objectName: "oneScreenButton"
                    screen: PostViewWindow.ScreenState.OneScreen
                    iconSource: "qrc:/image/one-screen.png"
                    tooltipText: qsTr("Split View")
                }
                ScreenButton {
                    objectName: "splitScreenButton"
                    screen: PostViewWindow.ScreenState.SplitScreen
                    iconSource: "qrc:/image/split-screen.png"
                    tooltipText: qsTr("Slider View")
                }
                ScreenButton {
                    objectName: "twoScreensButton"
                    screen: PostViewWindow.ScreenState.TwoScreen
                    iconSource: "qrc:/image/two-screens.png"
                    tooltipText: qsTr("Side-By-Side View")
                }
                NeskoGui.ComboBoxWithMenu {
                    id: scaleBox
                    objectName: "scaleBox"
                    Layout.bottomMargin: 2
                    tooltipText: qsTr("Scale")
                    tooltipVisible: true
                    textColor: Gui.Theme.palette.textSecondaryColor
                    indicatorColor: Gui.Theme.palette.textColor
                    menuVAlign: Qt.AlignTop
                    forcedMenuIndexСhecked: root.checkedScaleEntry
                    currentValue: PostView.scaleText(root.scalePercentBase, root.zoom, qsTr("Fit"))
                    model: [
                        { text: qsTr("Fit") + ": " + "<font color=\"%1\">".arg(Gui.Theme.palette.textSecondaryColor)
                                + Math.round(root.scalePercentBase) + "%" + "</font>" },
                        { text: "50%", visible: PostView.presetVisible(1, root.scalePercentBase) },
                        { text: "100%", visible: PostView.presetVisible(2, root.scalePercentBase) },
                        { text: "200%", visible: PostView.presetVisible(3, root.scalePercentBase) },
                        { text: "400%", visible: PostView.presetVisible(4, root.scalePercentBase) }
                    ]
                    onIndexChanged: function(index) { root.chooseScale(index) }
                }
                NeskoGui.IconButton {
                    objectName: "fullScreenButton"
                    normalColor: Gui.Theme.palette.textColor
                    iconSource: root.fullScreen ? "qrc:/image/exit-full-screen.png" : "qrc:/image/full-screen.png"
                    tooltipText: root.fullScreen ? qsTr("Exit Full-Screen Mode") : qsTr("Full-Screen Mode")
                    onClicked: root.fullScreen = !root.fullScreen
                }
            }
        }
    }

    NeskoGui.Tooltip {
        id: tooltip
        z: 2
        mapToApplicationWindow: false
    }
}
