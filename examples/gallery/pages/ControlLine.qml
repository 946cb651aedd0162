import QtQuick
import QtQuick.Controls
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// A LineChartControl with four live series: grid, both axes, titles and a legend in one declaration.
// Hovering a legend entry highlights its line; the colours come from the theme.
ControlPage {
    id: page
    LineChartControl {
        id: control
        anchors.fill: parent
        anchors.margins: 16
        highlightEnabled: true
        lineWidth: 2
        title: "Network load"
        yTitle: "Share of the link (%)"
        names: ["Web", "Mail", "Backup", "Updates"]
        yRange { automatic: false; from: 0; to: 100 }
        legend.formatValue: value => Math.round(value) + " %"

        // The newest sample at the right edge; 21 samples of half a second, labelled in seconds
        // back from now.
        chart.direction: XYChart.ZeroAtEnd
        xLabels.direction: AxisLabels.HorizontalRightLeft
        xLabels.delegate: Label {
            text: AxisLabels.value === 0 ? "now" : "−" + AxisLabels.value / 2 + " s"
            color: Theme.secondaryTextColor
        }
        valueSources: [
            HistoryProxySource { source: web; maximumHistory: 21; fillMode: HistoryProxySource.FillFromStart },
            HistoryProxySource { source: mail; maximumHistory: 21; fillMode: HistoryProxySource.FillFromStart },
            HistoryProxySource { source: backup; maximumHistory: 21; fillMode: HistoryProxySource.FillFromStart },
            HistoryProxySource { source: updates; maximumHistory: 21; fillMode: HistoryProxySource.FillFromStart }
        ]
    }

    SingleValueSource { id: web; value: 70 }
    SingleValueSource { id: mail; value: 45 }
    SingleValueSource { id: backup; value: 25 }
    SingleValueSource { id: updates; value: 10 }

    // Every step moves the value, turned back at the bounds rather than held there: a history
    // samples on change, and a value held at a bound would leave it a sample short, its
    // oldest point the fill value 0.
    function drift(source, low, high) {
        const delta = (Math.random() < 0.5 ? -1 : 1) * (0.5 + Math.random() * 4.5)
        const value = source.value + delta
        source.value = value < low || value > high ? source.value - delta : value
    }
    function step() {
        drift(web, 50, 95)
        drift(mail, 30, 65)
        drift(backup, 12, 40)
        drift(updates, 2, 20)
    }

    // Opens on a full history, then adds a sample twice a second.
    Component.onCompleted: {
        for (let i = 0; i < 21; ++i)
            step()
    }
    Timer {
        interval: 500
        running: true
        repeat: true
        onTriggered: page.step()
    }
}
