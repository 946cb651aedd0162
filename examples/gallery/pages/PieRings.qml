import QtQuick
import org.orvik.plotvane

// Concentric rings, the first source outermost; the innermost ring is filled.
Item {
    PieChart {
        anchors.fill: parent
        anchors.margins: 40
        thickness: 36
        spacing: 8
        filled: true
        backgroundColor: "#2c2e35"
        valueSources: [
            ArraySource { array: [5, 3, 2] },
            ArraySource { array: [2, 2, 2, 2] },
            ArraySource { array: [4, 1] }
        ]
        colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab", "#4c7bd9"] }
    }
}
