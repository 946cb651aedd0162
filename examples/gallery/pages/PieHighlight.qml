import QtQuick
import org.orvik.plotvane

// The segment at index 1 keeps its colour; the others are desaturated.
Item {
    PieChart {
        anchors.fill: parent
        anchors.margins: 40
        thickness: 60
        highlight: 1
        valueSources: ArraySource { array: [3, 5, 2, 4] }
        colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab", "#4c7bd9"] }
    }
}
