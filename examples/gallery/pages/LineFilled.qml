import QtQuick
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// Overlapping areas: each line fills below itself in its colour at 35 % opacity. Hovering shows
// both values at the nearest hour.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart
        formatIndex: text => text + " h"

        LineChart {
            id: chart
            anchors.fill: parent
            lineWidth: 2
            fillOpacity: 0.35
            yRange { automatic: false; from: 0; to: 12 }
            // The first source is drawn on top.
            valueSources: [
                ArraySource { array: [6, 5, 7, 4, 6, 3, 5, 4, 2, 4, 3, 5, 4] },
                ArraySource { array: [2, 4, 3, 6, 5, 8, 7, 6, 9, 8, 10, 9, 11] }
            ]
            colorSource: ArraySource { array: ["#f9d56e", "#4c7bd9"] }
            nameSource: ArraySource { array: ["Indoor", "Outdoor"] }

            ChartHover {
                chart: chart
                formatter: value => value + " kW"
            }
        }
    }
}
