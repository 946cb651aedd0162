import QtQuick
import org.orvik.plotvane

// A point delegate of one line deletes that line's source with C++ delete as soon as the
// delegate is complete, while the chart is still creating the line's delegates.
Item {
    LineChart {
        id: chart
        objectName: "chart"
        anchors.fill: parent
        lineWidth: 3
        colorSource: ArraySource { array: ["red", "blue"] }
        nameSource: ArraySource { array: ["kept", "victim"] }
        valueSources: [
            ArraySource { objectName: "kept"; array: [1, 3, 2] }
            , ArraySource { id: victim; objectName: "victim"; array: [3, 1, 2] } // attack
        ]
        pointDelegate: Rectangle {
            width: 8
            height: 8
            color: "white"
            Component.onCompleted: {
                if (LineChart.name === "victim" && victim) // qmllint disable unqualified
                    host.deleteNow(victim)
            }
        }
    }
}
