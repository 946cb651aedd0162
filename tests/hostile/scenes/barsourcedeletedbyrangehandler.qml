import QtQuick
import org.orvik.plotvane

// A handler of the chart's computedRangeChanged deletes one of its value sources with C++
// delete, from inside the chart's own processing of a data change.
Item {
    BarChart {
        id: chart
        objectName: "chart"
        anchors.fill: parent
        backgroundColor: "#404040"
        colorSource: ArraySource { array: ["red", "blue"] }
        property bool armed: false
        valueSources: [
            ArraySource { objectName: "kept"; array: [1, 2, 3] }
            , ArraySource { id: victim; objectName: "victim"; array: [4, 5, 6] } // attack
        ]
        onComputedRangeChanged: {
            if (armed && victim) {
                armed = false
                host.deleteNow(victim) // qmllint disable unqualified
            }
        }
    }
}
