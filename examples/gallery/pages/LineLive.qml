import QtQuick
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// The recent history of two changing readings, newest at the right edge.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart
        // Index 0 is the newest sample, at the right edge; 161 samples of 50 ms make labels
        // every 2 s.
        indexDirection: AxisLabels.HorizontalRightLeft
        indexLinesVisible: false
        formatIndex: text => Number(text) === 0 ? "now" : "−" + Number(text) * 0.05 + " s"
        formatValue: text => text + " %"

        LineChart {
            id: chart
            anchors.fill: parent
            direction: XYChart.ZeroAtEnd
            lineWidth: 2
            fillOpacity: 0.3
            yRange { automatic: false; from: 0; to: 100 }
            // The lower reading first, so that its line is drawn over the other's area.
            valueSources: [
                HistoryProxySource { source: temperature; maximumHistory: 161; fillMode: HistoryProxySource.FillFromStart },
                HistoryProxySource { source: load; maximumHistory: 161; fillMode: HistoryProxySource.FillFromStart }
            ]
            colorSource: ArraySource { array: ["#e8505b", "#14b1ab"] }
        }
    }

    // Each change of a reading adds one sample to its history.
    SingleValueSource { id: load; value: 50 }
    SingleValueSource { id: temperature; value: 30 }

    // Every step moves the reading, turned back at the bounds rather than held there: a value
    // held at a bound would add no sample, and the history's oldest point would be its fill, 0.
    function drift(source, low, high, most) {
        const delta = (Math.random() < 0.5 ? -1 : 1) * most * (0.1 + Math.random() * 0.9)
        const value = source.value + delta
        source.value = value < low || value > high ? source.value - delta : value
    }
    function step() {
        drift(load, 5, 95, 6)
        drift(temperature, 5, 60, 2.5)
    }

    // Starts with a full history rather than an empty chart.
    Component.onCompleted: {
        for (let i = 0; i < 161; ++i)
            step()
    }

    Timer {
        interval: 50
        running: true
        repeat: true
        onTriggered: parent.step()
    }
}
