import QtQuick
import org.orvik.plotvane

// Values that change several times a second; every change redraws the ring.
Item {
    PieChart {
        anchors.fill: parent
        anchors.margins: 40
        thickness: 45
        spacing: 6
        backgroundColor: "#2c2e35"
        valueSources: [
            ArraySource { id: outer; array: [1, 1, 1, 1] },
            ArraySource { id: inner; array: [1, 1] }
        ]
        colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab", "#4c7bd9"] }
    }

    Timer {
        interval: 100
        running: true
        repeat: true
        onTriggered: {
            outer.array = Array.from(outer.array, () => 1 + Math.random() * 9)
            inner.array = Array.from(inner.array, () => 1 + Math.random() * 9)
        }
    }
}
