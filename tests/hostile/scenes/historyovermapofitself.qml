import QtQuick
import org.orvik.plotvane

// A history over a map proxy that reads the same history.
Item {
    function poke() { history.clear(); single.value = "a" }
    SingleValueSource { id: single; objectName: "single"; value: "b" }
    LineChart {
        objectName: "chart"
        anchors.fill: parent
        lineWidth: 3
        colorSource: ArraySource { array: ["red", "blue"] }
        ArraySource { id: line; array: [1, 3, 2, 4] }
        valueSources: [line, history ]
        HistoryProxySource {
            id: history
            objectName: "history"
            maximumHistory: 4
            fillMode: HistoryProxySource.FillFromEnd
            source: map
        }
        MapProxySource {
            id: map
            map: ({ "a": 1, "b": 3 })
            source: single
            Component.onCompleted: source = history // attack
        }
    }
}
