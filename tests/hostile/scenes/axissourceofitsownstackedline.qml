import QtQuick
import org.orvik.plotvane

// The same with a stacked line chart, whose axis source is set after its value sources.
Item {
    function poke() { axis.itemCount = 4 }
    LineChart {
        id: lines
        objectName: "chart"
        anchors.fill: parent
        stacked: true
        lineWidth: 3
        colorSource: ArraySource { array: ["red", "blue"] }
        ArraySource { id: line; array: [1, 3, 2] }
        valueSources: [line, axis ]
        ChartAxisSource {
            id: axis
            axis: ChartAxisSource.YAxis
            itemCount: 3
            Component.onCompleted: chart = lines // attack
        }
    }
}
