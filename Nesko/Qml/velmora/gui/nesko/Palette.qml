// The Nesko colour roles: the base palette with greys derived from text and base colours, so that
// the same roles read well in the light and the dark theme. A product theme may set primaryColor;
// every role derived from it follows.
import QtQuick
import velmora.base 1.0 as Base
import velmora.gui 1.1 as Gui

Gui.Palette {
    id: root
    function merge(a, b, f) { return Base.Graphics.mergeColors(a, b, f) }
    function alpha(c, a) { return Base.Graphics.setAlpha(c, a) }
    function soft(a, b) { return Base.Graphics.softLightBlend(a, b) }

    textSecondaryColor: mediumGrayBaseColor
    borderColor: grayBaseColor
    delimiterColor: borderColor
    hoveredColor: lightGrayBaseColor
    listHoveredColor: grayBaseColor
    listPressedColor: darkTheme ? listHoveredColor : mediumGrayBaseColorWithAlpha
    placeholderColor: grayBaseColor
    errorColor: redColor
    linkColor: darkTheme ? merge(primaryColor, whiteBaseColor, 0.4) : primaryColor
    linkPressedColor: soft(linkColor, darkGrayBaseColor)

    property color buttonHoveredColor: soft(primaryColor, alpha(darkGrayBaseColor, 0.6))
    property color buttonPressedColor: soft(primaryColor, darkGrayBaseColor)
    property color criticalButtonDisabledColor: alpha(errorColor, 0.3)
    property color criticalButtonHoveredColor: "#E33F1B"
    property color criticalButtonPressedColor: "#C93818"
    property color primaryBackgroundColor: merge(primaryColor, whiteBaseColor, 0.1)
    property color primaryBackgroundHoverColor: merge(primaryColor, whiteBaseColor, 0.2)
    property color popupTextColor: darkTheme ? lightGrayFixedBaseColor : darkGrayBaseColor
    property color mediumDarkGrayBaseColor: "#383C40"
    property color baseDarkThemeColor: "#292929"
    property color darkGrayBaseColor: "#50565B"
    property color darkGrayBaseColorWithAlpha: alpha(darkGrayBaseColor, 0.7)
    property color alternativeDarkGrayBaseColorWithAlpha: alpha(blackBaseColor, 0.1)
    property color mediumGrayBaseColor: merge(grayBaseColor, textColor, 0.601)
    property color mediumGrayBaseColorWithAlpha: alpha(mediumGrayBaseColor, 0.4)
    property color lightDarkGrayBaseColor: merge(textColor, baseColor, 0.139)
    property color grayBaseColor: merge(textColor, baseColor, 0.089)
    property color grayBaseColorWithAlpha: alpha(grayBaseColor, 0.6)
    property color lightGrayBaseColor: merge(grayBaseColor, baseColor, 0.4)
    property color lightGrayBaseColorWithAlpha: alpha(lightGrayBaseColor, 0.84)
    property color lightGrayColor: "#3B3B3B"
    property color darkGrayColor: "#333333"
    property color darkThemeShadowButtonColor: "#3f3f3f"
    property color darkThemeSwitchBackgroundColor: "#474747"
    property color redColor: "#FC461E"
    property color lightPrimaryColor: merge(primaryColor, whiteBaseColor, 0.083)
    property color whiteBaseColorWithAlpha: alpha(whiteBaseColor, 0.4)
    property color popupBackgroundColor: darkTheme ? "#383838" : lightBaseColor
    property color alternateBaseLightColor: merge(textColor, baseColor, 0.0196)
    property color alternateTextColorWithAlpha: alpha(systemWindowText, 0.68)
    property color selectedItemColor: darkTheme ? mediumDarkGrayBaseColor : "#FDF8E6"
    property color selectedDelimeterColor: "#F8E6AB"

    readonly property color lightPlaceholderColor: darkTheme ? "#575757" : "#E4E4E4"
    readonly property color lighterPlaceholderColor: darkTheme ? "#424242" : "#D7D6D6"
    readonly property color primaryBadgeDescriptionColor: grayFixedBaseColorWithAlpha
    readonly property color secondaryBadgeDescriptionColor: "#7E7E7E"
    readonly property color criticalBadgeDescriptionColor: "#CFD3D6"
    readonly property color delimiterInvertedColor: "#FFF"
    readonly property color overlayWindowColor: Qt.rgba(0, 0, 0, 0.65)
    readonly property color overlayTextColor: "#FFF"
    readonly property color disabledTextColor: "#B1B1B1"
    readonly property color statusTextColor: "#7F7F7F"
    readonly property color statusTextShadeColor: lightGrayBaseColor
    readonly property color dangerColor: "#ff2b00"
    readonly property color successColor: "#4bc70c"
    readonly property color warningColor: "#ffcb00"
    readonly property color lightTextColor: darkTheme ? alpha(textColor, 0.6) : mediumGrayBaseColor
    readonly property color controlPanelBadgeTextColor: darkTheme ? alpha(textColor, 0.5) : mediumGrayBaseColor
    readonly property color secondaryNumberBadgeColor: "#F2F3FF"
    readonly property color hoveredLightBaseColor: alpha(lightBaseColor, 0.6)
    readonly property color pressedLightBaseColor: alpha(lightBaseColor, 0.4)
    readonly property color selectedIconHoveredColor: alpha(grayBaseColor, 0.2)
    readonly property color selectedIconPressedColor: alpha(grayBaseColor, 0.3)
    readonly property color hoveredDarkBaseColor: alpha(mediumGrayBaseColor, 0.65)
    readonly property color listViewBackgroundColor: darkTheme ? "#262626" : "#FBF9FB"
    readonly property color listViewSecondaryTextColor: darkTheme ? alpha(whiteBaseColor, 0.8) : textSecondaryColor
    readonly property color controlPanelColor: darkTheme ? "#3C3C3C" : "#EAEAEA"
    readonly property color controlPanelPlaceholderColor: darkTheme ? "#4E4E4E" : whiteBaseColor
    readonly property color newsPlaceholderColor: "#E7E7E7"
    readonly property color newsPlaceholderBaseColor: alpha(newsPlaceholderColor, darkTheme ? 0.2 : 0.6)
    readonly property color newsPlaceholderHoveredColor: alpha(newsPlaceholderColor, darkTheme ? 0.4 : 0.9)
    readonly property color newsPlaceholderPressedColor: darkTheme ? alpha(newsPlaceholderColor, 0.6) : newsPlaceholderColor
    readonly property color notificationColor: darkTheme ? "#333333" : "#FFFFFF"
    readonly property color notificationColorWithAlpha: darkTheme ? Qt.rgba(0, 0, 0, 26 / 255)
                                                                  : Qt.rgba(246 / 255, 246 / 255, 246 / 255, 214 / 255)
    readonly property color notificationBorderColor: darkTheme ? Qt.rgba(1, 1, 1, 26 / 255) : Qt.rgba(0, 0, 0, 13 / 255)
    readonly property color iconBackgroundColor: darkTheme ? "#383838" : "#F0F0F0"
    readonly property color iconBackgroundHoveredColor: darkTheme ? "#3F3F3F" : "#E2E2E2"
}
