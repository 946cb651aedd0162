import QtQuick
import org.orvik.plotvane

// A chart that reads an item model, which application code then deletes.
Item {
    BarChart {
        objectName: "chart"
        anchors.fill: parent
        backgroundColor: "#404040"
        colorSource: ArraySource { array: ["red", "blue"] }
        valueSources: [ ArraySource { array: [1, 2, 3, 2] }, ModelSource { objectName: "source"; roleName: "value" } ]
    }
}
