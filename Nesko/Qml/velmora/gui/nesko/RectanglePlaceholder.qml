// A loading placeholder: a soft horizontal gradient.
import QtQuick
import velmora.gui 1.1 as Gui

Rectangle {
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Gui.Theme.palette.lighterPlaceholderColor }
        GradientStop { position: 1; color: Gui.Theme.palette.lightPlaceholderColor }
    }
}
