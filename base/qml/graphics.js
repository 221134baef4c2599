.pragma library
// Colour and resource helpers of the views; colours have channels from 0 to 1.

function deviceDependentResource(resource, devicePixelRatio) {
    if (devicePixelRatio > 1.0)
        return resource.replace(".png", "@2x.png").replace(".gif", "@2x.gif")
    return resource
}

function colorBrightness(c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b
}

function setAlpha(color, alpha) {
    return Qt.rgba(color.r, color.g, color.b, alpha)
}

function alphaCompose(backdropAlpha, sourceAlpha, compositeAlpha, backdropColor, sourceColor, compositeColor) {
    var r = Math.round((1 - backdropAlpha) * sourceColor + backdropAlpha * compositeColor)
    return (1 - sourceAlpha / compositeAlpha) * backdropColor + (sourceAlpha / compositeAlpha) * r
}

function softLight(backdrop, source) {
    if (source <= 0.5)
        return backdrop - (1 - 2 * source) * backdrop * (1 - backdrop)
    var d = backdrop <= 0.25 ? ((16 * backdrop - 12) * backdrop + 4) * backdrop : Math.sqrt(backdrop)
    return backdrop + (2 * source - 1) * (d - backdrop)
}

function softLightBlend(c1, c2) {
    var a = c1.a + c2.a - c1.a * c2.a
    function channel(b, s) {
        return alphaCompose(c1.a, c2.a, a, b * 255, s * 255, softLight(b, s) * 255) / 255
    }
    return Qt.rgba(channel(c1.r, c2.r), channel(c1.g, c2.g), channel(c1.b, c2.b), a)
}

function mergeColors(c1, c2, factor) {
    return Qt.rgba(c1.r * factor + c2.r * (1 - factor), c1.g * factor + c2.g * (1 - factor),
                   c1.b * factor + c2.b * (1 - factor), c1.a * factor + c2.a * (1 - factor))
}

function findEndOfWrappedText(label) {
    if (label.lineCount <= 1)
        return Qt.point(label.implicitWidth, 0)
    var fakeLink = "<a href='f'>\u2588</a>"
    var result = Qt.point(0, 0)
    var lastLine = null
    function onLineLaidOut(line) {
        lastLine = { x: line.x, y: line.y, width: line.width, height: line.height }
    }
    label.lineLaidOut.connect(onLineLaidOut)
    var original = label.text
    label.text = original + fakeLink
    if (lastLine !== null) {
        var y = lastLine.y + lastLine.height / 2
        for (var offset = 0; offset < label.width; ++offset) {
            if (label.linkAt(lastLine.x + offset, y) !== "") {
                result = Qt.point(lastLine.x + offset, lastLine.y)
                break
            }
        }
    }
    label.lineLaidOut.disconnect(onLineLaidOut)
    label.text = original
    return result
}

function debugFocus(root) {
    for (var i = 0; i < root.children.length; ++i) {
        var child = root.children[i]
        if (child.activeFocus)
            console.log(child.toString(), child.objectName)
        debugFocus(child)
    }
}

function isDarkColor(background) {
    var darkness = 1 - (0.299 * background.r + 0.587 * background.g + 0.114 * background.b)
    return background.a > 0 && darkness >= 0.2
}
