import QtQuick
import org.orvik.plotvane

// A handler of computedRangeChanged that moves the range again, every time.
Item {
    function poke() { bars.feedback = true; values.array = [1, 4, 2] }
    BarChart {
        id: bars
        objectName: "chart"
        anchors.fill: parent
        backgroundColor: "#404040"
        colorSource: ArraySource { array: ["red"] }
        valueSources: [ ArraySource { id: values; array: [1, 2, 3] } ]
        xRange.automatic: false
        xRange.to: 3
        property bool feedback: false
        onComputedRangeChanged: if (feedback) xRange.to = xRange.to + 1 // attack
    }
}
