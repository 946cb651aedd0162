import QtQuick
import org.orvik.plotvane

// Two histories, each the source of the other.
Item {
    function poke() { first.clear(); single.value = 5 }
    LineChart {
        objectName: "chart"
        anchors.fill: parent
        lineWidth: 3
        colorSource: ArraySource { array: ["red", "blue", "green"] }
        ArraySource { id: line; array: [1, 3, 2, 4] }
        valueSources: [line, first, second ]
        SingleValueSource { id: single; objectName: "single"; value: 2 }
        HistoryProxySource {
            id: first
            objectName: "history"
            maximumHistory: 4
            fillMode: HistoryProxySource.FillFromStart
            source: single
            Component.onCompleted: source = second // attack
        }
        HistoryProxySource {
            id: second
            maximumHistory: 4
            fillMode: HistoryProxySource.FillFromStart
            source: first
        }
    }
}
