import QtQuick
import Gallery
import org.orvik.plotvane

// Three series stacked on one another, each area in a darker shade of its line.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart

        LineChart {
            id: chart
            anchors.fill: parent
            stacked: true
            lineWidth: 2
            yRange { automatic: false; from: 0; to: 20 }
            valueSources: [
                ArraySource { array: [4, 5, 4, 6, 7, 6, 8, 7, 8] },
                ArraySource { array: [3, 3, 4, 3, 4, 5, 4, 5, 6] },
                ArraySource { array: [2, 3, 2, 3, 2, 3, 4, 3, 3] }
            ]
            colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab"] }
            fillColorSource: ArraySource { array: ["#8a2f36", "#8f7b40", "#0c6864"] }
        }
    }
}
