import QtQuick
import Gallery
import org.orvik.plotvane

// A dot on every point with the value it marks above it.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart
        formatIndex: text => ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"][Number(text)]
        indexLabelCount: 7
        valueLabelCount: 4

        LineChart {
            id: chart
            anchors.fill: parent
            anchors.topMargin: 28
            lineWidth: 2
            fillOpacity: 0.2
            yRange { automatic: false; from: 0; to: 30 }
            valueSources: ArraySource { array: [12, 18, 15, 24, 20, 26, 17] }
            colorSource: ArraySource { array: ["#f9d56e"] }

            pointDelegate: Rectangle {
                id: dot
                width: 12
                height: 12
                radius: 6
                color: "#2c2e35"
                border.color: LineChart.color
                border.width: 3

                Text {
                    anchors.bottom: parent.top
                    anchors.bottomMargin: 6
                    anchors.horizontalCenter: parent.horizontalCenter
                    // The attached values belong to the delegate's root item.
                    text: dot.LineChart.value
                    color: "#ffffff"
                    font.pixelSize: 14
                    font.bold: true
                }
            }
        }
    }
}
