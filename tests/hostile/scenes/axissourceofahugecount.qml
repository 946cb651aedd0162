import QtQuick
import org.orvik.plotvane

// An axis source that claims 2^31 - 1 values, as a line's source.
Item {
    BarChart {
        id: other
        visible: false
        colorSource: ArraySource { array: ["red"] }
        valueSources: [ ArraySource { array: [1, 4, 2] } ]
    }
    LineChart {
        objectName: "chart"
        anchors.fill: parent
        lineWidth: 3
        colorSource: ArraySource { array: ["red"] }
        valueSources: [
            ChartAxisSource {
                objectName: "axis"
                chart: other
                axis: ChartAxisSource.YAxis
                itemCount: 2147483647 // attack
                // reference: itemCount: 5
            }
        ]
    }
}
