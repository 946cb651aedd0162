import QtQuick
import QtQuick.Controls
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// A legend with more entries than fit: it scrolls, and its arrows show that there is more
// above and below. Values are formatted as percentages; long names fall back to short ones.
ControlPage {
    id: page

    readonly property var regions: ["North America", "South America", "Western Europe", "Eastern Europe",
        "Northern Africa", "Southern Africa", "Middle East", "Central Asia", "South Asia", "East Asia",
        "South-East Asia", "Oceania", "Caribbean", "Central America", "Scandinavia", "Baltic States",
        "Balkans", "Iberia", "British Isles", "Alps"]
    readonly property var shares: [14, 6, 11, 5, 3, 4, 7, 2, 9, 13, 6, 3, 1, 2, 2, 1, 2, 3, 4, 2]

    Row {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 32

        PieChartControl {
            id: pie
            width: Math.min(parent.height, parent.width * 0.45)
            height: width
            anchors.verticalCenter: parent.verticalCenter
            chart.thickness: width / 6
            chart.spacing: 1
            valueSources: ArraySource { array: page.shares }
            // One name and colour per value of the one source.
            chart.indexingMode: Chart.IndexSourceValues
            chart.colorSource: ColorGradientSource { baseColor: Theme.highlightColor; itemCount: page.shares.length }
            names: page.regions
            text: page.shares.length + " regions"
        }

        Legend {
            id: legend
            width: parent.width - pie.width - parent.spacing
            // Room for about half of the entries.
            height: Theme.gridUnit * 6
            anchors.verticalCenter: parent.verticalCenter
            chart: pie.chart
            highlightEnabled: true
            // The arrows in a column of their own, beside the entries rather than over them.
            arrowsBeside: true
            formatValue: (value, index) => value + " %"
        }
    }

    // Scrolled part of the way down once the entries are laid out, so both arrows show.
    Timer {
        interval: 200
        running: true
        onTriggered: {
            const entries = legend.contentItem as Flickable
            entries.contentY = entries.contentHeight * 0.25
        }
    }
}
