import QtQuick
import org.orvik.plotvane

// The second series is drawn on top and wider; the others are desaturated.
Item {
    Rectangle {
        anchors.fill: parent
        anchors.margins: 40
        radius: 4
        color: "#2c2e35"

        LineChart {
            anchors.fill: parent
            anchors.margins: 16
            lineWidth: 2
            highlight: 1
            valueSources: [
                ArraySource { array: [5, 7, 6, 9, 8, 10, 9, 12] },
                ArraySource { array: [3, 6, 8, 7, 9, 7, 10, 11] },
                ArraySource { array: [6, 4, 5, 3, 6, 5, 4, 6] }
            ]
            colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#4c7bd9"] }
        }
    }
}
