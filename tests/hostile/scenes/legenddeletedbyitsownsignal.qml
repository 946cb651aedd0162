import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls

// A chart and its legend model, which application code deletes with C++ delete from a
// handler of one of the model's own signals: QML refuses to delete an object inside its own
// handlers, C++ does not.
Item {
    BarChart {
        id: chart
        objectName: "chart"
        anchors.fill: parent
        backgroundColor: "#404040"
        indexingMode: Chart.IndexSourceValues
        property ArraySource otherColors: ArraySource { objectName: "otherColors"; array: ["yellow", "cyan", "magenta"] }
        colorSource: ArraySource { objectName: "colors"; array: ["red", "blue", "lime"] }
        valueSources: [ ArraySource { array: [1, 2, 3] } ]
    }
    LegendModel {
        objectName: "legend"
        chart: chart
    }
}
