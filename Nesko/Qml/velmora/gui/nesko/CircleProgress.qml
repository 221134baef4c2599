// A circular progress ring: a full grey circle with the progress arc drawn over it from the top.
import QtQuick
import velmora.gui 1.1 as Gui

Item {
    id: root
    property bool active: true
    property int progress: 0
    property bool onlyCurrent: false
    property color initialLineColor: Gui.Theme.palette.mediumGrayBaseColor
    property color progressLineColor: Gui.Theme.palette.whiteBaseColor
    property int progressLineWidth: width * 0.05

    implicitWidth: 40
    implicitHeight: 40
    onProgressChanged: canvas.requestPaint()
    onOnlyCurrentChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        visible: root.active
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const cx = Math.ceil(width / 2)
            const cy = Math.ceil(height / 2)
            const radius = Math.ceil(0.45 * width - root.progressLineWidth / 2)
            const start = -Math.PI / 2
            const end = root.progress * 2 * Math.PI / 100 - Math.PI / 2
            ctx.lineWidth = root.progressLineWidth
            if (!root.onlyCurrent) {
                ctx.strokeStyle = root.initialLineColor
                ctx.beginPath()
                ctx.arc(cx, cy, radius, 0, 2 * Math.PI)
                ctx.stroke()
            }
            if (root.progress > 0) {
                ctx.strokeStyle = root.onlyCurrent ? root.initialLineColor : root.progressLineColor
                ctx.beginPath()
                ctx.arc(cx, cy, radius, start, end, false)
                ctx.stroke()
            }
        }
    }
}
