import QtQuick
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// Three series side by side for each index, with a gap between neighbouring bars. Hovering a
// bar shows its series and value.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart
        categories: ["Mon", "Tue", "Wed", "Thu", "Fri"]

        BarChart {
            id: chart
            anchors.fill: parent
            yRange { automatic: false; from: 0; to: 24 }
            spacing: 6
            valueSources: [
                ArraySource { array: [12, 19, 8, 15, 22] },
                ArraySource { array: [7, 11, 14, 9, 16] },
                ArraySource { array: [4, 6, 10, 12, 5] }
            ]
            colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab"] }
            nameSource: ArraySource { array: ["North", "South", "West"] }

            ChartHover {
                chart: chart
            }
        }
    }
}
