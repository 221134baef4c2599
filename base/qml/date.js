.pragma library
// Date check of the views.

function isValid(date) {
    return !!date && !isNaN(date.getTime())
}
