.pragma library
// Number and text helpers of the views.

function numberWithSpaces(x) {
    return x.toString().replace(/(\d)(?=(\d{3})+$)/g, "$1 ")
}

function roundCount(count) {
    if (count >= 1000)
        return Math.ceil(count / 10) * 10
    return count
}

function countToString(count, collapseStart, addSpaces) {
    if (collapseStart === undefined)
        collapseStart = 1000
    if (addSpaces === undefined)
        addSpaces = false
    if (count < collapseStart)
        return addSpaces ? numberWithSpaces(count) : count.toString()
    count = roundCount(count)
    if (count >= 1000000)
        return (Math.floor(count / 100000) / 10) + "m"
    if (count >= 100000)
        return Math.floor(count / 1000) + "k"
    if (count >= 1000)
        return (Math.floor(count / 100) / 10) + "k"
    return count.toString()
}

function uuidv4() {
    return "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".replace(/[xy]/g, function (c) {
        var r = Math.floor(Math.random() * 16)
        var v = c === "x" ? r : (r & 0x3) | 0x8
        return v.toString(16)
    })
}

function isEmail(text) {
    var pattern = /^(([^<>()\[\]\\.,;:\s@"]+(\.[^<>()\[\]\\.,;:\s@"]+)*)|(".+"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$/
    return pattern.test(text)
}

function highlightText(text, color) {
    return "<font color=\"" + color + "\">" + text + "</font>"
}
