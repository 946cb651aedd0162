import QtQuick
import org.orvik.plotvane

// A colour gradient of INT_MAX colours as a bar chart's colours.
Item {
    BarChart {
        objectName: "chart"
        anchors.fill: parent
        backgroundColor: "#404040"
        colorSource: ColorGradientSource { objectName: "gradient"; baseColor: "#ff0000"; itemCount: 2147483647 } // attack
        // reference: colorSource: ArraySource { array: ["#ff0000", "#ff0000"] }
        valueSources: [ ArraySource { array: [1, 2, 3] }, ArraySource { array: [3, 1, 2] } ]
    }
}
