import QtQuick
import org.orvik.plotvane

// A filled history whose source is itself, beside a line that is drawn as usual.
Item {
    // What sets the scene moving once it is shown.
    function poke() { history.clear() }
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
            fillMode: HistoryProxySource.FillFromStart
            source: history // attack
        }
    }
}
