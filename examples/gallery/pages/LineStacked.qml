import QtQuick
import org.orvik.plotvane

// Three series stacked on one another, each area in a darker shade of its line.
Item {
    Rectangle {
        anchors.fill: parent
        anchors.margins: 40
        radius: 4
        color: "#2c2e35"

        LineChart {
            anchors.fill: parent
            anchors.margins: 16
            stacked: true
            lineWidth: 2
            valueSources: [
                ArraySource { array: [4, 5, 4, 6, 7, 6, 8, 7, 8, 9] },
                ArraySource { array: [3, 3, 4, 3, 4, 5, 4, 5, 6, 5] },
                ArraySource { array: [2, 3, 2, 3, 2, 3, 4, 3, 3, 4] }
            ]
            colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab"] }
            fillColorSource: ArraySource { array: ["#8a2f36", "#8f7b40", "#0c6864"] }
        }
    }
}
