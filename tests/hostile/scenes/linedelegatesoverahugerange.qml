import QtQuick
import org.orvik.plotvane

// Point delegates on a line of four values over a fixed x range of a million items, or one
// that starts at minus infinity.
Item {
    LineChart {
        id: chart
        objectName: "chart"
        anchors.fill: parent
        lineWidth: 3
        colorSource: ArraySource { array: ["red"] }
        xRange.automatic: false
        yRange.automatic: false
        yRange.to: 4
        valueSources: [ ArraySource { objectName: "values"; array: [1, 3, 2, 4] } ]
        pointDelegate: Rectangle { width: 8; height: 8; color: "white" }
    }
}
