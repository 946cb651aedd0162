import QtQuick
import org.orvik.plotvane

// Overlapping areas: each line fills below itself in its colour at 35 % opacity.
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
            fillOpacity: 0.35
            yRange { automatic: false; from: 0; to: 12 }
            // The first source is drawn on top.
            valueSources: [
                ArraySource { array: [6, 5, 7, 4, 6, 3, 5, 4, 2, 4, 3, 5] },
                ArraySource { array: [2, 4, 3, 6, 5, 8, 7, 6, 9, 8, 10, 9] }
            ]
            colorSource: ArraySource { array: ["#f9d56e", "#4c7bd9"] }
        }
    }
}
