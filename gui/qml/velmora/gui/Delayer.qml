// Runs the last function handed to trigger() once, 50 ms after the last call.
import QtQuick

Timer {
    property var __pending: null
    interval: 50
    repeat: false

    function trigger(fn) {
        __pending = fn
        restart()
    }

    onTriggered: {
        const fn = __pending
        __pending = null
        if (typeof fn === "function")
            fn()
    }
}
