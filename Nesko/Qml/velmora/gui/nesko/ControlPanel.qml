// The control panel: preferences and support buttons, the news strip with its story viewer, and
// the full list of in-app notifications.
import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui
import velmora.notification 1.0 as Notification
import velmora.feedback 1.0 as Feedback

NeskoGui.ModalWindow {
    id: root
    required property var viewModel
    property Component notificationDelegate: null
    readonly property int notificationsCount: notificationList.count
    property alias featuresButtons: featuresBlock.data
    property alias appButtons: appButtonsColumn.data
    property Component topButtonComponent: null
    readonly property bool storiesViewOpened: pages.depth > 1
    property int buttonColumns: 2
    property int minHeight: 602
    property C.Action backAction: C.Action {
        onTriggered: root.closeStoriesView()
    }
    property C.Action showPreferencesAction: C.Action {
        onTriggered: root.preferencesRequested()
    }
    readonly property bool __preferencesScrolledOut: preferencesButton.y + preferencesButton.height <= flick.contentY
    signal preferencesRequested()
    signal supportRequested()

    function closeStoriesView() {
        if (pages.depth > 1)
            pages.pop(null)
        storiesView.slidesModel = []
        if (Feedback.NewsCenter)
            Feedback.NewsCenter.updateNewsFilter()
    }

    implicitWidth: 372
    implicitHeight: Math.max(minHeight, headerHeight + (topLoader.active ? 40 : 0) + flick.contentHeight + 20)
    Behavior on implicitHeight { NumberAnimation { duration: 100 } }
    radius: 6
    contentClip: false
    leftButtonVisible: storiesViewOpened || __preferencesScrolledOut
    leftButtonIconSource: storiesViewOpened ? defaultLeftButtonIconSource : "qrc:/image/settings.png"
    leftButtonAction: storiesViewOpened ? backAction : showPreferencesAction
    backgroundOpacity: 0.9
    headerLeftMargin: 12
    headerRightMargin: 12
    backgroundColor: Gui.Theme.palette.controlPanelColor
    closeButtonHoveredColor: Gui.Theme.palette.darkTheme ? Gui.Theme.palette.mediumGrayBaseColorWithAlpha
                                                         : Gui.Theme.palette.whiteBaseColorWithAlpha
    onActiveFocusChanged: if (!activeFocus && storiesViewOpened) closeTimer.restart()

    Timer {
        id: closeTimer
        interval: 300
        onTriggered: if (!root.activeFocus && root.storiesViewOpened) root.closeStoriesView()
    }

    C.StackView {
        id: pages
        anchors.fill: parent
        initialItem: firstPage
        pushEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
                NumberAnimation { property: "scale"; from: 0; to: 1; duration: 200 }
            }
        }
        pushExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 } }
        popEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 } }
        popExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 } }
    }

    Item {
        id: firstPage
        ColumnLayout {
            anchors.fill: parent
            spacing: 20
            Loader {
                id: topLoader
                Layout.alignment: Qt.AlignHCenter
                active: root.topButtonComponent !== null
                visible: active
                sourceComponent: root.topButtonComponent
            }
            Flickable {
                id: flick
                objectName: "controlPanelContent"
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: column.implicitHeight
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                ColumnLayout {
                    id: column
                    x: 12
                    width: flick.width - 24
                    spacing: 12

                    NeskoGui.ControlPanelButton {
                        id: preferencesButton
                        objectName: "preferencesButton"
                        text: qsTr("Preferences")
                        imageSource: "qrc:/image/settings.png"
                        onClicked: root.preferencesRequested()
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: featuresBlock.implicitHeight
                        radius: 4
                        color: Gui.Theme.palette.controlPanelPlaceholderColor
                        visible: featuresBlock.children.length > 0
                        GridLayout {
                            id: featuresBlock
                            width: parent.width
                            columns: root.buttonColumns
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: appBlock.implicitHeight
                        radius: 4
                        color: Gui.Theme.palette.controlPanelPlaceholderColor
                        ColumnLayout {
                            id: appBlock
                            width: parent.width
                            spacing: 0
                            ColumnLayout {
                                id: appButtonsColumn
                                Layout.fillWidth: true
                                visible: children.length > 0
                                spacing: 0
                            }
                            NeskoGui.ControlPanelButton {
                                objectName: "supportButton"
                                text: qsTr("Get Support")
                                imageSource: "qrc:/image/support.png"
                                onClicked: root.supportRequested()
                            }
                        }
                    }
                    ColumnLayout {
                        objectName: "newsBlock"
                        Layout.fillWidth: true
                        visible: newsList.count > 0
                        spacing: 8
                        RowLayout {
                            Layout.fillWidth: true
                            NeskoGui.Label {
                                Layout.fillWidth: true
                                text: qsTr("News")
                                font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
                            }
                            NeskoGui.IconButton {
                                backgroundVisible: false
                                iconSource: "qrc:/image/normal-left-arrow.png"
                                enabled: !newsList.atXBegining
                                onClicked: newsList.prevPage()
                            }
                            NeskoGui.IconButton {
                                backgroundVisible: false
                                iconSource: "qrc:/image/normal-right-arrow.png"
                                enabled: !newsList.atXEnd
                                onClicked: newsList.nextPage()
                            }
                        }
                        NeskoGui.NewsList {
                            id: newsList
                            Layout.fillWidth: true
                            viewModel: Feedback.NewsCenter
                            onShowSlidesRequested: function(slides, initialSlideIndex) {
                                storiesView.initialSlide = initialSlideIndex
                                storiesView.slidesModel = slides
                                if (pages.depth === 1)
                                    pages.push(storiesView)
                            }
                            onOutOfStories: root.closeStoriesView()
                        }
                    }
                    // The list is at most as high as the panel shows, so that it makes only the
                    // cards in sight, and never higher than the window (a panel not given its
                    // height, as a closed popup's, is as high as all it holds). The panel scrolls
                    // until the list fills it (the buttons and the news scrolled away), and only
                    // then does the list scroll; scrolled back to its first card, it gives the wheel
                    // back to the panel.
                    Notification.FullList {
                        id: notificationList
                        objectName: "notificationFullList"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(contentHeight, Math.max(0, Math.min(flick.height, Window.height)
                                                                                   - column.spacing - listEnd.height))
                        visible: count > 0
                        viewModel: Notification.Center
                        delegate: root.notificationDelegate
                        defaultNotificationSpacing: 8
                        defaultNotificationWidth: width
                        interactive: flick.atYEnd || !atYBeginning
                    }
                    // Room for the "Clear All" button, which lies over the panel's bottom.
                    Item { id: listEnd; Layout.preferredHeight: clearAllButton.visible ? 46 : 0; Layout.fillWidth: true }
                }
            }
        }
        Rectangle {
            objectName: "scrollShadow"
            width: parent.width
            y: flick.y
            height: 8
            visible: flick.contentY > 20
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0.5, 0.5, 0.5, Gui.Theme.palette.darkTheme ? 0.7 : 0.5) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }

    NeskoGui.NewsStoriesView {
        id: storiesView
        visible: false
        slidesModel: []
        isPreviousStoryAvailable: newsList.currentStoryIndex > 0
        isNextStoryAvailable: newsList.currentStoryIndex < newsList.count - 1
        onPrevStoriesRequested: newsList.showPrevStories()
        onNextStoriesRequested: newsList.showNextStories()
        onVisibleChanged: if (!visible && pages.depth > 1 && pages.currentItem === storiesView) root.closeStoriesView()
    }

    NeskoGui.PrimaryButton {
        id: clearAllButton
        objectName: "clearAllButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        height: 30
        radius: 16
        leftPadding: 20
        rightPadding: 20
        visible: notificationList.count > 0 && pages.depth === 1
        text: qsTr("Clear All")
        onClicked: if (Notification.Center) Notification.Center.clearNotifications()
    }
}
