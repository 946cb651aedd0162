import QtQuick
import org.orvik.plotvane

// Forty bars against a fixed range, re-valued several times a second.
Item {
    BarChart {
        anchors.fill: parent
        anchors.margins: 40
        spacing: 3
        radius: 3
        backgroundColor: "#2c2e35"
        yRange { automatic: false; from: 0; to: 10 }
        valueSources: ArraySource {
            id: values
            array: Array.from({ length: 40 }, (_, i) => 5 + 4 * Math.sin(i / 4))
        }
        colorSource: ArraySource { array: ["#f9d56e"] }
    }

    Timer {
        interval: 100
        running: true
        repeat: true
        onTriggered: values.array = Array.from(values.array, value => Math.max(0.5, Math.min(10, value + (Math.random() - 0.5) * 3)))
    }
}
