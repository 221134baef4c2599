// Stands in for a view model's list model with index: a list, its entries and the chosen index.
import QtQuick

QtObject {
    property var list: []
    property var variantList: []
    property int index: 0
    property var value
}
