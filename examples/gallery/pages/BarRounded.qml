import QtQuick
import org.orvik.plotvane

// Fully rounded bars of a fixed width, each over a tinted background as tall as the chart.
Item {
    BarChart {
        anchors.fill: parent
        anchors.margins: 40
        barWidth: 36
        radius: 18
        backgroundColor: "#3314b1ab"
        valueSources: ArraySource { array: [3, 7, 5, 9, 4, 8, 6] }
        colorSource: ArraySource { array: ["#14b1ab"] }
    }
}
