import QtQuick
import org.orvik.plotvane

// A donut with a grey track behind a partly filled ring.
Item {
    PieChart {
        anchors.fill: parent
        anchors.margins: 40
        thickness: 50
        backgroundColor: "#3a3c44"
        range.automatic: false
        range.to: 100
        valueSources: ArraySource { array: [30, 22, 18] }
        colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab"] }
    }
}
