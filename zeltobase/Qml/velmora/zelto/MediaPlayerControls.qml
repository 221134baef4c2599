// Previous, play or pause and next, the time "current / duration" and the current title.
import QtQuick
import QtQuick.Controls as C
import QtQuick.Layouts

RowLayout {
    id: root
    property bool playing: false
    property real position: 0    // milliseconds
    property real duration: 0    // milliseconds
    property string title: ""
    signal previousRequested()
    signal nextRequested()
    signal playPauseRequested()
    spacing: 8

    function formatTime(ms) { return timeLine.formatTime(ms) }

    C.ToolButton { text: "\u23EE"; onClicked: root.previousRequested() }
    C.ToolButton { text: root.playing ? "\u23F8" : "\u25B6"; onClicked: root.playPauseRequested() }
    C.ToolButton { text: "\u23ED"; onClicked: root.nextRequested() }
    C.Label { text: qsTr("%1 / %2").arg(root.formatTime(root.position)).arg(root.formatTime(root.duration)) }
    C.Label { text: root.title; elide: Text.ElideRight; Layout.fillWidth: true }

    MediaPlayerTimeLine { id: timeLine; visible: false }

    Shortcut { sequence: "Ctrl+Left"; onActivated: root.previousRequested() }
    Shortcut { sequence: "Ctrl+Right"; onActivated: root.nextRequested() }
    Shortcut { sequence: "Media Play"; onActivated: root.playPauseRequested() }
}
