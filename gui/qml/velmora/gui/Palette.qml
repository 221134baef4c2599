// Colour roles of the controls. Every role is a plain writable property so that a derived palette
// overrides it; roles defined through other roles follow such overrides.
import QtQuick
import velmora.base 1.0 as Base

QtObject {
    id: root

    readonly property SystemPalette system: SystemPalette { colorGroup: SystemPalette.Active }
    readonly property bool isMac: Qt.platform.os === "osx"

    function opaque(c) { return Qt.rgba(c.r, c.g, c.b, 1) }

    // The sixteen system roles, alpha forced to opaque. This toolkit has no accent role: the
    // highlight stands in for it.
    property color systemAccent: opaque(system.highlight)
    property color systemAlternateBase: opaque(system.alternateBase)
    property color systemBase: opaque(system.base)
    property color systemButton: opaque(system.button)
    property color systemButtonText: opaque(system.buttonText)
    property color systemDark: opaque(system.dark)
    property color systemHighlight: opaque(system.highlight)
    property color systemHighlightedText: opaque(system.highlightedText)
    property color systemLight: opaque(system.light)
    property color systemMid: opaque(system.mid)
    property color systemMidlight: opaque(system.midlight)
    property color systemPlaceholderText: opaque(system.placeholderText)
    property color systemShadow: opaque(system.shadow)
    property color systemText: opaque(system.text)
    property color systemWindow: opaque(system.window)
    property color systemWindowText: opaque(system.windowText)

    property color primaryColor: systemBase
    property color primaryTextColor: whiteBaseColor
    property color primaryTextDisabledColor: whiteBaseColor
    property color baseColor: systemBase
    property color mutedBaseColor: darkTheme ? baseColor : "#f7f7f8"
    property color alternateBaseColor: isMac ? Base.Graphics.mergeColors(textColor, baseColor, 0.039) : systemAlternateBase
    property color lightBaseColor: baseColor
    property color windowColor: systemWindow
    property color whiteBaseColor: "#FFFFFF"
    property color blackBaseColor: "#000000"
    property color blackBaseColorWithAlpha: Base.Graphics.setAlpha(blackBaseColor, 0.4)
    property color grayFixedBaseColor: "#e9e9e9"
    property color grayFixedBaseColorWithAlpha: Base.Graphics.setAlpha(grayFixedBaseColor, 0.6)
    property color lightGrayFixedBaseColor: "#f6f6f6"
    property color textColor: systemWindowText
    property color textSelectionColor: "#ffffff"
    property color alternateTextColor: Base.Graphics.mergeColors(textColor, baseColor, 0.4)
    property color textSecondaryColor: textColor
    property color highlightedTextColor: isMac ? "#FFFFFF" : systemHighlightedText
    property color disabledColor: Base.Graphics.mergeColors(lightBaseColor, borderColor, 0.5)
    property color focusColor: hoveredColor
    property color hoveredColor: Base.Graphics.mergeColors(textColor, baseColor, 0.032)
    property color highlightColor: isMac ? "#3C77D4" : systemHighlight
    property color listHoveredColor: systemMidlight
    property color listPressedColor: systemMidlight
    property color placeholderColor: windowColor
    property color borderColor: systemMidlight
    property color delimiterColor: Base.Graphics.setAlpha(systemWindowText, 0.18)
    property color errorColor: "#FC461E"
    property color fadeLightColor: "#36384A"
    property color linkColor: "#4090db"
    property color linkHoverColor: "#125688"
    property color linkPressedColor: "#9fc7ed"

    // The desktop's announced preference (the settings portal's colour scheme) decides; without
    // one, the system palette's lightness.
    property bool darkTheme: Qt.platform.os !== "android"
                             && (Base.MacDock && Base.MacDock.hasPreference ? Base.MacDock.prefersDark
                                                                           : Base.Graphics.isDarkColor(system.window))
    property real disabledOpacity: darkTheme ? 0.6 : 0.4
    property real disabledLightOpacity: darkTheme ? disabledOpacity : 0.8
    readonly property real iconOpacity: 0.6
}
