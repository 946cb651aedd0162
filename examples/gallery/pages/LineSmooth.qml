import QtQuick
import org.orvik.plotvane

// The same values straight and smoothed: the curve never overshoots its points.
Item {
    Rectangle {
        anchors.fill: parent
        anchors.margins: 40
        radius: 4
        color: "#2c2e35"

        LineChart {
            id: straight
            anchors.fill: parent
            anchors.margins: 16
            lineWidth: 1
            yRange { automatic: false; from: 0; to: 10 }
            valueSources: ArraySource { id: values; array: [1, 2, 8, 8.5, 3, 3, 6, 9, 4, 5] }
            colorSource: ArraySource { array: ["#8b8f9a"] }
        }

        LineChart {
            anchors.fill: straight
            interpolate: true
            lineWidth: 3
            fillOpacity: 0.25
            yRange { automatic: false; from: 0; to: 10 }
            valueSources: [values]
            colorSource: ArraySource { array: ["#14b1ab"] }
        }
    }
}
