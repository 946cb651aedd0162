import QtQuick
import Gallery
import org.orvik.plotvane

// The same values straight and smoothed: the curve never overshoots its points.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: straight

        LineChart {
            id: straight
            anchors.fill: parent
            lineWidth: 1
            yRange { automatic: false; from: 0; to: 10 }
            valueSources: ArraySource { id: values; array: [1, 2, 8, 8.5, 3, 3, 6, 9, 4] }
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
