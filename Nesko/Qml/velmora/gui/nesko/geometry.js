.pragma library
// Placement arithmetic of the arrow popup and the tooltip, kept free of items so that it can be
// checked on its own. Sides use the alignment flags Qt.AlignTop/Bottom/Left/Right.

var flipDistance = 160
var maxLineWidth = 320

// item: {x, y, width, height} in the popup's parent; itemInWindow: {x, y}; windowSize: {width, height};
// popupSize: {width, height} (implicit); align, xOffset, yOffset, margin as given to showPopup.
// Answers {align, x, y, xOffset, yOffset, arrowX, arrowY, topMargin, bottomMargin, leftMargin, rightMargin}.
function placePopup(item, itemInWindow, windowSize, popupSize, align, xOffset, yOffset, margin) {
    var result = { align: align, xOffset: xOffset, yOffset: yOffset,
                   topMargin: 0, bottomMargin: 0, leftMargin: 0, rightMargin: 0 }
    var belowSpace = windowSize.height - (itemInWindow.y + item.height)
    if (align === Qt.AlignBottom && belowSpace < flipDistance)
        result.align = Qt.AlignTop
    else if (align === Qt.AlignTop && itemInWindow.y < flipDistance)
        result.align = Qt.AlignBottom

    var vertical = result.align === Qt.AlignTop || result.align === Qt.AlignBottom
    if (vertical && xOffset === 0) {
        var rightSpace = windowSize.width - (itemInWindow.x + item.width)
        if (itemInWindow.x < popupSize.width / 2)
            result.xOffset = -0.4 * popupSize.width
        else if (rightSpace < popupSize.width / 2)
            result.xOffset = 0.4 * popupSize.width
    } else if (!vertical && yOffset === 0) {
        if (belowSpace < popupSize.height / 2)
            result.yOffset = -0.3 * popupSize.height
        else if (itemInWindow.y < popupSize.height / 2)
            result.yOffset = 0.3 * popupSize.height
    }

    var halfWidth = Math.ceil(popupSize.width / 2)
    var halfHeight = Math.ceil(popupSize.height / 2)
    if (vertical) {
        result.topMargin = 8
        result.bottomMargin = 8
        result.x = item.x - halfWidth + item.width / 2 - result.xOffset
        result.arrowX = halfWidth + result.xOffset
        if (result.align === Qt.AlignTop) {
            result.y = item.y - margin - popupSize.height
            result.arrowY = -1  // bottom edge: the caller knows the background's height
        } else {
            result.y = item.y + item.height + margin
            result.arrowY = -8
        }
    } else {
        result.leftMargin = 8
        result.rightMargin = 8
        result.y = item.y + Math.ceil(item.height / 2) - halfHeight + result.yOffset
        result.arrowY = halfHeight - 10 - result.yOffset
        if (result.align === Qt.AlignLeft)
            result.x = item.x - margin - popupSize.width - 10
        else
            result.x = item.x + item.width + margin + 10
    }
    return result
}

// The width of a tooltip's label for a text whose lines measure lineWidths (advance widths).
function tooltipLabelWidth(lineWidths, isMac) {
    var width = 0
    for (var i = 0; i < lineWidths.length; ++i)
        width = Math.max(width, lineWidths[i])
    if (lineWidths.length === 1 && width < maxLineWidth)
        width = Math.min(maxLineWidth, width + (isMac ? 0 : 2))
    if (width > maxLineWidth) {
        if (width < 2 * maxLineWidth)
            width = width / 2
        else if (width < 3 * maxLineWidth)
            width = width / 4
        else
            width = maxLineWidth
    }
    return width
}

// Whether a tooltip goes above its item: one below that would leave the window goes above, one
// above that would leave it goes below.
function tooltipAbove(valign, itemTop, itemBottom, tooltipHeight, windowTop, windowBottom) {
    if (valign !== Qt.AlignTop)
        return itemBottom + tooltipHeight + 9 > windowBottom
    return !(itemTop - tooltipHeight - 9 < windowTop)
}
