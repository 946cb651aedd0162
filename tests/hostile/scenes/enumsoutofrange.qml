import QtQuick
import org.orvik.plotvane

// Enumeration properties set to integers that name no value: each reads back, and draws, as
// the property's default.
Item {
    function poke() { single.value = 3; single.value = 1 }
    BarChart {
        id: bars
        objectName: "bars"
        width: parent.width
        height: parent.height / 2
        backgroundColor: "#404040"
        colorSource: ArraySource { array: ["red", "blue", "green", "white"] }
        valueSources: [ ArraySource { array: [1, 2, 3] }, ArraySource { array: [3, 1, 2] } ]
        orientation: Number(5) // attack
        indexingMode: Number(9) // attack
        direction: Number(4) // attack
    }
    LineChart {
        objectName: "lines"
        y: parent.height / 2
        width: parent.width
        height: parent.height / 2
        lineWidth: 3
        colorSource: ArraySource { array: ["red", "blue"] }
        valueSources: [ history, axis ]
        SingleValueSource { id: single; value: 2 }
        HistoryProxySource {
            id: history
            objectName: "history"
            maximumHistory: 5
            source: single
            fillMode: Number(7) // attack
        }
        ChartAxisSource {
            id: axis
            objectName: "axis"
            chart: bars
            itemCount: 3
            axis: Number(3) // attack
        }
    }
}
