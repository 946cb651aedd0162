import QtQuick
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// The README's example: a LineChartControl in a few lines, everything else from its defaults.
ControlPage {
    LineChartControl {
        anchors.fill: parent
        anchors.margins: 16
        names: ["Web", "Mail", "Backup"]
        highlightEnabled: true
        lineWidth: 2
        // The automatic range ends on a multiple of 20: labels at 0, 25, 50, 75 and 100.
        yRange.increment: 20
        valueSources: [
            ArraySource { array: [62, 70, 66, 78, 74, 81, 77, 85, 80] },
            ArraySource { array: [35, 41, 38, 45, 43, 50, 47, 52, 49] },
            ArraySource { array: [12, 18, 15, 21, 17, 24, 20, 27, 23] }
        ]
    }
}
