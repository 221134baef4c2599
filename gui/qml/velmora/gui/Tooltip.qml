// The base of the window tooltip: showTooltip() forwards to the derived type, hideTooltip() fades out.
import QtQuick

Item {
    id: root
    property string text: ""
    property var keepVisibleAnimationShow: null
    property var animationShow: null
    property var animationHide: null
    property int __alignment: Qt.AlignHCenter
    property int __valignment: Qt.AlignBottom
    property int __offset: 13
    readonly property int maxLineWidth: 320
    signal showTooltipRequested(string text, var item, int alignment, int valignment, bool keepVisible, int textAlignment)

    opacity: 0
    visible: opacity > 0

    function showTooltip(text, item, alignment, valignment, keepVisible, textAlignment) {
        showTooltipRequested(text, item, alignment === undefined ? 0 : alignment,
                             valignment === undefined ? 0 : valignment, !!keepVisible,
                             textAlignment === undefined ? 0 : textAlignment)
    }

    function hideTooltip() {
        if (animationShow && animationShow.running)
            animationShow.stop()
        else if (keepVisibleAnimationShow && keepVisibleAnimationShow.running)
            keepVisibleAnimationShow.stop()
        if (animationHide)
            animationHide.restart()
    }
}
