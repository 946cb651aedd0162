import QtQuick
import org.orvik.plotvane

// Two series as plain lines over a dark panel.
Item {
    Rectangle {
        anchors.fill: parent
        anchors.margins: 40
        radius: 4
        color: "#2c2e35"

        LineChart {
            anchors.fill: parent
            anchors.margins: 16
            lineWidth: 3
            valueSources: [
                ArraySource { array: [3, 5, 4, 7, 6, 9, 8, 11, 10, 12] },
                ArraySource { array: [1, 2, 4, 3, 5, 4, 6, 5, 7, 6] }
            ]
            colorSource: ArraySource { array: ["#e8505b", "#14b1ab"] }
        }
    }
}
