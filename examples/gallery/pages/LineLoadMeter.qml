import QtQuick
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// A load meter: a history source samples a busy value ten times a second and keeps the last
// ten seconds. The newest sample is at the right edge; the line scrolls to the left.
Item {
    id: page

    // The next reading of a load that drifts towards a target which itself moves now and then.
    property real target: 50
    function nextLoad(load) {
        if (Math.random() < 0.05)
            target = 10 + Math.random() * 80
        return Math.max(2, Math.min(98, load + (target - load) * 0.15 + (Math.random() - 0.5) * 10))
    }

    SingleValueSource {
        id: load
        value: 40
    }

    HistoryProxySource {
        id: history
        source: load
        maximumHistory: 101
        // Zeros stand in for samples not yet taken, so the line always spans the chart.
        fillMode: HistoryProxySource.FillFromStart
    }

    AxesFrame {
        id: frame
        anchors.fill: parent
        anchors.margins: 40
        anchors.topMargin: 72
        chart: chart
        // 101 samples of 100 ms: labels every 2.5 s, the newest at the right edge.
        indexDirection: AxisLabels.HorizontalRightLeft
        indexLinesVisible: false
        formatIndex: text => Number(text) === 0 ? "now" : "−" + Number(text) / 10 + " s"
        formatValue: text => text + " %"

        LineChart {
            id: chart
            anchors.fill: parent
            direction: XYChart.ZeroAtEnd
            yRange { automatic: false; from: 0; to: 100 }
            lineWidth: 2
            interpolate: true
            fillOpacity: 0.25
            valueSources: [history]
            colorSource: SingleValueSource { value: "#14b1ab" }
        }
    }

    Text {
        anchors.left: frame.left
        anchors.bottom: frame.top
        anchors.bottomMargin: 12
        text: "Load " + Math.round(load.value) + " %"
        color: "#c9ccd4"
        font.pixelSize: 16
    }

    Timer {
        interval: 50
        running: true
        repeat: true
        onTriggered: load.value = page.nextLoad(load.value)
    }

    Component.onCompleted: {
        // Without an interval every change is sampled: this fills the history at once, so the
        // page opens on ten seconds of readings. Then the timer takes over the sampling.
        for (let i = 0; i < history.maximumHistory; ++i)
            load.value = nextLoad(load.value)
        history.interval = 100
    }
}
