import QtQuick
import org.orvik.plotvane

// The three series stacked on one bar per index; the first series sits at the base.
Item {
    BarChart {
        anchors.fill: parent
        anchors.margins: 40
        stacked: true
        barWidth: 48
        backgroundColor: "#2c2e35"
        valueSources: [
            ArraySource { array: [12, 19, 8, 15, 22, 10] },
            ArraySource { array: [7, 11, 14, 9, 16, 12] },
            ArraySource { array: [4, 6, 10, 12, 5, 8] }
        ]
        colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab"] }
    }
}
