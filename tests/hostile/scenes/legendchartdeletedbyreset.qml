import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls

// A handler of a legend model's modelAboutToBeReset deletes the model's chart with C++
// delete, while the model is announcing the rows it has just read from that chart.
Item {
    BarChart {
        id: chart
        objectName: "chart"
        // Only the legend's rows are drawn: the chart goes away in the attacked scene.
        visible: false
        indexingMode: Chart.IndexSourceValues
        property ArraySource otherColors: ArraySource { objectName: "otherColors"; array: ["yellow", "cyan", "magenta"] }
        colorSource: ArraySource { array: ["red", "blue", "lime"] }
        valueSources: [ ArraySource { array: [1, 2, 3] } ]
    }
    LegendModel {
        id: legend
        objectName: "legend"
        chart: chart
        property bool armed: false
        onModelAboutToBeReset: {
            if (armed) {
                armed = false
                // qmllint disable unqualified
                host.deleteNow(chart) // attack
                // qmllint enable unqualified
            }
        }
    }
    Row {
        Repeater {
            model: legend
            Rectangle { required property var model; width: 40; height: 40; color: model.color }
        }
    }
}
