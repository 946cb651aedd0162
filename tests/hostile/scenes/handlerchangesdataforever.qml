import QtQuick
import org.orvik.plotvane

// Handlers of the charts' own dataChanged change their data again, every time.
Item {
    id: scene
    property bool feedback: false
    function poke() { feedback = true; barValue.value = 2; lineValues.array = [1, 2, 1] }
    BarChart {
        objectName: "bars"
        x: 0; y: 0; width: parent.width / 2; height: parent.height
        backgroundColor: "#404040"
        colorSource: ArraySource { array: ["red"] }
        yRange { automatic: false; from: 0; to: 100 }
        valueSources: [ SingleValueSource { id: barValue; value: 1 } ]
        onDataChanged: if (scene.feedback) barValue.value = barValue.value + 1 // attack
    }
    LineChart {
        objectName: "lines"
        x: parent.width / 2; y: 0; width: parent.width / 2; height: parent.height
        lineWidth: 3
        colorSource: ArraySource { array: ["blue"] }
        yRange { automatic: false; from: 0; to: 100 }
        valueSources: [ ArraySource { id: lineValues; array: [1, 1, 1] } ]
        onDataChanged: if (scene.feedback) lineValues.array = [1, lineValues.array[1] + 1, 1] // attack
    }
}
