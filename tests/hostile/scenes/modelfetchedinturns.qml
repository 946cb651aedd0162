import QtQuick
import org.orvik.plotvane

// A line over an item model that fetches its rows incrementally, more of them than one turn
// of the event loop fetches; the reference holds the same values in an array.
Item {
    LineChart {
        objectName: "chart"
        anchors.fill: parent
        lineWidth: 3
        colorSource: ArraySource { array: ["red"] }
        yRange.automatic: false
        yRange.to: 4
        valueSources: [
            ModelSource { objectName: "source"; roleName: "value" } // attack
            // reference: ArraySource { objectName: "source" }
        ]
    }
}
