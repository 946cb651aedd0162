import QtQuick
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// A stacked LineChartControl: each series sits on the ones before it, its area filled.
ControlPage {
    id: page
    LineChartControl {
        anchors.fill: parent
        anchors.margins: 16
        stacked: true
        lineWidth: 2
        // Opaque bands in the line colours, half way to the background (paler ones in a light
        // theme, deeper ones in a dark one).
        fillOpacity: 1.0
        chart.fillColorSource: ArraySource {
            readonly property color veil: Qt.rgba(Theme.backgroundColor.r, Theme.backgroundColor.g,
                                                  Theme.backgroundColor.b, 0.5)
            array: Theme.seriesColors.map(c => Qt.tint(c, veil))
            wrap: true
        }
        yRange { automatic: false; from: 0; to: 48 }
        highlightEnabled: true
        names: ["Phones", "Tablets", "Desktops"]
        // Thirteen points, each x label under the point it names.
        valueSources: [
            ArraySource { array: [12, 14, 13, 16, 18, 17, 20, 22, 21, 24, 26, 25, 28] },
            ArraySource { array: [6, 7, 8, 7, 9, 10, 9, 11, 12, 11, 13, 12, 14] },
            ArraySource { array: [10, 9, 9, 8, 8, 7, 7, 6, 6, 6, 5, 5, 4] }
        ]
    }
}
