import QtQuick
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// A pie chart with a text in its centre, every part reachable through an alias. Its segments
// take Theme's series colours, so that every value of a single source has a colour of its own.
Control {
    id: control

    property alias valueSources: pieChart.valueSources
    property alias names: nameSource.array
    property alias color: colorSource.baseColor
    // The segments' colours while `color` is the theme's highlight colour; set `color` to another
    // colour (or this to an empty list) for shades of that colour instead.
    property var seriesColors: Theme.seriesColors
    property alias range: pieChart.range
    property alias chart: pieChart
    property alias highlight: pieChart.highlight
    property alias text: centerLabel.text
    // The tool tip of the segment under the pointer, shown while hoverEnabled.
    property alias hover: chartHover
    // What the chart is called, for screen readers (the chart's title).
    property alias title: pieChart.title

    readonly property bool _usesPalette: seriesColors !== undefined && seriesColors !== null
                                         && seriesColors.length > 0 && Qt.colorEqual(color, Theme.highlightColor)

    implicitWidth: Theme.boundedSize(Theme.gridUnit, 20, 200) * 5
    implicitHeight: Theme.boundedSize(Theme.gridUnit, 20, 200) * 5

    hoverEnabled: true
    palette.windowText: Theme.textColor
    palette.text: Theme.textColor

    contentItem: Item {
        Charts.ColorGradientSource {
            id: colorSource
            baseColor: Theme.highlightColor
            itemCount: pieChart.valueSources.length
        }
        Charts.ArraySource {
            id: paletteSource
            array: control._usesPalette ? control.seriesColors : []
            wrap: true
        }

        Charts.PieChart {
            id: pieChart
            anchors.fill: parent
            nameSource: Charts.ArraySource {
                id: nameSource
                array: []
            }
            colorSource: control._usesPalette ? paletteSource : colorSource
            // Halving the lightness of the other segments would sink them into a dark background.
            dimColor: Theme.dark ? Theme.backgroundColor : undefined
        }

        Label {
            id: centerLabel
            anchors.centerIn: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.textColor
        }

        ChartHover {
            id: chartHover
            chart: pieChart
            enabled: control.hoverEnabled
        }
    }
}
