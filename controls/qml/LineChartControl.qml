import QtQuick
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// A line chart with its grid, both axes and a legend, every part reachable through an alias.
// The y range widens to round numbers; both axes label round values at their places, with the
// grid lines on the same values; the legend takes at most legendMaximumShare of the height and
// scrolls beyond it. Colours and text follow Theme. Mirrored (LayoutMirroring, a right-to-left
// locale), the whole control is: the first point and the y labels at the right.
Control {
    id: control

    property alias valueSources: lineChart.valueSources
    property alias names: nameSource.array
    property alias color: colorSource.baseColor
    // The lines' colours while `color` is the theme's highlight colour; set `color` to another
    // colour (or this to an empty list) for shades of that colour instead.
    property var seriesColors: Theme.seriesColors
    property alias lineWidth: lineChart.lineWidth
    property alias fillOpacity: lineChart.fillOpacity
    property alias stacked: lineChart.stacked
    // The x values of the points (null: the item index), and how each axis is scaled and
    // labelled: ValueAxisSource.Linear, DateTime (x values in milliseconds since the epoch) or
    // Logarithmic (the chart's range placing by the logarithm too, of xTicks.logBase or
    // yTicks.logBase).
    property alias xSource: lineChart.xSource
    property int xScale: Charts.ValueAxisSource.Linear
    property int yScale: Charts.ValueAxisSource.Linear

    property alias chart: lineChart
    property alias legend: legend
    property alias xLabels: xAxisLabels
    property alias yLabels: yAxisLabels

    // The two grids themselves, so that an application can restyle their layers.
    property alias horizontalLines: horizontalLines
    property alias verticalLines: verticalLines
    property alias verticalLinesVisible: verticalLines.visible
    property alias horizontalLinesVisible: horizontalLines.visible
    property alias xRange: lineChart.xRange
    property alias yRange: lineChart.yRange
    property alias xAxisSource: xAxisLabels.source
    property alias yAxisSource: yAxisLabels.source
    // The round values the labels and the grid lines of each axis follow.
    property alias xTicks: xTicks
    property alias yTicks: yTicks
    property alias pointDelegate: lineChart.pointDelegate
    property alias highlightEnabled: legend.highlightEnabled
    // The largest part of the control's height the legend takes; beyond it, it scrolls.
    property real legendMaximumShare: 0.35
    // The crosshair and tool tip under the pointer, shown while hoverEnabled.
    property alias hover: chartHover
    // What the chart is called, for screen readers (the chart's title).
    property alias title: lineChart.title
    // Zoom and pan by wheel, drag, a rectangle dragged with Shift, pinch and keys; while zoomed
    // the view holds (a live chart stops following its data) until a double click or the
    // reset button brings back the declared ranges.
    property bool zoomEnabled: false
    property alias viewport: viewport

    readonly property bool _measuresEnds: xSource !== null || xScale !== Charts.ValueAxisSource.Linear
    readonly property bool _usesPalette: seriesColors !== undefined && seriesColors !== null
                                         && seriesColors.length > 0 && Qt.colorEqual(color, Theme.highlightColor)

    hoverEnabled: true
    palette.windowText: Theme.textColor
    palette.text: Theme.textColor
    palette.buttonText: Theme.textColor

    background: Rectangle {
        color: Theme.backgroundColor
    }

    contentItem: Item {
        id: content

        readonly property real spacing: Theme.boundedSize(Theme.smallSpacing, 5, 100)
        // Whole pixels, as a Label's own height is.
        readonly property real labelHeight: Math.ceil(metrics.height)
        // Half an end label reaches past the plot on each side: room for it beside the y
        // labels and at the other edge, a pixel more than the text's advance (a label is a
        // little wider than that).
        readonly property real yLabelsRoom: Math.max(yAxisLabels.visible ? yAxisLabels.width + spacing : 0,
                                                     xAxisLabels.visible ? Math.ceil(firstXLabel.width / 2) + 1 : 0)
        readonly property real farRoom: xAxisLabels.visible ? Math.ceil(lastXLabel.width / 2) + 1 : 0
        readonly property real contentLeft: control.mirrored ? farRoom : yLabelsRoom
        readonly property real contentRight: control.mirrored ? yLabelsRoom : farRoom
        // A series on the top or bottom of the range is drawn whole, half of its line beyond
        // the plot (a highlighted line is at least 3 px wide), with its anti-aliased edge.
        readonly property real lineRoom: Math.ceil(Math.max(lineChart.lineWidth, 3) / 2 + 1)
        // The top y label is centred on the top line; the bottom one reaches half a label down,
        // where the x labels begin.
        readonly property real contentTop: Math.max(yAxisLabels.visible ? labelHeight / 2 : 0, lineRoom)
        readonly property real xLabelsGap: Math.max(yAxisLabels.visible ? labelHeight / 2 : spacing / 2, lineRoom)

        // The first or last of xEnds' labels; reading its count makes a binding follow it.
        function endLabel(last) {
            const count = xEnds.itemCount
            return count > 0 ? xEnds.label(last ? count - 1 : 0) : ""
        }

        FontMetrics {
            id: metrics
            font: control.font
        }
        TextMetrics {
            id: firstXLabel
            font: control.font
            text: control._measuresEnds ? content.endLabel(false) : xTicks.prefix + Math.round(xTicks.start) + xTicks.suffix
        }
        // The range's last item as text: at least as wide as the last label, and independent
        // of how many labels the width makes room for.
        TextMetrics {
            id: lastXLabel
            font: control.font
            text: control._measuresEnds ? content.endLabel(true) : xTicks.prefix + Math.round(xTicks.end) + xTicks.suffix
        }

        // x values or another scale label otherwise than item numbers: the room for the end
        // labels is measured on the texts of a few of the axis' ticks, whose count does not
        // follow the width (which follows that room).
        Charts.ValueAxisSource {
            id: xEnds
            chart: lineChart
            axis: Charts.ValueAxisSource.XAxis
            scale: control.xScale
            steps: 2
            prefix: xTicks.prefix
            suffix: xTicks.suffix
            locale: xTicks.locale
            formatter: xTicks.formatter
            timeZone: xTicks.timeZone
            logBase: xTicks.logBase
        }

        Charts.ColorGradientSource {
            id: colorSource
            baseColor: Theme.highlightColor
            itemCount: lineChart.valueSources.length
        }
        Charts.ArraySource {
            id: paletteSource
            array: control._usesPalette ? control.seriesColors : []
            wrap: true
        }

        // Vertical lines at the x labels' values.
        GridLines {
            id: horizontalLines
            anchors.fill: lineChart
            chart: lineChart
            ticks: xTicks
            drawing: GridLines.Rectangles
            major.lineWidth: 1
            major.color: Theme.gridColor
            minor.visible: false
            minor.lineWidth: 1
            minor.color: Theme.minorGridColor
        }

        // Horizontal lines at the y labels' values.
        GridLines {
            id: verticalLines
            anchors.fill: lineChart
            chart: lineChart
            direction: GridLines.Vertical
            ticks: yTicks
            drawing: GridLines.Rectangles
            major.lineWidth: 1
            major.color: Theme.gridColor
            minor.visible: false
            minor.lineWidth: 1
            minor.color: Theme.minorGridColor
        }

        AxisLabels {
            id: yAxisLabels
            // Aligned against the plot, each label centred on its value's line.
            x: control.mirrored ? lineChart.x + lineChart.width + content.spacing : lineChart.x - content.spacing - width
            y: lineChart.y
            width: implicitWidth
            height: lineChart.height
            direction: AxisLabels.VerticalBottomTop
            placement: AxisLabels.AtValues
            alignment: (control.mirrored ? Qt.AlignLeft : Qt.AlignRight) | Qt.AlignVCenter
            constrainToBounds: false
            delegate: Label {
                text: AxisLabels.label
                color: Theme.secondaryTextColor
            }
            source: Charts.ValueAxisSource {
                id: yTicks
                chart: lineChart
                axis: Charts.ValueAxisSource.YAxis
                scale: control.yScale
                // About one label per two and a half label heights.
                steps: Math.max(1, Math.floor(lineChart.height / Math.max(1, content.labelHeight * 2.5)))
            }
        }

        AxisLabels {
            id: xAxisLabels
            // Each label centred under the point it names.
            x: lineChart.x
            y: lineChart.y + lineChart.height + content.xLabelsGap
            width: lineChart.width
            height: implicitHeight
            // From the edge where the chart draws its first item.
            direction: lineChart.direction === Charts.XYChart.ZeroAtEnd ? AxisLabels.HorizontalRightLeft
                                                                        : AxisLabels.HorizontalLeftRight
            placement: AxisLabels.AtValues
            constrainToBounds: false
            delegate: Label {
                text: AxisLabels.label
                color: Theme.secondaryTextColor
            }
            source: Charts.ValueAxisSource {
                id: xTicks
                chart: lineChart
                axis: Charts.ValueAxisSource.XAxis
                scale: control.xScale
                // About one label and one vertical line per four grid units.
                steps: Math.max(1, Math.floor(lineChart.width / (Theme.boundedSize(Theme.gridUnit, 20, 200) * 4)))
            }
        }

        Legend {
            id: legend
            // Values written as the value axis writes them (locale, formatter, prefix, suffix),
            // a digit finer than its step; reading its step redoes the texts when it changes.
            formatValue: function(value, index) {
                return typeof value === "number" && yTicks.decimals >= 0 ? yTicks.valueText(value) : value
            }
            anchors.left: parent.left
            anchors.leftMargin: content.contentLeft
            anchors.right: parent.right
            anchors.rightMargin: control.mirrored ? content.contentRight : 0
            anchors.bottom: parent.bottom
            anchors.bottomMargin: content.spacing
            height: Math.min(implicitHeight, Math.max(0, control.height * control.legendMaximumShare))
            chart: lineChart
            arrowsBeside: true
            valueBesideName: true
            toggleEnabled: true
        }

        Charts.LineChart {
            id: lineChart
            x: content.contentLeft
            y: content.contentTop
            width: Math.max(0, content.width - x - content.contentRight)
            height: Math.max(0, (xAxisLabels.visible ? legend.y - content.spacing - xAxisLabels.height - content.xLabelsGap
                                                    : legend.y - Math.max(content.spacing, content.lineRoom)) - y)

            direction: control.mirrored ? Charts.XYChart.ZeroAtEnd : Charts.XYChart.ZeroAtStart
            overdrawEdges: true
            xRange.automatic: true
            xRange.scale: control.xScale === Charts.ValueAxisSource.Logarithmic ? Charts.Range.Logarithmic
                                                                               : Charts.Range.Linear
            xRange.logBase: xTicks.logBase
            yRange.automatic: true
            yRange.scale: control.yScale === Charts.ValueAxisSource.Logarithmic ? Charts.Range.Logarithmic
                                                                               : Charts.Range.Linear
            yRange.logBase: yTicks.logBase
            yRange.rounded: true
            // The same count of steps as the labels, so that both ends of the range are labelled.
            yRange.roundedSteps: yTicks.steps
            colorSource: control._usesPalette ? paletteSource : colorSource
            nameSource: Charts.ArraySource {
                id: nameSource
                array: ["1", "2", "3", "4", "5"]
            }
            highlight: legend.highlightedIndex
            // Halving the lightness of the other series would sink them into a dark background.
            dimColor: Theme.dark ? Theme.backgroundColor : undefined
        }

        ChartViewport {
            id: viewport
            anchors.fill: lineChart
            chart: lineChart
            enabled: control.zoomEnabled
            visible: control.zoomEnabled
            selectionColor: Qt.rgba(Theme.highlightColor.r, Theme.highlightColor.g, Theme.highlightColor.b, 0.25)
        }

        ChartHover {
            id: chartHover
            chart: lineChart
            enabled: control.hoverEnabled
        }

        // The way back from a zoomed or panned view.
        ToolButton {
            id: resetButton
            objectName: "resetZoomButton"
            anchors.top: lineChart.top
            anchors.right: control.mirrored ? undefined : lineChart.right
            anchors.left: control.mirrored ? lineChart.left : undefined
            visible: control.zoomEnabled && viewport.zoomed
            z: 2
            text: qsTr("Reset zoom")
            font: control.font
            onClicked: viewport.reset()
        }
    }
}
