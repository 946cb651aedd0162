import QtQuick
import Gallery
import org.orvik.plotvane

// Forty bars against a fixed range, re-valued several times a second.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart
        // Forty bars need no names: the values are what counts.
        indexLabelsVisible: false

        BarChart {
            id: chart
            anchors.fill: parent
            spacing: 3
            radius: 3
            yRange { automatic: false; from: 0; to: 10 }
            valueSources: ArraySource {
                id: values
                array: Array.from({ length: 40 }, (_, i) => 5 + 4 * Math.sin(i / 4))
            }
            colorSource: ArraySource { array: ["#f9d56e"] }
        }
    }

    Timer {
        interval: 100
        running: true
        repeat: true
        onTriggered: values.array = Array.from(values.array, value => Math.max(0.5, Math.min(10, value + (Math.random() - 0.5) * 3)))
    }
}
