import QtQuick
import org.orvik.plotvane

// Bars growing from the left edge; the indices run from the top down.
Item {
    BarChart {
        anchors.fill: parent
        anchors.margins: 40
        orientation: BarChart.HorizontalOrientation
        spacing: 8
        radius: 6
        valueSources: [
            ArraySource { array: [9, 14, 6, 11] },
            ArraySource { array: [5, 8, 12, 7] }
        ]
        colorSource: ArraySource { array: ["#4c7bd9", "#a86bd1"] }
    }
}
