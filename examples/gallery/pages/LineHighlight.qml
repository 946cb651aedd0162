import QtQuick
import Gallery
import org.orvik.plotvane

// The second series is drawn on top and wider; the others are desaturated.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart

        LineChart {
            id: chart
            anchors.fill: parent
            lineWidth: 2
            highlight: 1
            yRange { automatic: false; from: 0; to: 12 }
            valueSources: [
                ArraySource { array: [5, 7, 6, 9, 8, 10, 9, 11, 10] },
                ArraySource { array: [3, 6, 8, 7, 9, 7, 10, 11, 9] },
                ArraySource { array: [6, 4, 5, 3, 6, 5, 4, 6, 5] }
            ]
            colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#4c7bd9"] }
        }
    }
}
