// The two-colour diagonal gradient of assistant features.
import QtQuick
import QtQuick.Shapes

LinearGradient {
    property size gradientSize: Qt.size(0, 0)
    x1: 0
    y1: 0
    x2: gradientSize.width
    y2: gradientSize.height
    GradientStop { position: 0; color: "#E85CBA" }
    GradientStop { position: 1; color: "#3F66FF" }
}
