import QtQuick
import QtTest
import velmora.gui 1.1 as Gui

Item {
    id: top
    width: 600
    height: 400

    Gui.ModalDialog { id: layer }

    Component {
        id: dialogComponent
        FocusScope {
            signal closeRequested(int reason)
            implicitWidth: 200
            implicitHeight: 100
            focus: true
        }
    }
    Component {
        id: largerComponent
        Item { implicitWidth: 300; implicitHeight: 250 }
    }

    SignalSpy { id: hideSpy; target: layer; signalName: "aboutToHide" }

    TestCase {
        name: "ModalDialog"
        when: windowShown

        property var reasons: []
        function refuse(reason) {
            return function(asked) { reasons.push(asked); return asked !== reason }
        }

        function init() {
            reasons = []
            hideSpy.clear()
        }
        function cleanup() {
            layer.closeDialog()
            tryCompare(layer, "active", false)
        }

        function test_close_reasons_data() {
            return [
                { tag: "background refused", refused: Gui.ModalDialog.BackgroundReason, via: "background", closes: false },
                { tag: "background allowed", refused: Gui.ModalDialog.EscapeReason, via: "background", closes: true },
                { tag: "escape refused", refused: Gui.ModalDialog.EscapeReason, via: "escape", closes: false },
                { tag: "escape allowed", refused: Gui.ModalDialog.BackgroundReason, via: "escape", closes: true },
                { tag: "item request refused", refused: Gui.ModalDialog.ButtonReason, via: "item", closes: false },
                { tag: "item request allowed", refused: Gui.ModalDialog.BackgroundReason, via: "item", closes: true },
            ]
        }
        function test_close_reasons(data) {
            layer.showDialog(dialogComponent, refuse(data.refused))
            tryCompare(layer, "active", true)
            verify(layer.item)
            let expected
            if (data.via === "background") {
                mouseClick(top, 5, 5)
                expected = Gui.ModalDialog.BackgroundReason
            } else if (data.via === "escape") {
                layer.item.forceActiveFocus()
                keyClick(Qt.Key_Escape)
                expected = Gui.ModalDialog.EscapeReason
            } else {
                layer.item.closeRequested(Gui.ModalDialog.ButtonReason)
                expected = Gui.ModalDialog.ButtonReason
            }
            compare(reasons, [expected])
            if (data.closes)
                tryCompare(layer, "active", false)
            else {
                wait(50)
                verify(layer.active)
            }
        }

        function test_refused_background_still_closes_by_closeDialog() {
            layer.showDialog(dialogComponent, function() { return false })
            tryCompare(layer, "active", true)
            mouseClick(top, 5, 5)
            verify(layer.active)
            layer.closeDialog()
            tryCompare(layer, "active", false)
            compare(hideSpy.count, 1)
        }

        function test_without_can_close_a_background_click_closes() {
            layer.showDialog(dialogComponent)
            tryCompare(layer, "active", true)
            mouseClick(top, 5, 5)
            tryCompare(layer, "active", false)
        }

        function test_replacing_an_open_dialog_keeps_the_layer_open() {
            layer.showDialog(dialogComponent)
            tryCompare(layer, "active", true)
            layer.showDialog(largerComponent)
            verify(layer.active)
            compare(layer.item.implicitWidth, 300)
        }
    }
}
