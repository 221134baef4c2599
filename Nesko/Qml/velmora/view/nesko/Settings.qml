// The settings dialog frame: a side bar of pages on the left and the selected page in a modal
// window pane on the right. Long page titles widen the dialog and its side bar.
import QtQuick
import QtQuick.Layouts
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

FocusScope {
    id: root
    objectName: "preferencesDialog"
    property var model: []
    property alias selectedTabIndex: sideBar.selectedIndex
    property string accessibleName: ""
    readonly property int tabsWidth: 168
    readonly property int resizingWindow: {
        let widest = 0
        // Re-measured when the font is set: the measuring function is no property to follow.
        titleMetrics.height
        const pages = model || []
        for (let i = 0; i < pages.length; ++i) {
            const title = pages[i] && pages[i].title ? pages[i].title : ""
            widest = Math.max(widest, Math.ceil(titleMetrics.advanceWidth(title)) + 1)
        }
        return Math.min(Math.max(54 - tabsWidth + widest, 0), tabsWidth / 2)
    }
    readonly property int preferredHeight: (Window.window ? Window.window.height : 0) - 90
    property int maxHeight: 602
    readonly property alias windowTooltip: tooltip
    signal closeRequested()

    implicitWidth: 800 + resizingWindow
    implicitHeight: Math.min(preferredHeight, maxHeight)
    Behavior on implicitHeight { NumberAnimation { duration: 100 } }
    Accessible.role: Accessible.PopupMenu
    Accessible.name: " "

    FontMetrics {
        id: titleMetrics
        font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        font.weight: Font.DemiBold
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: Gui.Theme.palette.lightBaseColor
        radius: 4
        clip: true
        Accessible.role: Accessible.Dialog
        Accessible.name: root.accessibleName

        NeskoGui.SideBar {
            id: sideBar
            objectName: "settingsSideBar"
            width: 200 + root.resizingWindow
            height: parent.height
            color: Gui.Theme.palette.lightGrayBaseColor
            radius: 4
            tabsModel: root.model
            tabsWidth: root.tabsWidth + root.resizingWindow
            onForceFocusOnSettingsView: pane.forceActiveFocus()
            Rectangle {
                anchors.right: parent.right
                width: 4
                height: parent.height
                color: parent.color
            }
        }

        NeskoGui.ModalWindow {
            id: pane
            objectName: "settingsPane"
            anchors.left: sideBar.right
            anchors.right: parent.right
            height: parent.height
            headerTopMargin: 6
            shadowEnabled: false
            leftButtonVisible: false
            focusOnTab: true
            title: {
                const page = root.model && root.model[sideBar.selectedIndex]
                return page && page.title ? page.title : ""
            }
            onCloseRequested: root.closeRequested()
            Keys.onBacktabPressed: sideBar.forceFocusOnCurrentTab()

            Rectangle {
                // Squares the pane's rounded left corners against the side bar.
                x: -4
                y: -pane.headerHeight
                width: 4
                height: pane.height
                color: pane.backgroundColor
            }

            StackLayout {
                id: pages
                anchors.fill: parent
                currentIndex: sideBar.selectedIndex
                Repeater {
                    model: root.model
                    delegate: Item {
                        required property var modelData
                        Component.onCompleted: {
                            modelData.parent = this
                            modelData.anchors.fill = this
                        }
                    }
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
