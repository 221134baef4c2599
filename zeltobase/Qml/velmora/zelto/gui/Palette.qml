// The family palette: the control palette with the family's link, status and overlay colours.
import QtQuick
import velmora.base 1.0 as Base
import velmora.gui 1.0 as Gui

Gui.Palette {
    windowColor: systemWindow
    textColor: system.windowText
    baseColor: system.base
    highlightColor: isMac ? "#3C77D4" : system.highlight
    highlightedTextColor: isMac ? "#FFFFFF" : system.highlightedText
    alternateBaseColor: isMac ? Base.Graphics.mergeColors(textColor, baseColor, 0.039) : system.alternateBase
    alternateTextColor: Base.Graphics.mergeColors(textColor, baseColor, 0.4)
    delimiterColor: Base.Graphics.setAlpha(system.windowText, 0.18)
    borderColor: Qt.darker(baseColor, 1.07)
    linkColor: "#4090db"
    linkHoverColor: "#125688"
    linkPressedColor: "#9fc7ed"

    property color alternateBaseLightColor: Base.Graphics.mergeColors(textColor, baseColor, 0.0196)
    property color alternateTextColorWithAlpha: Base.Graphics.setAlpha(system.windowText, 0.68)
    property color delimiterInvertedColor: "#FFF"
    property color overlayTextColor: "#FFF"
    property color overlayWindowColor: Qt.rgba(0, 0, 0, 0.65)
    property color statusTextColor: "#7F7F7F"
    property color statusTextShadeColor: "#F6F6F6"
    property color dangerColor: "#ff2b00"
    property color successColor: "#4bc70c"
    property color warningColor: "#ffcb00"
}
