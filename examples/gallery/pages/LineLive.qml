import QtQuick
import org.orvik.plotvane

// The recent history of two changing readings, newest at the right edge.
Item {
    Rectangle {
        anchors.fill: parent
        anchors.margins: 40
        radius: 4
        color: "#2c2e35"

        LineChart {
            anchors.fill: parent
            anchors.margins: 16
            direction: XYChart.ZeroAtEnd
            lineWidth: 2
            fillOpacity: 0.3
            yRange { automatic: false; from: 0; to: 100 }
            // The lower reading first, so that its line is drawn over the other's area.
            valueSources: [
                HistoryProxySource { source: temperature; maximumHistory: 150; fillMode: HistoryProxySource.FillFromStart },
                HistoryProxySource { source: load; maximumHistory: 150; fillMode: HistoryProxySource.FillFromStart }
            ]
            colorSource: ArraySource { array: ["#e8505b", "#14b1ab"] }
        }
    }

    // Each change of a reading adds one sample to its history.
    SingleValueSource { id: load; value: 50 }
    SingleValueSource { id: temperature; value: 30 }

    function step() {
        load.value = Math.max(5, Math.min(95, load.value + (Math.random() - 0.5) * 12))
        temperature.value = Math.max(5, Math.min(60, temperature.value + (Math.random() - 0.5) * 5))
    }

    // Starts with a full history rather than an empty chart.
    Component.onCompleted: {
        for (let i = 0; i < 150; ++i)
            step()
    }

    Timer {
        interval: 50
        running: true
        repeat: true
        onTriggered: parent.step()
    }
}
