import QtQuick
import org.orvik.plotvane

// A history that fills two hundred million items from a single sample.
Item {
    function poke() { single.value = 4 }
    SingleValueSource { id: single; value: 0 }
    LineChart {
        objectName: "chart"
        anchors.fill: parent
        lineWidth: 3
        colorSource: ArraySource { array: ["red"] }
        valueSources: [ history ]
        HistoryProxySource {
            id: history
            objectName: "history"
            maximumHistory: 2e8 // attack
            // reference: maximumHistory: 100000
            fillMode: HistoryProxySource.FillFromStart
            source: single
        }
    }
}
