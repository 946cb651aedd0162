import QtQuick
import Gallery
import org.orvik.plotvane

// Two series as plain lines on a grid, a year of months along the bottom.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart
        // Thirteen points, so that the five index labels fall on January, April, July,
        // October and January again.
        formatIndex: text => ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"][Number(text) % 12]

        LineChart {
            id: chart
            anchors.fill: parent
            lineWidth: 3
            yRange { automatic: false; from: 0; to: 16 }
            valueSources: [
                ArraySource { array: [3, 5, 4, 7, 6, 9, 8, 11, 10, 12, 11, 13, 14] },
                ArraySource { array: [1, 2, 4, 3, 5, 4, 6, 5, 7, 6, 8, 7, 9] }
            ]
            colorSource: ArraySource { array: ["#e8505b", "#14b1ab"] }
        }
    }
}
