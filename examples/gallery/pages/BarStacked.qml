import QtQuick
import Gallery
import org.orvik.plotvane

// The three series stacked on one bar per index; the first series sits at the base.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart
        categories: ["Jan", "Feb", "Mar", "Apr", "May", "Jun"]

        BarChart {
            id: chart
            anchors.fill: parent
            yRange { automatic: false; from: 0; to: 48 }
            stacked: true
            barWidth: 48
            valueSources: [
                ArraySource { array: [12, 19, 8, 15, 22, 10] },
                ArraySource { array: [7, 11, 14, 9, 16, 12] },
                ArraySource { array: [4, 6, 10, 12, 5, 8] }
            ]
            colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab"] }
        }
    }
}
