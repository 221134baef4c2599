// Font sizes (pixels) and text measures of the controls.
import QtQuick

QtObject {
    readonly property bool isMac: Qt.platform.os === "osx"
    readonly property FontMetrics __fontMetrics: FontMetrics { font: Qt.application.font }

    readonly property int pixelSizeCorrection: isMac ? 0 : 1
    property int pixelSize: isMac ? Qt.application.font.pixelSize : 8
    property int h0PixelSize: pixelSize + 20
    property int h1PixelSize: pixelSize + 10
    property int h2PixelSize: pixelSize + 6
    property int h3PixelSize: pixelSize + 4
    property int h4PixelSize: h2PixelSize
    property int h5PixelSize: pixelSize + 2
    property int h0LineHeight: 38
    property int h1LineHeight: 24
    property int h2LineHeight: 20
    property int h3LineHeight: h2LineHeight
    property int h4LineHeight: h2LineHeight
    property int h5LineHeight: 10
    readonly property real letterSpacing: Qt.application.font.letterSpacing
    readonly property int fontWeightMedium: Qt.platform.os === "windows" ? Font.DemiBold : Font.Medium
    property real textHeight: __fontMetrics.boundingRect("W").height
}
