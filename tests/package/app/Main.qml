import QtQuick
import org.orvik.plotvane

Window {
    id: window
    required property var sales

    width: 400
    height: 400
    visible: true
    title: "Sales"
    color: "white"

    PieChart {
        anchors.fill: parent
        anchors.margins: 20
        thickness: Math.min(width, height) / 2 // a full pie
        valueSources: ModelSource { model: window.sales; roleName: "display" }
        colorSource: ArraySource { array: ["#e8505b", "#14b1ab"] }
    }
}
