import QtQuick
import org.orvik.plotvane

// The y axis source of a stacked chart as one of that chart's value sources: each range
// would move the axis values, which would move the range.
Item {
    function poke() { axis.itemCount = 4 }
    BarChart {
        id: bars
        objectName: "chart"
        anchors.fill: parent
        stacked: true
        backgroundColor: "#404040"
        colorSource: ArraySource { array: ["red", "blue"] }
        ArraySource { id: line; array: [1, 3, 2] }
        // The chart's list is assigned last: the chart refuses the axis source.
        valueSources: [line, axis] // attack
        // reference: valueSources: [line]
        ChartAxisSource {
            id: axis
            axis: ChartAxisSource.YAxis
            itemCount: 3
            chart: bars
        }
    }
}
