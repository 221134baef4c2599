// The arithmetic of the comparison window: the scale menu, the zoom keys, the pan offsets and the
// zoom correction when the fitted picture changes size. A zoom of 1 means "fitted to the area";
// `base` is the fitted size in percent of the picture's pixel size.
.pragma library

var presets = [50, 100, 200, 400]

function isFit(zoom) {
    return Math.abs(zoom - 1) <= Number.EPSILON
}

// The scale menu's shown value: "Fit" while the picture shows at its fitted scale.
function scaleText(base, zoom, fitText) {
    var percent = Math.round(base * zoom)
    return Math.round(base) === percent ? fitText : percent + "%"
}

// Whether preset entry `index` (1..4: 50, 100, 200, 400 %) is offered for a fitted scale `base`.
function presetVisible(index, base) {
    return base < presets[index - 1]
}

// The zoom of a menu entry: 1 for "Fit", else the preset's percentage of the pixel size.
function zoomForEntry(index, base) {
    if (index === 0 || base <= 0)
        return 1
    return presets[index - 1] / base
}

function zoomIn(zoom) {
    return zoom + 0.1
}

function zoomOut(zoom) {
    return zoom >= 1.1 ? zoom - 0.1 : 1
}

// An offset after the zoom changed from `previousZoom` to `zoom`: scaled with the zoom, limited to
// half of the picture's overflow along its axis, and dropped when its sign flipped.
function rescaledOffset(offset, zoom, previousZoom, painted, area) {
    if (isFit(zoom) || offset === 0)
        return 0
    var scaled = previousZoom > 0 ? offset * zoom / previousZoom : offset
    return limitedOffset(scaled, offset, zoom, painted, area)
}

function limitedOffset(value, before, zoom, painted, area) {
    var limit = Math.abs(zoom * painted - area) / 2
    var limited = Math.max(-limit, Math.min(limit, value))
    if (before !== 0 && limited !== 0 && (limited > 0) !== (before > 0))
        return 0
    return limited
}

// The zoom that keeps the on-screen scale when the fitted width changes (a resize or full
// screen), never below 1.
function correctedZoom(zoom, previousWidth, paintedWidth) {
    if (isFit(zoom) || previousWidth <= 0 || paintedWidth <= 0)
        return zoom
    return Math.max(1, previousWidth / paintedWidth * zoom)
}

// One step of a pan: the move is taken only while the new offset stays within half of the
// picture's overflow along that axis.
function pannedOffset(offset, delta, zoom, painted, area) {
    var next = offset + delta
    return Math.abs((area - painted * zoom) / 2) > Math.abs(next) ? next : offset
}
