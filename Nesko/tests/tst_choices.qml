import QtQuick
import QtTest
import velmora.gui 1.1 as Gui
import velmora.gui.nesko 1.0 as NeskoGui

Item {
    id: top
    width: 600
    height: 400

    ListModelWithIndex {
        id: fiveStops
        variantList: [{ label: "A" }, { label: "B" }, { label: "C" }, { label: "D" }, { label: "E" }]
        index: 1
    }
    ListModelWithIndex {
        id: threeChoices
        variantList: [{ label: "Small", description: "fast" }, { label: "Medium", description: "" }, { label: "Large", description: "slow" }]
        index: 1
    }

    NeskoGui.ListSlider {
        id: listSlider
        width: 404
        sliderModel: fiveStops
        sliderObjectName: "quality"
    }

    NeskoGui.TitledRadioButtonGroup {
        id: radioGroup
        y: 100
        width: 300
        title: "Size"
        listModel: threeChoices
    }

    function radioButtons() {
        const buttons = []
        for (let i = 0; i < radioGroup.children.length; ++i)
            if (radioGroup.children[i].checkable !== undefined && radioGroup.children[i].description !== undefined)
                buttons.push(radioGroup.children[i])
        return buttons
    }

    function findByName(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    TestCase {
        name: "Choices"
        when: windowShown

        function test_list_slider_follows_the_model_and_writes_back() {
            compare(listSlider.listSize, 5)
            fiveStops.index = 1
            compare(listSlider.value, 1)
            fiveStops.index = 3
            compare(listSlider.value, 3)
            listSlider.value = 0
            compare(fiveStops.index, 0)
        }

        function test_list_slider_stops_data() {
            return [0, 1, 2, 3, 4].map(function(i) { return { tag: "stop " + i, position: i } })
        }
        function test_list_slider_stops(data) {
            const stop = findByName(listSlider, "qualityPosition_" + data.position)
            verify(stop, "a stop per entry")
            // Five stops spread over 404 - 4 pixels: 0, 100, 200, 300, 400.
            compare(stop.x, data.position * 100)
        }

        function test_list_slider_drag_snaps_to_stops() {
            fiveStops.index = 0
            const slider = findByName(listSlider, "quality")
            mousePress(slider, 2, 10)
            mouseMove(slider, 210, 10)
            mouseRelease(slider, 210, 10)
            compare(fiveStops.index, 2)
            compare(slider.value, 2)
        }

        function test_radio_group_binds_the_index() {
            const buttons = radioButtons()
            compare(buttons.length, 3)
            verify(buttons[1].checked)
            mouseClick(buttons[2], 10, buttons[2].height / 2)
            compare(threeChoices.index, 2)
            verify(buttons[2].checked && !buttons[1].checked)
            threeChoices.index = 0
            verify(buttons[0].checked)
            verify(!buttons[2].checked)
        }

        function test_combo_box_with_menu_marks_the_forced_index_too() {
            const model = Qt.createQmlObject("ListModelWithIndex { list: ['a', 'b', 'c']; index: 2 }", top, "model")
            const combo = Qt.createQmlObject("import velmora.gui.nesko 1.0 as NeskoGui; NeskoGui.ComboBoxWithMenu { width: 200; height: 20; title: 'T' }", top, "combo")
            combo.model = model
            combo.forcedMenuIndexСhecked = 0
            combo.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(combo.__menu)
            tryCompare(combo.__menu, "opened", true)
            const checked = []
            for (let i = 0; i < combo.__menu.count; ++i)
                if (combo.__menu.itemAt(i).checked)
                    checked.push(i)
            compare(checked, [0, 2])
            combo.__menu.itemAt(1).triggered()
            compare(model.index, 1)
            combo.destroy()
            model.destroy()
        }
    }
}
