// A media item that stands for a list: the item control over a stack of up to three pictures.
import QtQuick

MediaItemControl {
    id: root
    property var keys: []
    width: 70
    height: 40
    thumbnail: MediaPlaylistThumbnail { keys: root.keys }
}
