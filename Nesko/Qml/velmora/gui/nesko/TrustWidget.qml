// A rating badge for a review service's score: the rating word, its stars, the service's mark and name.
import QtQuick
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: root
    required property real trustScore
    property int paddings: 0
    readonly property string label: trustScore >= 4.3 ? qsTr("Excellent") : trustScore >= 3.8 ? qsTr("Great") : ""
    readonly property url starsSource: trustScore >= 4.8 ? "qrc:/image/trustpilot-5star.png"
                                     : trustScore >= 4.3 ? "qrc:/image/trustpilot-4half-star.png"
                                     : trustScore >= 3.8 ? "qrc:/image/trustpilot-4star.png" : ""
    signal showCompanyPageRequested()

    implicitWidth: row.implicitWidth + 2 * paddings
    implicitHeight: row.implicitHeight + 2 * paddings

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 0
        NeskoGui.Label {
            objectName: "trustLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: root.label
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        }
        Item { width: 13; height: 1; visible: root.label !== "" && root.starsSource.toString() !== "" }
        Image {
            objectName: "trustStars"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.starsSource.toString() !== ""
            source: root.starsSource
        }
        Item { width: 13; height: 1; visible: root.starsSource.toString() !== "" || root.label !== "" }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/image/trustpilot-logo.png"
        }
        Item { width: 4; height: 1 }
        NeskoGui.Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "Trustpilot"
            font.pixelSize: Gui.Theme.textMetrics.h2PixelSize
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.showCompanyPageRequested()
    }
}
